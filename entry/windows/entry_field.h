#pragma once
// A numeric entry field of the driver and pipe windows. It commits on every loss of focus,
// changed or not (editingFinished would miss an unchanged field), and hands Enter to the
// window, which moves the focus or commits directly.

#include <QLineEdit>
#include <functional>

namespace ducton {

// Numbers are right-aligned by blanks, which only line up in a fixed-pitch font; its size
// matches the windows' 11-pixel dialog font.
QFont EntryFont();
// Sets the entry font and a width that shows ten characters whole, with room to spare, and a
// disabled text that stays readable.
void SizeForNumbers(QLineEdit* field);
// Shows a number from its start; one wider than the field is read whole in the tooltip.
void ShowNumberText(QLineEdit* field, const QString& text);
// A shown value the user cannot change: no focus, and the window's background, not an edit
// field's.
void MakeDisplayOnly(QLineEdit* field);

class EntryField : public QLineEdit {
  Q_OBJECT
 public:
  explicit EntryField(QWidget* parent = nullptr);

  void SetCommit(std::function<void()> commit) { commit_ = std::move(commit); }
  void SetEnter(std::function<void()> enter) { enter_ = std::move(enter); }

  void ShowValue(double value, double factor);  // two decimals in ten characters
  std::string Text() const { return text().toStdString(); }

  // A commit that is not a loss of focus (Enter in a few pipe fields).
  void CommitNow();
  // The window is losing activation: commit now, once; the focus-out that follows must not
  // commit a second time.
  void CommitBeforeHide();

 signals:
  void Committed();

 protected:
  bool event(QEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  std::function<void()> commit_;
  std::function<void()> enter_;
  bool committedBeforeHide_ = false;
};

}  // namespace ducton
