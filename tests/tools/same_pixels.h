#pragma once
// A picture file the batch tool wrote, held to the canvas the same commands draw here.

#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "graph/graph_canvas.h"

namespace ducton {

inline void ExpectSamePixels(const QImage& file, const GraphCanvas& canvas,
                             const std::string& what) {
  ASSERT_EQ(file.width(), canvas.width()) << what;
  ASSERT_EQ(file.height(), canvas.height()) << what;
  int differing = 0;
  for (int y = 0; y < file.height(); ++y) {
    for (int x = 0; x < file.width(); ++x) {
      const QRgb p = file.pixel(x, y);
      const Rgb c = canvas.Pixel(x, y);
      differing += qRed(p) != c.r || qGreen(p) != c.g || qBlue(p) != c.b;
    }
  }
  EXPECT_EQ(differing, 0) << what;
}

}  // namespace ducton
