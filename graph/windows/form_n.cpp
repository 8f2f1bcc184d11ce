#include "graph/windows/form_n.h"

#include <QPainter>
#include <QPushButton>

#include "graph/windows/info_pages.h"
#include "window_base/dialog_font.h"
#include "window_base/widgets.h"

namespace ducton {

namespace {

constexpr int kClientWidth = 413;
constexpr int kClientHeight = 381;
constexpr std::array<int, 5> kButtonX{16, 94, 172, 250, 328};
constexpr std::array<const char*, 5> kButtonCaptions{"General", "Graphs", "Driver", "Enclosure",
                                                     "Damping"};

}  // namespace

// Smoothed, and without hinting, which at this size squeezes some word spaces to a pixel; set
// a little closer than the dialog font so that the longest fixed line keeps a margin.
QFont InfoPageFont() {
  QFont font = DialogFont();
  font.setStyleStrategy(QFont::PreferAntialias);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setLetterSpacing(QFont::PercentageSpacing, 95);
  return font;
}

FormN::FormN(AppState&, QWidget* mainWindow) : DuctonDialog(mainWindow) {
  setWindowTitle(QStringLiteral("Ducton Information"));
  setFont(DialogFont());
  setFixedSize(kClientWidth, kClientHeight);
  for (int i = 0; i < 5; ++i) {
    auto* button =
        MakeButton(this, QStringLiteral("Button%1").arg(i + 1),
                   QString::fromLatin1(kButtonCaptions[i]), QRect(kButtonX[i], 8, 71, 19));
    const int page = i + 1;
    connect(button, &QPushButton::clicked, this, [this, page] { ShowPage(page); });
    buttons_[i] = button;
  }
  // The box is measured from the outer window, as the layout was drawn.
  const int outerWidth = kClientWidth + 2 * kFrameBorder;
  const int outerHeight = kClientHeight + 2 * kFrameBorder + kCaptionHeight;
  textBox_ = QRect(QPoint(16, 45), QPoint(outerWidth - 16, outerHeight - 45));
}

void FormN::ShowFromMain(char mode) {
  infoPage_ = 1;
  DuctonDialog::ShowFromMain(mode);
  buttons_[0]->setFocus(Qt::OtherFocusReason);
  update();
}

void FormN::ShowPage(int page) {
  infoPage_ = page;
  update();
}

void FormN::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Outline columns left and right-1, rows top and bottom-1; the inside white.
  const int l = textBox_.left(), t = textBox_.top();
  const int r = textBox_.right(), b = textBox_.bottom();
  painter.fillRect(QRect(l, t, r - l, b - t), Qt::black);
  painter.fillRect(QRect(l + 1, t + 1, r - l - 2, b - t - 2), Qt::white);

  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setFont(InfoPageFont());
  painter.setPen(Qt::black);
  const int ascent = painter.fontMetrics().ascent();
  const InfoPageText& lines = InfoPageLines(infoPage_);
  for (int k = 0; k < kInfoLines; ++k) {
    painter.drawText(QPoint(l + 32, t + 22 + 16 * k + ascent), QString::fromUtf8(lines[k]));
  }
}

}  // namespace ducton
