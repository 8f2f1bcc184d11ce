#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel label(" Transmission Line Analog: the main window is on its way.");
  label.setWindowTitle(" Transmission Line Analog");
  label.resize(420, 120);
  label.show();
  return app.exec();
}
