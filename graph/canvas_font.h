#pragma once
// Where the canvas labels' font comes from: DejaVu Sans as fontconfig finds it on the system
// when that file is the very one bundled with the program (graph/fonts), else the bundled
// copy. Another release of the font would move the labels' pixels, so only the same bytes do.

#include <QByteArray>
#include <QString>
#include <string>

namespace ducton {

// The file of `family` in regular or bold weight, upright and of normal width, as fontconfig
// finds it; empty when fontconfig's best match is another family or style.
std::string FontconfigFile(const std::string& family, bool bold);

// The name of the bundled copy of DejaVu Sans (a Qt resource).
QString BundledFontResource(bool bold);

// The bytes of the file at `path` when they are the bundled copy's (its size and SHA-256);
// empty otherwise, and when the file cannot be read.
QByteArray BundledFontCopy(const std::string& path, bool bold);

struct CanvasFont {
  QByteArray bytes;  // the font file
  QString source;    // the system file's path, or the bundled resource's name
};

// The system's DejaVu Sans where it is the bundled file, else the bundled copy.
CanvasFont LoadCanvasFont(bool bold);

}  // namespace ducton
