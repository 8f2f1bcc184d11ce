#pragma once
// Painting the printout page onto a printer, a PDF or an image.

#include <QFont>
#include <QImage>
#include <QString>
#include <cstdint>

#include "files/print_layout.h"
#include "graph/graph_canvas.h"

class QPainter;
class QPrinter;

namespace ducton {

struct AppState;

// The fonts standing in for "MS Sans Serif" and "Courier New", 10 points on any device.
QFont PrintFont(PageFont font);

// The canvas copied onto a 528 x 390 picture; in monochrome every pixel that is not white
// becomes black.
QImage PrintGraphImage(const GraphCanvas& canvas, int graphicsMode);

// The whole picture stretched into the rectangle with a plain copy of the pixels.
void CopyBitmapToDevice(QPainter& painter, std::uint16_t x, std::uint16_t y, std::uint16_t width,
                        std::uint16_t height, const QImage& bitmap);

// Draws the laid-out page; texts at their top-left.
void DrawPageLayout(QPainter& painter, const PageLayout& page, const QImage& graph);

// The page of the settings' kind for a device whose page is pageHeight pixels high.
void PaintPrintPage(QPainter& painter, int pageHeight, const PrintSettings& settings,
                    const AppState& state);

// An image standing for a letter-size page of the given height, its resolution set so that
// point sizes keep their share of the page.
QImage MakePageImage(int pageHeight);

// PDF output: letter size, 300 dots per inch, no margins (a 3300-pixel page).
void ConfigurePdfPrinter(QPrinter& printer, const QString& path);

// Begins the job titled "Ducton", paints one page and ends it. A PDF printer's page is made in
// memory and saved through SafeSave, so a failure keeps an existing PDF whole. On failure
// returns false and sets *error.
bool PrintPageTo(QPrinter& printer, const PrintSettings& settings, const AppState& state,
                 QString* error);

}  // namespace ducton
