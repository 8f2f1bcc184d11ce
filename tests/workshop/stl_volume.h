#pragma once
// The volume an ASCII STL file encloses: the signed tetrahedra of its facets from the origin.

#include <array>
#include <sstream>
#include <string>
#include <vector>

namespace ducton {

inline double AsciiStlVolume(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::array<double, 3>> loop;
  double volume = 0.0;
  for (std::string word; in >> word;) {
    if (word == "vertex") {
      std::array<double, 3> v{};
      in >> v[0] >> v[1] >> v[2];
      loop.push_back(v);
    } else if (word == "endloop") {
      if (loop.size() == 3) {
        const auto &a = loop[0], &b = loop[1], &c = loop[2];
        volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                   a[2] * (b[0] * c[1] - b[1] * c[0])) /
                  6.0;
      }
      loop.clear();
    }
  }
  return volume;
}

}  // namespace ducton
