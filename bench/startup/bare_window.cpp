// The yardstick for the program's start-up: a bare Qt window, shown and painted, then gone.
#include <QApplication>
#include <QTimer>
#include <QWidget>

class BareWindow : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override { QTimer::singleShot(0, qApp, &QApplication::quit); }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  BareWindow window;
  window.resize(640, 480);
  window.show();
  return app.exec();
}
