#pragma once
// The pipe window " Pipe / Coupling Chamber": the pipe slots, the stuffing and taper lists,
// and the hand-over to the sections editor for the taper "Special".

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <array>
#include <functional>

#include "entry/pipe_choices.h"
#include "entry/windows/entry_dialog.h"

namespace ducton {

class FormE;

class FormB : public EntryDialog {
  Q_OBJECT
 public:
  FormB(AppState& state, QWidget* mainWindow);

  // The editor that "Special" opens, made at its first use; it returns to this window.
  using SectionsEditor = std::function<FormE*()>;
  void SetSectionsEditor(SectionsEditor editor);
  void SetSectionsEditor(FormE* editor);

  // After a job was opened (this window hidden): take over the job's stuffing and taper.
  void TakeKindsFromDesign();
  // The lists show the design's stuffing and taper, and the fields their modes; the design
  // stays as it is (the explorer's taper, or its Revert).
  void ShowKindsOfDesign();

  EntryField* Edit(int slot) const { return Field(slot); }  // the field of PipeData[slot]
  QLineEdit* Edit11() const { return edit11_; }
  QLineEdit* Edit12() const { return edit12_; }
  QListWidget* ListBox1() const { return listBox1_; }
  QListWidget* ListBox2() const { return listBox2_; }
  const UnlistedStuffing& UnlistedValues() const { return unlisted_; }

  void ShowPipeSlot(int slot);
  void ShowTotalVolume();  // the taper applied and the volume derived first
  void ShowDampingVaries();
  void SetStuffingMode(bool preset);
  void OpenSectionsEditor();
  void ListBox1Click();  // a stuffing kind chosen
  void ListBox2Click();  // a taper kind chosen

 protected:
  void FormActivate() override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void BuildFields(QGridLayout* grid);
  void BuildLists(QGridLayout* grid);
  void SetUnitLabels();
  void ShowVolumeText();
  double SlotFactor(int slot) const;
  void ReadPipeSlot(int slot);
  void CommitSlot(int slot);
  void CommitDensity();
  void EnterIn(int slot);
  void SelectStuffing(int kind);
  void EnableGeometry(bool enabled);
  void WatchClicks(QListWidget* list, void (FormB::*click)());

  std::array<QLabel*, VolumeSlot + 1> labels_{};  // by slot; 11 is the cone area
  QLineEdit* edit11_ = nullptr;                   // the cone area, read-only
  QLineEdit* edit12_ = nullptr;                   // the total volume, read-only
  QLabel* label10b_ = nullptr;       // "- varies" beside the density when the damping does
  QListWidget* listBox1_ = nullptr;  // "Stuffing -"
  QListWidget* listBox2_ = nullptr;  // "Taper -"
  int rowAtPress_ = -1;
  UnlistedStuffing unlisted_;
  SectionsEditor editor_;
};

}  // namespace ducton
