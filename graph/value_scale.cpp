/*
 * Writes the value axis's labels into the strip left of the plot frame. DrawValueScale resets pen,
 * brush and weight, wipes the rows its kind needs and passes on to one routine per kind, which
 * puts text at fixed rows. `value` is the top figure of the dB scales and of the delay scale; the
 * other kinds have fixed labels and ignore it.
 */
#include <cstdio>
#include <string>

#include "graph/graph_commands.h"
#include "graph/grid_lines.h"

namespace ducton {
namespace {

// The label strip is columns 1..41. Every label fits it but the excursion's, whose trailing
// blanks would run on into the frame: cells are cut at the strip's edge.
constexpr int kStripRight = 42;

void Label(GraphCanvas& c, int x, int y, const std::string& text) {
  c.TextOut(x, y, text, kStripRight);
}

void Title(GraphCanvas& c, int x, int y, const std::string& text) {
  c.SetBold(true);
  Label(c, x, y, text);
  c.SetBold(false);
}

std::string Format(const char* pattern, double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, pattern, v);
  return buf;
}

void DbScale(GraphCanvas& c, int top) {
  Title(c, 4, 146, "dB");
  for (int i = 0; i < 5; ++i) {
    char buf[16];
    // With top = 110 the labels read 110, 100, 90, 80 and 70, at rows 62, 118, 174, 230 and 286.
    std::snprintf(buf, sizeof buf, "%4d", top - 10 * i);
    Label(c, 20, 62 + 56 * i, buf);
  }
}

void ImpedanceScale(GraphCanvas& c) {
  Label(c, 8, 338, "R(e) ");
  Label(c, 8, 306, "Rx2 -");
  Label(c, 8, 274, "Rx4 -");
}

void GroupDelayScale(GraphCanvas& c, int msec) {
  Title(c, 4, 174, "Msec");
  // Divided as floating point, so 25 ms gives 12.5 and not 12; the same text serves the row below
  // zero with a minus before it.
  const std::string half = Format("%5.1f", msec / 2.0);
  Label(c, 12, 8, Format("%5.1f", msec));
  Label(c, 12, 118, half);
  Label(c, 12, 228, "   0");
  Label(c, 12, 338, "-" + half);
  DashedRow(c, kDashedRow);
}

void RelativeImpedanceScale(GraphCanvas& c) {
  Title(c, 2, 202, "Rel. Z");
  const char* labels[] = {"31.6", " 10", "3.2", "1.0", "0.3"};
  // One step of 56 rows is a factor of about 3.16, which is 10 dB, so the spacing matches
  // DbScale's.
  for (int i = 0; i < 5; ++i) Label(c, 20, 62 + 56 * i, labels[i]);
  DashedRow(c, kDashedRow);
}

}  // namespace

void DrawValueScale(GraphCanvas& c, GraphKind kind, int value) {
  c.SetPenColor(kBlack);
  c.SetBrushColor(kWhite);
  c.SetBold(false);
  switch (kind) {
    case GraphKind::Response:
    case GraphKind::ConePipe:
      c.FillRect(1, 1, kStripRight, 352);
      DbScale(c, value);
      break;
    case GraphKind::Excursion:
      Label(c, 8, 118, "1 mm   ");
      break;
    case GraphKind::Impedance:
      // Only the lower rows are wiped, which leaves another scale's labels above them standing;
      // the excursion label wipes nothing at all.
      c.FillRect(1, 276, kStripRight, 352);
      ImpedanceScale(c);
      break;
    case GraphKind::GroupDelay:
      c.FillRect(1, 1, kStripRight, 352);
      GroupDelayScale(c, value);
      break;
    case GraphKind::ThroatImpedance:
      c.FillRect(1, 1, kStripRight, 352);
      RelativeImpedanceScale(c);
      break;
  }
}

}  // namespace ducton
