#pragma once
// Driving the entry windows as a user would: activation, typing, Tab and Enter, and leaving
// by a click on the main window.

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <functional>
#include <vector>

namespace ducton::testing {

inline bool Activate(QWidget* w) {
  w->show();
  w->raise();
  w->activateWindow();
  // the window handle may still report the last activation; wait for the application's view
  return QTest::qWaitFor([w] { return QApplication::activeWindow() == w; });
}

// Replaces the field's text as typed keys, leaving the focus in the field.
inline void TypeInto(QLineEdit* field, const QString& text) {
  field->setFocus(Qt::MouseFocusReason);
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Delete);
  QTest::keyClicks(field, text);
}

inline void TypeAndTab(QLineEdit* field, const QString& text) {
  TypeInto(field, text);
  QTest::keyClick(field, Qt::Key_Tab);
}

// The first of `fields` that shows INF or NAN instead of a number, or nullptr.
inline QLineEdit* FieldWithoutANumber(const std::vector<QLineEdit*>& fields) {
  for (QLineEdit* field : fields) {
    if (field->text().contains("INF") || field->text().contains("NAN")) return field;
  }
  return nullptr;
}

// The user clicks the main window: the dialog loses activation.
inline bool ClickMainWindow(QWidget* main, QWidget* dialog) {
  main->activateWindow();
  return QTest::qWaitFor(
      [&] { return QApplication::activeWindow() == main && !dialog->isVisible(); });
}

// Runs a check when the watched window is activated, as the main window's handler would.
class ActivationProbe : public QObject {
 public:
  explicit ActivationProbe(std::function<void()> onActivate) : onActivate_(std::move(onActivate)) {}
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::WindowActivate) onActivate_();
    return QObject::eventFilter(watched, e);
  }

 private:
  std::function<void()> onActivate_;
};

}  // namespace ducton::testing
