/*
 * Each time is counted from the construction of StartupTrace. The paint filter gets a copy of the
 * clock with that same start, so its line continues the series that Mark writes.
 */
#include "app/startup_trace.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace ducton {
namespace {

// Quits once the paint it saw is done and shown.
class FirstPaint : public QObject {
 public:
  FirstPaint(QElapsedTimer clock, QObject* parent) : QObject(parent), clock_(clock) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      // An event filter runs before the widget handles the paint, so the zero timer puts the
      // reading and the quit off until control is back in the event loop.
      QTimer::singleShot(0, this, [this] {
        std::fprintf(stderr, "start-up %8.2f ms  first paint\n", clock_.nsecsElapsed() / 1e6);
        QCoreApplication::quit();
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QElapsedTimer clock_;
  bool seen_ = false;
};

}  // namespace

StartupTrace::StartupTrace() : on_(!qEnvironmentVariableIsEmpty("DUCTON_STARTUP_TRACE")) {
  clock_.start();
}

void StartupTrace::Mark(const char* step) {
  if (on_) std::fprintf(stderr, "start-up %8.2f ms  %s\n", clock_.nsecsElapsed() / 1e6, step);
}

void StartupTrace::EndAtFirstPaint(QWidget* painted) {
  if (on_) painted->installEventFilter(new FirstPaint(clock_, painted));
}

}  // namespace ducton
