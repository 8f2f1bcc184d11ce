#pragma once
// Where the canvas labels' font comes from: DejaVu Sans as fontconfig finds it on the system,
// else the copy bundled with the program (graph/fonts).

#include <QString>
#include <string>

namespace ducton {

// The file of `family` in regular or bold weight, upright and of normal width, as fontconfig
// finds it; empty when fontconfig's best match is another family or style.
std::string FontconfigFile(const std::string& family, bool bold);

// The DejaVu Sans file to load: the system's, else the bundled resource.
QString CanvasFontFile(bool bold);

}  // namespace ducton
