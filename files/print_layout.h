#pragma once
// The printout as data: its texts, the page geometry from the page height, and where every
// text, rule and the graph go, so the page can be checked without painting it.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/design.h"
#include "entry/units.h"

namespace ducton {

enum PrintoutKinds : int { GraphOnly = 0, GraphAndData = 1, PipeSections = 2 };
enum GraphicsModes : int { Monochrome = 0, Color = 1 };

struct PrintSettings {
  int PrintoutKind = GraphOnly;
  int graphicsMode = Monochrome;
  std::string title;
  std::string graphCaption1;
  std::string graphCaption2;
  std::string graphNote;
  std::string dataHeading;
  std::string sectionsCaption1;
  std::string sectionsCaption2;
  std::string sectionsHeading = "Pipe Sections";
  double shownPathDiff = 0.0;
  bool metricLabels = true;  // MetricUnits as the window was last activated
};

// The four edit-field lines of the current kind, and storing them back.
std::array<std::string, 4> KindLines(const PrintSettings& s);
void StoreKindLines(PrintSettings& s, const std::array<std::string, 4>& lines);

// Default title and graph caption 1 from the graphs on the canvas.
void BuildPrintCaptions(PrintSettings& s, std::uint32_t graphSet);
std::string GraphCaptionFor(std::uint32_t graphSet);

// What opening the window sets: the data heading and the path difference in the shown unit.
double ShownPathDiff(double pathDiff, bool metricUnits);
void SetOpeningValues(PrintSettings& s, bool graphCurrent, double pathDiff, bool metricUnits);

// [v]: nearest integer, ties to even.
int RoundEven(double v);

struct PageGeometry {
  int PrintUnit = 100;
  double PrintScale = 1.0;
  int PageUnit = 0;
  int X0 = 0, Y0 = 0, YC = 0;
  int LineStep = 0, CaptionStep = 0;
  int GW = 0, GH = 0;
};
PageGeometry ComputePageGeometry(int pageHeight);

enum class PageFont { Caption, CaptionBold, Table };

struct PageText {
  int x = 0, y = 0;  // top-left of the text
  std::string text;
  PageFont font = PageFont::Caption;
};
struct PageRule {
  int x = 0, y = 0, length = 0, width = 2;
};
struct PageLayout {
  PageGeometry geometry;
  bool hasGraph = false;
  int graphX = 0, graphY = 0, graphW = 0, graphH = 0;
  std::vector<PageText> texts;
  bool hasRule = false;
  PageRule rule;
};

// Two decimals, right-aligned in nine characters.
std::string TableNumber(double value, double factor = 1.0);

// Printout names of the taper and stuffing kinds ("" for a kind out of range).
std::string TaperName(std::int32_t kind);
std::string StuffingName(std::int32_t kind);

// The data table's two columns (driver, pipe) as rows: a label and a value, which stands at
// the kind-name position for the taper and the stuffing; a blank row is one line of space.
struct DataTableRow {
  std::string label, value;
  bool atName = false;
  bool blank = false;
};
struct DataTableRows {
  std::vector<DataTableRow> left, right;
};
DataTableRows BuildDataTableRows(const PrintSettings& s, const Design& d, const Units& u);

// The whole page of the settings' kind.
PageLayout BuildPageLayout(const PrintSettings& s, const Design& d, const Units& u, int pageHeight);

}  // namespace ducton
