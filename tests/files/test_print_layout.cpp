/*
 * These tests check the printed page as a list of positioned texts plus a graph box and a rule,
 * without drawing anything. Most fill a PrintSettings, pass it with a design, units and a page
 * height to BuildPageLayout, and then look texts up by content or position. Pixel positions are
 * exact and mostly belong to a page 3300 high, where the print unit is 300, the caption step 60
 * and the table line step 43. The later tests cover number formatting, kind names and the caption
 * lines that the user can edit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/graph_values.h"
#include "files/print_layout.h"
#include "tests/engine/no_zero_design.h"

namespace ducton {
namespace {

// The first text of the page with exactly this content.
const PageText* Find(const PageLayout& page, const std::string& text) {
  const auto it = std::find_if(page.texts.begin(), page.texts.end(),
                               [&](const PageText& t) { return t.text == text; });
  // The pointer goes into page.texts, so it is stale once that page is rebuilt or destroyed. A
  // null means the text is absent, which several tests check for on purpose.
  return it == page.texts.end() ? nullptr : &*it;
}

// The text standing to the right of a label on the label's row (value or kind name).
std::string ValueBeside(const PageLayout& page, const std::string& label) {
  const PageText* l = Find(page, label);
  // A missing label yields a readable marker, so the comparison fails with the label's name
  // instead of crashing on a null pointer.
  if (!l) return "<no label " + label + ">";
  // The distance limit keeps a left-hand label from picking up the right-hand column. At unit 300
  // it is 900, and the right labels at 1220 stand exactly 900 from 320, so the strict comparison
  // shuts them out while the value at 899 passes. If several texts qualify, the first in page
  // order wins.
  for (const PageText& t : page.texts)
    if (t.y == l->y && t.x > l->x && t.x - l->x < 3 * page.geometry.PrintUnit) return t.text;
  return "<no value>";
}

Units EnglishUnits() {
  Units u;
  // The flag has to be set before SetUnitFactors, which receives nothing but this object to tell
  // it which system is wanted.
  u.MetricUnits = false;
  SetUnitFactors(u);
  return u;
}

// Every line gets a different text, so a lookup shows exactly which lines a printout kind places
// and which it leaves out.
PrintSettings Filled(int kind) {
  PrintSettings s;
  s.PrintoutKind = kind;
  s.title = "Title";
  s.graphCaption1 = "G1";
  s.graphCaption2 = "G2";
  s.graphNote = "Note";
  s.dataHeading = "Heading";
  s.sectionsCaption1 = "S1";
  s.sectionsCaption2 = "S2";
  return s;
}

TEST(PageGeometry, FollowsThePageHeight) {
  struct Case {
    int height, unit;
    double scale;
    int pageUnit, x0, yc, lineStep, captionStep, gw, gh;
  };
  // Heights come in bands, and the pairs such as 1400 and 1401 sit on both sides of each limit. In
  // the top band the unit is 12 times the smallest but the scale stops at 10. Graph size and
  // margins follow the scale, 528 * 10 = 5280, while the steps follow the unit, 1200 / 5 = 240 for
  // captions.
  const Case cases[] = {
      {1000, 100, 1.0, 1067, 107, 525, 14, 20, 528, 390},
      {1400, 100, 1.0, 1067, 107, 525, 14, 20, 528, 390},
      {1401, 150, 1.5, 1600, 160, 786, 21, 30, 792, 585},
      {2100, 150, 1.5, 1600, 160, 786, 21, 30, 792, 585},
      {2101, 300, 3.0, 3200, 320, 1572, 43, 60, 1584, 1170},
      {3300, 300, 3.0, 3200, 320, 1572, 43, 60, 1584, 1170},
      {4200, 300, 3.0, 3200, 320, 1572, 43, 60, 1584, 1170},
      {4201, 600, 6.0, 6400, 640, 3145, 86, 120, 3168, 2340},
      {8400, 600, 6.0, 6400, 640, 3145, 86, 120, 3168, 2340},
      {8401, 1200, 10.0, 10667, 1067, 5117, 171, 240, 5280, 3900},
      {13200, 1200, 10.0, 10667, 1067, 5117, 171, 240, 5280, 3900},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    const PageGeometry g = ComputePageGeometry(c.height);
    EXPECT_EQ(g.PrintUnit, c.unit);
    EXPECT_DOUBLE_EQ(g.PrintScale, c.scale);
    EXPECT_EQ(g.PageUnit, c.pageUnit);
    EXPECT_EQ(g.X0, c.x0);
    // The top margin equals the left one, so the table has a single column for both.
    EXPECT_EQ(g.Y0, c.x0);
    EXPECT_EQ(g.YC, c.yc);
    EXPECT_EQ(g.LineStep, c.lineStep);
    EXPECT_EQ(g.CaptionStep, c.captionStep);
    EXPECT_EQ(g.GW, c.gw);
    EXPECT_EQ(g.GH, c.gh);
  }
}

// Halves go to the even neighbour, so 62.5 gives 62 but 187.5 gives 188. The usual std::round
// would give 63 for the first and -1 for -0.5.
TEST(PageGeometry, RoundsHalvesToEven) {
  EXPECT_EQ(RoundEven(62.5), 62);
  EXPECT_EQ(RoundEven(187.5), 188);
  EXPECT_EQ(RoundEven(-0.5), 0);
  EXPECT_EQ(RoundEven(106.7), 107);
}

TEST(PageLayout, GraphAndDataOnALetterPage) {
  const PageLayout page = BuildPageLayout(Filled(GraphAndData), StartupDesign(), Units{}, 3300);
  EXPECT_TRUE(page.hasGraph);
  EXPECT_EQ(page.graphX, 320);
  EXPECT_EQ(page.graphY, 320);
  // The right and bottom edges follow from margin plus size: 320 + 1584 = 1904 and 320 + 1170 =
  // 1490.
  EXPECT_EQ(page.graphX + page.graphW, 1904);
  EXPECT_EQ(page.graphY + page.graphH, 1490);

  const PageText* title = Find(page, "Title");
  ASSERT_TRUE(title);
  EXPECT_EQ(title->font, PageFont::CaptionBold);
  EXPECT_EQ(title->x, 320);
  // The caption block starts at the geometry's YC, 1572 for this height, and each further caption
  // is one step of 60 lower.
  EXPECT_EQ(title->y, 1572);
  EXPECT_EQ(Find(page, "G1")->y, 1632);
  EXPECT_EQ(Find(page, "G2")->y, 1692);
  EXPECT_EQ(Find(page, "G2")->font, PageFont::Caption);
  EXPECT_EQ(Find(page, "Heading")->y, 1917);
  // The fourth line is the data heading for this kind, so the note of the graph-only kind must not
  // appear.
  EXPECT_FALSE(Find(page, "Note"));
  ASSERT_TRUE(page.hasRule);
  EXPECT_EQ(page.rule.x, 320);
  // The rule lies one caption step under the heading, 1917 + 60.
  EXPECT_EQ(page.rule.y, 1977);
  EXPECT_EQ(page.rule.length, 1725);
  EXPECT_EQ(page.rule.width, 2);

  const PageText* sd = Find(page, "S(d) - sq cm");
  ASSERT_TRUE(sd);
  EXPECT_EQ(sd->x, 320);
  EXPECT_EQ(sd->y, 2022);
  EXPECT_EQ(sd->font, PageFont::Table);
  // Lookups compare the whole text, so the leading blanks that pad a number to nine characters are
  // part of the search string.
  EXPECT_EQ(Find(page, "   138.93")->x, 899);
  const PageText* coupler = Find(page, "Coupler volume - liters");
  EXPECT_EQ(coupler->x, 1220);
  EXPECT_EQ(coupler->y, 2022);
  EXPECT_EQ(Find(page, "linear")->x, 1520);
  EXPECT_EQ(Find(page, "     1.65")->x, 1820);
  // Rows step by LineStep; a blank row takes one step.
  EXPECT_EQ(Find(page, "V(as) - liters")->y, 2022 + 11 * 43);
  // V(as) is row 11 and this label row 13, because the blank row 12 between them uses up a step
  // without producing any text.
  EXPECT_EQ(Find(page, "Path length diff. - m")->y, 2022 + 13 * 43);
  EXPECT_EQ(Find(page, "Stuffing -")->y, 2022 + 8 * 43);
  EXPECT_EQ(Find(page, "Radiation - hemispheres")->y, 2022 + 15 * 43);
}

TEST(PageLayout, PipeSectionsOnALetterPage) {
  const PageLayout page = BuildPageLayout(Filled(PipeSections), StartupDesign(), Units{}, 3300);
  EXPECT_FALSE(page.hasGraph);
  // With no graph the caption block moves up to the top margin but keeps its shape: the fourth
  // line is 345 below the title here, 665 - 320, just as 1917 - 1572 on the graph page.
  EXPECT_EQ(Find(page, "Title")->y, 320);
  EXPECT_EQ(Find(page, "S1")->y, 380);
  EXPECT_EQ(Find(page, "Pipe Sections")->y, 665);
  ASSERT_TRUE(page.hasRule);
  EXPECT_EQ(page.rule.y, 725);
  EXPECT_EQ(page.rule.length, 1725);
  const PageText* heading = Find(page, " #    Distance - cm    Area - sq cm    Rel. Damping");
  ASSERT_TRUE(heading);
  EXPECT_EQ(heading->x, 320);
  EXPECT_EQ(heading->y, 800);

  const PageText* first = Find(page, "  1");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->x, 320);
  EXPECT_EQ(first->y, 875);
  EXPECT_EQ(ValueBeside(page, "  1"), "     0.00");
  const PageText* last = Find(page, " 32");
  // Section 32 is the last row, 31 steps under the first: 875 + 31 * 43 = 2208.
  EXPECT_EQ(last->y, 875 + 31 * 43);
  std::vector<const PageText*> row32;
  for (const PageText& t : page.texts)
    if (t.y == last->y) row32.push_back(&t);
  // The indexes below rely on the page listing a row from left to right as number, distance, area
  // and damping. The size is asserted first so that they stay in range.
  ASSERT_EQ(row32.size(), 4u);
  EXPECT_EQ(row32[1]->x, 500);
  EXPECT_EQ(row32[1]->text, "   165.00");  // pipe length minus stub, in cm
  EXPECT_EQ(row32[2]->x, 920);
  EXPECT_EQ(row32[3]->x, 1280);
  EXPECT_EQ(row32[3]->text, "     1.00");
}

TEST(PageLayout, GraphOnlyPutsTheNoteUnderTheLastLineAndDrawsNoRule) {
  PrintSettings s = Filled(GraphOnly);
  PageLayout page = BuildPageLayout(s, StartupDesign(), Units{}, 3300);
  // Title and two captions stand above the note, which puts it three steps down at 1752.
  EXPECT_EQ(Find(page, "Note")->y, 1572 + 3 * 60);
  EXPECT_FALSE(page.hasRule);
  EXPECT_FALSE(Find(page, "Heading"));

  s.graphCaption1.clear();
  s.graphCaption2.clear();
  // Empty captions take no room on this kind, so the note closes up to one step below the title,
  // at 1632.
  page = BuildPageLayout(s, StartupDesign(), Units{}, 3300);
  EXPECT_EQ(Find(page, "Note")->y, 1572 + 60);

  // Kinds with the rule keep line 4 where it is, however few lines stand above it.
  s.PrintoutKind = GraphAndData;
  page = BuildPageLayout(s, StartupDesign(), Units{}, 3300);
  EXPECT_EQ(Find(page, "Heading")->y, 1917);
}

TEST(PageLayout, SmallAndLargePagesScaleTheGraph) {
  PageLayout page = BuildPageLayout(Filled(GraphOnly), StartupDesign(), Units{}, 1400);
  EXPECT_EQ(page.graphX, 107);
  EXPECT_EQ(page.graphY, 107);
  EXPECT_EQ(page.graphW, 528);
  EXPECT_EQ(page.graphH, 390);
  // This is the largest scale, 10, so the graph is ten times the 528 by 390 of the small page
  // above.
  page = BuildPageLayout(Filled(GraphOnly), StartupDesign(), Units{}, 13200);
  EXPECT_EQ(page.graphW, 5280);
  EXPECT_EQ(page.graphH, 3900);
}

TEST(DataTable, MetricValuesOfTheStartupDesign) {
  const PageLayout page = BuildPageLayout(Filled(GraphAndData), StartupDesign(), Units{}, 3300);
  // Area and diameter describe the same piston: 133 mm across is a radius of 6.65 cm, and pi *
  // 6.65 squared is 138.93.
  EXPECT_EQ(ValueBeside(page, "S(d) - sq cm"), "   138.93");
  EXPECT_EQ(ValueBeside(page, "Piston diameter - mm"), "   133.00");
  EXPECT_EQ(ValueBeside(page, "Q(ts)"), "     0.45");
  EXPECT_EQ(ValueBeside(page, "V(as) - liters"), "    20.93");
  EXPECT_EQ(ValueBeside(page, "Throat area - sq cm"), "   360.00");
  EXPECT_EQ(ValueBeside(page, "Taper -"), "linear");
  EXPECT_EQ(ValueBeside(page, "Stuffing -"), "Acousta Stuf");
  EXPECT_EQ(ValueBeside(page, "Grams per liter"), "     8.00");
  EXPECT_EQ(ValueBeside(page, "Path length diff. - m"), "     0.00");
  EXPECT_EQ(ValueBeside(page, "Velocity coefficient"), "     0.97");
}

TEST(DataTable, EnglishLabelsAndValues) {
  PrintSettings s = Filled(GraphAndData);
  // Labels and numbers are switched separately: this flag picks the label wording, while the Units
  // argument converts the values. Both have to be English for a row to be consistent.
  s.metricLabels = false;
  // The path difference arrives already converted in the settings. 0.3048 m is one foot, so the
  // row must show 1.00.
  s.shownPathDiff = ShownPathDiff(0.3048, false);
  const PageLayout page = BuildPageLayout(s, StartupDesign(), EnglishUnits(), 3300);
  // The expected figures are the metric ones converted: 138.93 / 6.4516 = 21.53 and 133 / 25.4 =
  // 5.24.
  EXPECT_EQ(ValueBeside(page, "S(d) - sq in"), "    21.53");
  EXPECT_EQ(ValueBeside(page, "Piston diameter - in"), "     5.24");
  EXPECT_EQ(ValueBeside(page, "Peak excursion - in"), "     0.16");
  EXPECT_EQ(ValueBeside(page, "V(as) - cu ft"), "     0.74");
  EXPECT_EQ(ValueBeside(page, "Total pipe length - ft"), "     5.41");
  EXPECT_EQ(ValueBeside(page, "Pounds per cu ft"), "     0.50");
  EXPECT_EQ(ValueBeside(page, "Path length diff. - ft"), "     1.00");
  EXPECT_FALSE(Find(page, "S(d) - sq cm"));

  s.PrintoutKind = PipeSections;
  const PageLayout sections = BuildPageLayout(s, StartupDesign(), EnglishUnits(), 3300);
  EXPECT_TRUE(Find(sections, " #    Distance - in    Area - sq in    Rel. Damping"));
  EXPECT_TRUE(Find(sections, "    64.96"));  // 165 cm
}

// The rows standing at one label column, top to bottom, each as "label|value" with the
// value found on the label's row at valueX; a blank row shows as "".
std::vector<std::string> ColumnRows(const PageLayout& page, int labelX, int valueX, int top) {
  std::vector<std::string> rows;
  const int step = page.geometry.LineStep;
  // Starting one step above the top means that a label standing right at the top adds no blank row
  // before it.
  int last = top - step;
  for (const PageText& label : page.texts) {
    // The top limit matters for the left column, since title, captions and heading share its x of
    // 320.
    if (label.x != labelX || label.y < top) continue;
    // Every skipped step becomes an empty entry. With labels at 2495 and 2581 and a step of 43,
    // only y = 2538 falls between, giving one blank row. This relies on the page listing a
    // column's labels from top to bottom.
    for (int y = last + step; y < label.y; y += step) rows.emplace_back();
    // The marker stays when nothing stands at exactly valueX on that row, as happens for the rows
    // that carry a name instead of a number.
    std::string value = "<none>";
    for (const PageText& t : page.texts)
      if (t.y == label.y && t.x == valueX) value = t.text;
    rows.push_back(label.text + "|" + value);
    last = label.y;
  }
  return rows;
}

TEST(DataTable, EveryRowOfBothColumnsInBothUnits) {
  Design d = StartupDesign();
  // This slot feeds the total volume row. 37.125 is exact in binary and must print as 37.13, so it
  // also checks that a half is rounded up; in cubic feet it becomes 1.31.
  d.PipeData[12] = 37.125;
  PrintSettings s = Filled(GraphAndData);
  const PageLayout metric = BuildPageLayout(s, d, Units{}, 3300);
  EXPECT_EQ(ColumnRows(metric, 320, 899, 2022),
            (std::vector<std::string>{
                "S(d) - sq cm|   138.93", "Piston diameter - mm|   133.00",
                "Moving mass - gm|    16.00", "Free-air resonance - Hz|    45.00",
                "(Bl)-squared / R|     8.76", "Millihenries / R|     0.25",
                "Min. impedance / R|     1.10", "Q of mechanical system|     3.50",
                "Max. input - watts|    70.00", "Peak excursion - mm|     4.00", "Q(ts)|     0.45",
                "V(as) - liters|    20.93", "", "Path length diff. - m|     0.00"}));
  const std::vector<std::string> rightMetric = ColumnRows(metric, 1220, 1820, 2022);
  EXPECT_EQ(
      rightMetric,
      (std::vector<std::string>{
          "Coupler volume - liters|     0.00", "Total pipe length - m|     1.65",
          "Stub length - m|     0.00", "Throat area - sq cm|   360.00",
          "Exit area - sq cm|    90.00", "Taper -|<none>", "Total volume - liters|    37.13", "",
          "Stuffing -|<none>", "Grams per liter|     8.00", "Damping lowpass - Hz|    10.00",
          "Slope - dBi / octave / m|     0.50", "Losses - dBi / m|     6.08",
          "Velocity coefficient|     0.97", "", "Radiation - hemispheres|     1.00"}));
  // Taper and stuffing names stand at 1520 rather than 1820, so they need a second pass with
  // another value column. Index 8 counts the blank row at 7.
  EXPECT_EQ(ColumnRows(metric, 1220, 1520, 2022)[5], "Taper -|linear");
  EXPECT_EQ(ColumnRows(metric, 1220, 1520, 2022)[8], "Stuffing -|Acousta Stuf");

  s.metricLabels = false;
  s.shownPathDiff = ShownPathDiff(0.25, false);
  const PageLayout english = BuildPageLayout(s, d, EnglishUnits(), 3300);
  EXPECT_EQ(ColumnRows(english, 320, 899, 2022),
            (std::vector<std::string>{
                "S(d) - sq in|    21.53", "Piston diameter - in|     5.24",
                "Moving mass - gm|    16.00", "Free-air resonance - Hz|    45.00",
                "(Bl)-squared / R|     8.76", "Millihenries / R|     0.25",
                "Min. impedance / R|     1.10", "Q of mechanical system|     3.50",
                "Max. input - watts|    70.00", "Peak excursion - in|     0.16", "Q(ts)|     0.45",
                "V(as) - cu ft|     0.74", "", "Path length diff. - ft|     0.82"}));
  EXPECT_EQ(
      ColumnRows(english, 1220, 1820, 2022),
      (std::vector<std::string>{
          "Coupler volume - cu ft|     0.00", "Total pipe length - ft|     5.41",
          "Stub length - ft|     0.00", "Throat area - sq in|    55.80",
          "Exit area - sq in|    13.95", "Taper -|<none>", "Total volume - cu ft|     1.31", "",
          "Stuffing -|<none>", "Pounds per cu ft|     0.50", "Damping lowpass - Hz|    10.00",
          "Slope - dBi / octave / m|     0.50", "Losses - dBi / m|     6.08",
          "Velocity coefficient|     0.97", "", "Radiation - hemispheres|     1.00"}));
}

TEST(DataTable, EnglishValuesOfADesignWithNoZeroSlot) {
  // The startup design has a coupler volume and a stub length of 0, which print the same in either
  // system. Here those rows are nonzero, so a missing conversion would show: the stub reads 1.64
  // ft.
  const Design d = testing::NoZeroSlotDesign();
  PrintSettings s = Filled(GraphAndData);
  s.metricLabels = false;
  s.shownPathDiff = ShownPathDiff(0.4, false);
  const PageLayout page = BuildPageLayout(s, d, EnglishUnits(), 3300);
  const struct {
    const char* label;
    const char* value;
  } rows[] = {
      {"Coupler volume - cu ft", "     0.18"},  {"Total pipe length - ft", "     6.56"},
      {"Stub length - ft", "     1.64"},        {"Throat area - sq in", "    46.50"},
      {"Exit area - sq in", "    23.25"},       {"Pounds per cu ft", "     0.75"},
      {"Total volume - cu ft", "     1.90"},    {"Path length diff. - ft", "     1.31"},
      {"Piston diameter - in", "     5.24"},    {"Peak excursion - in", "     0.16"},
      {"V(as) - cu ft", "     0.74"},           {"S(d) - sq in", "    21.53"},
      {"Radiation - hemispheres", "     2.00"},
  };
  for (const auto& row : rows) EXPECT_EQ(ValueBeside(page, row.label), row.value) << row.label;
}

TEST(DataTable, KindNamesOfEveryTaperAndStuffing) {
  const char* const tapers[] = {"linear", "conic", "exponential", "special"};
  const char* const stuffings[] = {"Acousta Stuf", "fiberglass", "microfiber", "polyester",
                                   "wool",         "empty",      "unlisted"};
  // The position in each list is the kind's number, so reordering the kinds without the names
  // would fail here.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(TaperName(k), tapers[k]);
  for (int k = 0; k < 7; ++k) EXPECT_EQ(StuffingName(k), stuffings[k]);
  // A number outside the known kinds, above or below, gives an empty name.
  EXPECT_EQ(TaperName(4), "");
  EXPECT_EQ(StuffingName(-1), "");
}

TEST(DataTable, UnlistedStuffingHasNoDensity) {
  Design d = StartupDesign();
  d.StuffingKind = Unlisted;
  d.TaperKind = Exponential;
  const PageLayout page = BuildPageLayout(Filled(GraphAndData), d, Units{}, 3300);
  // The density row keeps its label but shows a question mark, placed where a one-digit number has
  // its whole digit. The stuffing name is still printed.
  EXPECT_EQ(ValueBeside(page, "Grams per liter"), "     ?");
  EXPECT_EQ(ValueBeside(page, "Stuffing -"), "unlisted");
  EXPECT_EQ(ValueBeside(page, "Taper -"), "exponential");
}

TEST(TableNumber, TwoDecimalsInNineCharactersNeverCut) {
  EXPECT_EQ(TableNumber(0.45), "     0.45");
  EXPECT_EQ(TableNumber(-3.14159), "    -3.14");
  // 0.125 is an exact half in binary. The usual printf rounding would go to the even 0.12, so the
  // expected 0.13 requires halves to be rounded up.
  EXPECT_EQ(TableNumber(0.125), "     0.13");
  // Nine characters is a minimum width, so this number takes ten rather than losing a digit.
  EXPECT_EQ(TableNumber(1234567.891), "1234567.89");
  // The second argument divides the value before formatting: 50.8 / 25.4 = 2.
  EXPECT_EQ(TableNumber(50.8, 25.4), "     2.00");
}

TEST(Captions, GraphCaptionFromTheGraphSet) {
  struct Case {
    std::uint32_t set;
    const char* caption;
  };
  // A set of bits has no order, so the order of the names is the function's own: excursion comes
  // before throat impedance although it is listed second here. Only the first name is capitalised,
  // and the loaded bitmap bit adds no words.
  const Case cases[] = {
      {0, ""},
      {kLoadedBitmapBit, ""},
      {GraphBit(GraphKind::Response) | GraphBit(GraphKind::Impedance), "Response / impedance"},
      {GraphBit(GraphKind::ThroatImpedance) | GraphBit(GraphKind::Excursion) |
           GraphBit(GraphKind::GroupDelay),
       "Excursion / delay / throat impedance"},
      {GraphBit(GraphKind::ConePipe) | kLoadedBitmapBit, "Cone-pipe"},
      {GraphBit(GraphKind::ThroatImpedance), "Throat impedance"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(GraphCaptionFor(c.set), c.caption);
  }
}

TEST(Captions, TitleDefaultsOnceAndCaptionIsRebuilt) {
  PrintSettings s;
  BuildPrintCaptions(s, GraphBit(GraphKind::Response));
  EXPECT_EQ(s.title, "Transmission line");
  EXPECT_EQ(s.graphCaption1, "Response");

  s.title = "My line";
  s.graphCaption1 = "typed";
  // The second call keeps the typed title but replaces the typed caption. A loaded bitmap alone
  // has no graph names, so the caption ends up empty rather than keeping its old text.
  BuildPrintCaptions(s, kLoadedBitmapBit);
  EXPECT_EQ(s.title, "My line");
  EXPECT_EQ(s.graphCaption1, "");
}

TEST(Captions, OpeningSetsHeadingAndShownPathDifference) {
  PrintSettings s;
  SetOpeningValues(s, true, 0.5, true);
  EXPECT_EQ(s.dataHeading, "Speaker/Pipe Data");
  EXPECT_EQ(s.shownPathDiff, 0.5);
  SetOpeningValues(s, false, 0.5, false);
  EXPECT_EQ(s.dataHeading, "Reference Data - not used for graph");
  // The exact comparison works because multiplying by 0.5 loses no bits; the factor is feet per
  // metre, 1 / 0.3048.
  EXPECT_EQ(s.shownPathDiff, 0.5 * 3.2808398950131234);
}

TEST(KindLines, EachKindKeepsItsOwnLines) {
  PrintSettings s;
  EXPECT_EQ(KindLines(s)[3], "");
  s.PrintoutKind = PipeSections;
  // The sections kind has a default fourth line before anything has been stored.
  EXPECT_EQ(KindLines(s)[3], "Pipe Sections");

  const std::array<std::string, 4> kinds[] = {
      {"T0", "a0", "b0", "n0"}, {"T1", "a1", "b1", "h1"}, {"T2", "a2", "b2", "h2"}};
  for (int k = 0; k < 3; ++k) {
    // StoreKindLines files the lines under the settings' current kind, so the kind must be set
    // before each call.
    s.PrintoutKind = k;
    StoreKindLines(s, kinds[k]);
  }
  // The title is shared; the other lines belong to their kind (kinds 0 and 1 share 2 and 3).
  s.PrintoutKind = GraphOnly;
  // The title comes from the last store, T2. The captions are a1 and b1 because storing kind 1
  // overwrote the pair it shares with kind 0, but the note n0 is untouched since kind 1 keeps its
  // fourth line elsewhere.
  EXPECT_EQ(KindLines(s), (std::array<std::string, 4>{"T2", "a1", "b1", "n0"}));
  s.PrintoutKind = GraphAndData;
  EXPECT_EQ(KindLines(s), (std::array<std::string, 4>{"T2", "a1", "b1", "h1"}));
  s.PrintoutKind = PipeSections;
  EXPECT_EQ(KindLines(s), (std::array<std::string, 4>{"T2", "a2", "b2", "h2"}));
}

}  // namespace
}  // namespace ducton
