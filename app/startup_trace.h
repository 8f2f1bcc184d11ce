#pragma once
// With DUCTON_STARTUP_TRACE set, the start-up writes the time of each of its steps to standard
// error and the program ends once the main window has painted, so that a script can time the
// first window (bench/startup.sh). Without it, nothing is measured or written.

#include <QElapsedTimer>

class QWidget;

namespace ducton {

class StartupTrace {
 public:
  StartupTrace();
  void Mark(const char* step);
  // The end of the start-up: the first paint of `painted`, after which the program quits.
  void EndAtFirstPaint(QWidget* painted);

 private:
  bool on_;
  QElapsedTimer clock_;
};

}  // namespace ducton
