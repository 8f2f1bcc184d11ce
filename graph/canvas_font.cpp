#include "graph/canvas_font.h"

#include <fontconfig/fontconfig.h>

#include <QCryptographicHash>
#include <QFile>
#include <memory>

#include "files/file_read.h"

namespace ducton {
namespace {

struct PatternFree {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternFree>;

bool HasInteger(const FcPattern* p, const char* key, int wanted) {
  int value = 0;
  return FcPatternGetInteger(p, key, 0, &value) == FcResultMatch && value == wanted;
}

// fontconfig lists every family name of a file; the wanted one must be among them.
bool HasFamily(const FcPattern* p, const std::string& family) {
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(p, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    if (family == reinterpret_cast<const char*>(name)) return true;
  }
  return false;
}

// The bundled files' size and SHA-256, which the build reads from graph/fonts.
struct FontDigest {
  std::size_t size;
  const char* sha256;
};
constexpr FontDigest kRegular{DUCTON_FONT_REGULAR_SIZE, DUCTON_FONT_REGULAR_SHA256};
constexpr FontDigest kBold{DUCTON_FONT_BOLD_SIZE, DUCTON_FONT_BOLD_SHA256};

}  // namespace

std::string FontconfigFile(const std::string& family, bool bold) {
  if (!FcInit()) return {};
  const int weight = bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
  Pattern wanted(FcPatternCreate());
  FcPatternAddString(wanted.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(wanted.get(), FC_WEIGHT, weight);
  FcPatternAddInteger(wanted.get(), FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddInteger(wanted.get(), FC_WIDTH, FC_WIDTH_NORMAL);
  FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
  FcDefaultSubstitute(wanted.get());
  FcResult result = FcResultNoMatch;
  const Pattern match(FcFontMatch(nullptr, wanted.get(), &result));
  if (!match || !HasFamily(match.get(), family) || !HasInteger(match.get(), FC_WEIGHT, weight) ||
      !HasInteger(match.get(), FC_SLANT, FC_SLANT_ROMAN) ||
      !HasInteger(match.get(), FC_WIDTH, FC_WIDTH_NORMAL)) {
    return {};
  }
  FcChar8* file = nullptr;
  if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) return {};
  return reinterpret_cast<const char*>(file);
}

QString BundledFontResource(bool bold) {
  return bold ? QStringLiteral(":/fonts/DejaVuSans-Bold.ttf")
              : QStringLiteral(":/fonts/DejaVuSans.ttf");
}

QByteArray BundledFontCopy(const std::string& path, bool bold) {
  const FontDigest& digest = bold ? kBold : kRegular;
  std::string bytes;
  if (!LoadFileBytes(path, digest.size, bytes) || bytes.size() != digest.size) return {};
  QByteArray font = QByteArray::fromStdString(bytes);
  if (QCryptographicHash::hash(font, QCryptographicHash::Sha256).toHex() != digest.sha256)
    return {};
  return font;
}

CanvasFont LoadCanvasFont(bool bold) {
  const std::string found = FontconfigFile("DejaVu Sans", bold);
  if (!found.empty()) {
    QByteArray same = BundledFontCopy(found, bold);
    if (!same.isEmpty()) return {std::move(same), QString::fromStdString(found)};
  }
  QFile bundled(BundledFontResource(bold));
  if (!bundled.open(QIODevice::ReadOnly)) return {};
  return {bundled.readAll(), bundled.fileName()};
}

}  // namespace ducton
