#include "graph/canvas_text.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>
#include <map>
#include <utility>

#include "graph/canvas_font.h"

namespace ducton {
namespace {

QString LoadFamily(bool bold) {
  const int id = QFontDatabase::addApplicationFontFromData(LoadCanvasFont(bold));
  const QStringList families = QFontDatabase::applicationFontFamilies(id);
  return families.isEmpty() ? QString() : families.first();
}

// Pixel size 10: its digits, like the standard dialog font's, let the widest value labels
// (" 100" at x 20, "- 20.0" at x 12) end inside the label strip, at column 41.
constexpr int kPixelSize = 10;
// Row of the baseline in the 13-row cell: digits then stand centred on the cell's middle row,
// where the grid line they label runs, as the dialog font's do.
constexpr int kBaseline = 10;

QFont CellFont(const QString& family, bool bold) {
  QFont font = family.isEmpty() ? QFont() : QFont(family);
  if (family.isEmpty()) font.setStyleHint(QFont::SansSerif);
  font.setBold(bold);
  font.setStyleStrategy(QFont::NoAntialias);
  // fontconfig's usual "slight" hinting, named so that a system set to another style cannot
  // move the labels' pixels.
  font.setHintingPreference(QFont::PreferVerticalHinting);
  font.setPixelSize(kPixelSize);
  return font;
}

// Each face is loaded at its first label: the start-up picture needs only the regular one.
const QFont& RegularFont() {
  static const QFont regular = CellFont(LoadFamily(false), false);
  return regular;
}

const QFont& BoldFont() {
  static const QFont heavy = CellFont(LoadFamily(true), true);
  return heavy;
}

const QFont& Font(bool bold) { return bold ? BoldFont() : RegularFont(); }

TextMask Render(const std::string& text, bool bold) {
  const QFont& font = Font(bold);
  const QString s = QString::fromUtf8(text.c_str());
  const QFontMetrics metrics(font);
  TextMask mask;
  mask.width = metrics.horizontalAdvance(s);
  mask.ink.assign(static_cast<std::size_t>(mask.width) * kTextCellHeight, 0);
  if (mask.width <= 0) return mask;
  QImage scratch(mask.width, kTextCellHeight, QImage::Format_RGB32);
  scratch.fill(Qt::white);
  {
    QPainter p(&scratch);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(0, kBaseline, s);
  }
  // Only exact font-colour pixels count, so nothing blended can reach the canvas.
  for (int y = 0; y < kTextCellHeight; ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
    for (int x = 0; x < mask.width; ++x) {
      if ((line[x] & 0xFFFFFFu) == 0) mask.ink[static_cast<std::size_t>(y) * mask.width + x] = 1;
    }
  }
  return mask;
}

}  // namespace

const TextMask& RenderText(const std::string& text, bool bold) {
  static std::map<std::pair<bool, std::string>, TextMask> cache;
  auto key = std::make_pair(bold, text);
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.emplace(std::move(key), Render(text, bold)).first;
  return it->second;
}

}  // namespace ducton
