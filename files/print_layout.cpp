/*
 * Turns print settings, a design and its units into positioned texts, an optional rule and a graph
 * rectangle. BuildPageLayout works out the geometry from the page height first, because positions
 * further down are fractions of its units, then adds the caption block and the table that the
 * printout kind calls for. The data table takes two steps: BuildDataTableRows decides labels and
 * values without positions, and PlaceColumn gives them places. Captions, headings and the path
 * difference are read from the settings as they stand, so SetOpeningValues and BuildPrintCaptions
 * have to run before a layout that should show their results.
 */
#include "files/print_layout.h"

#include <cctype>

#include "engine/frequency_grid.h"
#include "engine/graph_values.h"
#include "entry/completion.h"
#include "entry/kind_names.h"
#include "entry/numbers.h"
#include "entry/sections.h"
#include "entry/slot_table.h"

namespace ducton {
namespace {

struct KindName {
  GraphKind kind;
  const char* name;
};
// The order here is the order of the names in a caption. They are in lower case because
// GraphCaptionFor capitalises only the first letter of the whole caption.
constexpr KindName kKindNames[] = {
    {GraphKind::Response, "response"},   {GraphKind::Excursion, "excursion"},
    {GraphKind::Impedance, "impedance"}, {GraphKind::GroupDelay, "delay"},
    {GraphKind::ConePipe, "cone-pipe"},  {GraphKind::ThroatImpedance, "throat impedance"},
};

const char* Pick(bool metric, const char* metricText, const char* englishText) {
  return metric ? metricText : englishText;
}

// One column of the data table, as rows; the page places them.
struct TableCursor {
  // A reference, so the vector must outlive the cursor.
  std::vector<DataTableRow>& rows;
  void Row(const std::string& label, const std::string& value, bool atName = false) {
    rows.push_back({label, value, atName, false});
  }
  void Blank() { rows.push_back({"", "", false, true}); }
};

// `y` is a copy, so a second column can start at the same height as the first.
void PlaceColumn(PageLayout& page, const std::vector<DataTableRow>& rows, int labelX, int nameX,
                 int valueX, int y) {
  for (const DataTableRow& r : rows) {
    if (!r.blank) {
      page.texts.push_back({labelX, y, r.label, PageFont::Table});
      page.texts.push_back({r.atName ? nameX : valueX, y, r.value, PageFont::Table});
    }
    // Blank rows step down too; that step is the space they stand for.
    y += page.geometry.LineStep;
  }
}

// The label follows `metric` while the factor comes from `u`, so both must describe the same unit
// system or the number would stand beside the wrong unit.
void AddDriverSlot(TableCursor& t, bool metric, const Design& d, const Units& u, int slot) {
  const SlotEntry& e = DriverSlotEntry(slot);
  t.Row(e.print.In(metric), TableNumber(d.DriverData[slot], SlotFactor(e, u)));
}

void AddPipeSlot(TableCursor& t, bool metric, const Design& d, const Units& u, int slot) {
  const SlotEntry& e = PipeSlotEntry(slot);
  t.Row(e.print.In(metric), TableNumber(d.PipeData[slot], SlotFactor(e, u)));
}

void AddLeftColumn(TableCursor& t, const PrintSettings& s, const Design& d, const Units& u) {
  const bool m = s.metricLabels;
  // The area is computed from the design, not read from a slot, so its unit factor is given
  // directly.
  t.Row(kConeAreaLabel.In(m), TableNumber(PistonArea(d), u.UnitFactors[AreaUnit]));
  // Counts through the slot numbers with both ends included, so the printed order is the numeric
  // order and a slot inserted between the two would be printed as well.
  for (int slot = DiameterSlot; slot <= VasSlot; ++slot) AddDriverSlot(t, m, d, u, slot);
  t.Blank();
  // No factor here: SetOpeningValues has already converted the value to the shown unit, and a
  // second conversion would falsify it.
  t.Row(Pick(m, "Path length diff. - m", "Path length diff. - ft"), TableNumber(s.shownPathDiff));
}

void AddRightColumn(TableCursor& t, const PrintSettings& s, const Design& d, const Units& u) {
  const bool m = s.metricLabels;
  for (int slot = ChamberSlot; slot <= ExitSlot; ++slot) AddPipeSlot(t, m, d, u, slot);
  t.Row("Taper -", TaperName(d.TaperKind), true);
  AddPipeSlot(t, m, d, u, VolumeSlot);
  t.Blank();
  t.Row("Stuffing -", StuffingName(d.StuffingKind), true);
  // An unlisted stuffing prints a question mark in place of a density, under the same label, so
  // the rows below keep their places.
  if (d.StuffingKind == Unlisted) {
    t.Row(PipeSlotEntry(DensitySlot).print.In(m), "     ?");
  } else {
    AddPipeSlot(t, m, d, u, DensitySlot);
  }
  for (int slot = LowpassSlot; slot <= SpeedSlot; ++slot) AddPipeSlot(t, m, d, u, slot);
  t.Blank();
  AddPipeSlot(t, m, d, u, HemispheresSlot);
}

void AddText(PageLayout& page, int x, int y, const std::string& text, PageFont font) {
  if (!text.empty()) page.texts.push_back({x, y, text, font});
}

std::string DataHeadingFor(bool graphCurrent) {
  return graphCurrent ? "Speaker/Pipe Data" : "Reference Data - not used for graph";
}

void AddCaptionBlock(PageLayout& page, const PrintSettings& s, int x, int y0) {
  const PageGeometry& g = page.geometry;
  const auto lines = KindLines(s);
  AddText(page, x, y0, lines[0], PageFont::CaptionBold);
  int y = y0 + g.CaptionStep;
  for (int i = 1; i <= 2; ++i) {
    if (lines[i].empty()) continue;
    AddText(page, x, y, lines[i], PageFont::Caption);
    y += g.CaptionStep;
  }
  // Without a table below, the last line follows the captions directly and no rule is drawn. A
  // kind outside the enum lands here too, matching the default case of KindLines.
  if (s.PrintoutKind != GraphAndData && s.PrintoutKind != PipeSections) {
    AddText(page, x, y, lines[3], PageFont::Caption);
    return;
  }
  // The heading above a table has a fixed place, 1.15 units below the title, so empty captions do
  // not shift it. With a unit of 100 and y0 = 525 the heading is at 640 and the rule at 660.
  const int y4 = y0 + RoundEven(1.15 * g.PrintUnit);
  AddText(page, x, y4, lines[3], PageFont::Caption);
  page.hasRule = true;
  page.rule = PageRule{x, y4 + g.CaptionStep, RoundEven(5.75 * g.PrintUnit), 2};
}

void AddDataTable(PageLayout& page, const PrintSettings& s, const Design& d, const Units& u, int x,
                  int y) {
  const PageGeometry& g = page.geometry;
  const DataTableRows rows = BuildDataTableRows(s, d, u);
  // The left column has no rows with atName set, so its name position is never used and simply
  // repeats the label position.
  PlaceColumn(page, rows.left, x, x, x + RoundEven(1.93 * g.PrintUnit), y);
  const int x2 = x + RoundEven(3.0 * g.PrintUnit);
  PlaceColumn(page, rows.right, x2, x2 + g.PrintUnit, x2 + 2 * g.PrintUnit, y);
}

void AddSectionsTable(PageLayout& page, const PrintSettings& s, const Design& d, const Units& u,
                      int x, int y) {
  const PageGeometry& g = page.geometry;
  const auto& f = u.UnitFactors;
  page.texts.push_back({x, y,
                        Pick(s.metricLabels, " #    Distance - cm    Area - sq cm    Rel. Damping",
                             " #    Distance - in    Area - sq in    Rel. Damping"),
                        PageFont::Table});
  // The gap under the column titles is a quarter unit, wider than the LineStep of about a seventh
  // between rows.
  y += RoundEven(0.25 * g.PrintUnit);
  // Elements count from 1. The column offsets below have to fit the spacing inside the single
  // title string above, so change them together.
  for (int i = 1; i <= kElements; ++i) {
    page.texts.push_back({x, y, ElementNumberText(i), PageFont::Table});
    page.texts.push_back({x + RoundEven(0.6 * g.PrintUnit), y,
                          TableNumber(ElementDistance(d, i), f[DistanceUnit]), PageFont::Table});
    page.texts.push_back({x + RoundEven(2.0 * g.PrintUnit), y,
                          TableNumber(ElementArea(d, i), f[AreaUnit]), PageFont::Table});
    page.texts.push_back(
        {x + RoundEven(3.2 * g.PrintUnit), y, TableNumber(d.SectionDamping[i]), PageFont::Table});
    y += g.LineStep;
  }
}

}  // namespace

DataTableRows BuildDataTableRows(const PrintSettings& s, const Design& d, const Units& u) {
  DataTableRows rows;
  TableCursor left{rows.left};
  AddLeftColumn(left, s, d, u);
  TableCursor right{rows.right};
  AddRightColumn(right, s, d, u);
  return rows;
}

std::array<std::string, 4> KindLines(const PrintSettings& s) {
  switch (s.PrintoutKind) {
    case GraphAndData:
      return {s.title, s.graphCaption1, s.graphCaption2, s.dataHeading};
    case PipeSections:
      return {s.title, s.sectionsCaption1, s.sectionsCaption2, s.sectionsHeading};
    default:
      return {s.title, s.graphCaption1, s.graphCaption2, s.graphNote};
  }
}

// The inverse of KindLines: both must map the same line to the same field for each kind, or an
// edit would come back in another field. Only the current kind's fields change, apart from the
// shared title.
void StoreKindLines(PrintSettings& s, const std::array<std::string, 4>& lines) {
  s.title = lines[0];
  if (s.PrintoutKind == PipeSections) {
    s.sectionsCaption1 = lines[1];
    s.sectionsCaption2 = lines[2];
    s.sectionsHeading = lines[3];
    return;
  }
  s.graphCaption1 = lines[1];
  s.graphCaption2 = lines[2];
  (s.PrintoutKind == GraphAndData ? s.dataHeading : s.graphNote) = lines[3];
}

// With the response and impedance bits set the result is "Response / impedance"; with no known bit
// set it is empty, which is why the first letter is tested before it is changed.
std::string GraphCaptionFor(std::uint32_t graphSet) {
  std::string caption;
  for (const KindName& k : kKindNames) {
    if (!(graphSet & GraphBit(k.kind))) continue;
    if (!caption.empty()) caption += " / ";
    caption += k.name;
  }
  if (!caption.empty())
    caption[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(caption[0])));
  return caption;
}

void BuildPrintCaptions(PrintSettings& s, std::uint32_t graphSet) {
  // A title already present is kept, whereas caption 1 is overwritten on every call.
  if (s.title.empty()) s.title = "Transmission line";
  s.graphCaption1 = GraphCaptionFor(graphSet);
}

// Metres in, metres or feet out: 0.5 m is shown as about 1.64 ft.
double ShownPathDiff(double pathDiff, bool metricUnits) {
  return metricUnits ? pathDiff : pathDiff * 3.2808398950131234;
}

void SetOpeningValues(PrintSettings& s, bool graphCurrent, double pathDiff, bool metricUnits) {
  s.shownPathDiff = ShownPathDiff(pathDiff, metricUnits);
  s.dataHeading = DataHeadingFor(graphCurrent);
}

int RoundEven(double v) { return RoundHalfEven(v); }

PageGeometry ComputePageGeometry(int pageHeight) {
  PageGeometry g;
  // The tests run from small to large and the last one that holds wins, so their order matters: a
  // height of 3300 passes the first two and ends at 300.
  if (pageHeight > 1400) g.PrintUnit = 150;
  if (pageHeight > 2100) g.PrintUnit = 300;
  if (pageHeight > 4200) g.PrintUnit = 600;
  if (pageHeight > 8400) g.PrintUnit = 1200;
  g.PrintScale = g.PrintUnit * 0.01;
  // Above this cap the graph and PageUnit stop growing while the text steps still follow
  // PrintUnit: at 1200 the scale is 10, not 12.
  if (g.PrintScale > 10) g.PrintScale = 10;
  g.PageUnit = RoundEven(1600 * g.PrintScale * 2 / 3);
  g.X0 = RoundEven(0.1 * g.PageUnit);
  g.Y0 = RoundEven(0.1 * g.PageUnit);
  // Both terms are rounded before the subtraction. With a unit of 100, PageUnit is 1067 and YC is
  // 587 - 62 = 525, the tie at 62.5 going to the even side; the graph above ends at 107 + 390 =
  // 497.
  g.YC = RoundEven(0.55 * g.PageUnit) - RoundEven(0.625 * g.PrintUnit);
  g.LineStep = RoundEven(g.PrintUnit / 7.0);
  g.CaptionStep = RoundEven(0.2 * g.PrintUnit);
  g.GW = RoundEven(528 * g.PrintScale);
  g.GH = RoundEven(390 * g.PrintScale);
  return g;
}

std::string TableNumber(double value, double factor) { return ShowNumber(value, factor, 2, 9); }

std::string TaperName(std::int32_t kind) { return TaperKindName(kind).print; }

std::string StuffingName(std::int32_t kind) { return StuffingKindName(kind).print; }

PageLayout BuildPageLayout(const PrintSettings& s, const Design& d, const Units& u,
                           int pageHeight) {
  PageLayout page;
  page.geometry = ComputePageGeometry(pageHeight);
  const PageGeometry& g = page.geometry;
  // This kind has no graph, so its captions start at the top margin and hasGraph stays false.
  if (s.PrintoutKind == PipeSections) {
    AddCaptionBlock(page, s, g.X0, g.Y0);
    AddSectionsTable(page, s, d, u, g.X0, RoundEven(0.25 * g.PageUnit));
    return page;
  }
  page.hasGraph = true;
  page.graphX = g.X0;
  page.graphY = g.Y0;
  page.graphW = g.GW;
  page.graphH = g.GH;
  AddCaptionBlock(page, s, g.X0, g.YC);
  // The table starts 1.5 units below the title, clear of the rule at about 1.35.
  if (s.PrintoutKind == GraphAndData)
    AddDataTable(page, s, d, u, g.X0, g.YC + RoundEven(1.5 * g.PrintUnit));
  return page;
}

}  // namespace ducton
