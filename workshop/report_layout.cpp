/*
 * Lays the design report out as data: A4 pages of placed texts and empty picture boxes, with
 * nothing painted here. BuildReportLayout sets the order of the pages and passes one PageWriter
 * through the Add functions; its y is their shared cursor, in points down from the page's top, and
 * Room decides where a page breaks. A box does not move that cursor, so its caller must. When the
 * folded layout failed, its problem text takes the place of the side view and the cut list.
 */
#include "workshop/report_layout.h"

#include <algorithm>
#include <cstdio>

#include "engine/drivers.h"
#include "engine/end_port.h"
#include "entry/figure_texts.h"
#include "entry/kind_names.h"
#include "entry/numbers.h"
#include "entry/pipe_variables.h"
#include "entry/sections.h"
#include "entry/slot_table.h"
#include "files/print_layout.h"
#include "workshop/cut_list.h"
#include "workshop/layout_checks.h"
#include "workshop/length_text.h"
#include "workshop/side_view.h"

namespace ducton {
namespace {

constexpr double kMargin = 50.0;
constexpr double kContentWidth = kReportWidthPt - 2 * kMargin;
constexpr double kGraphWidth = 420.0;  // two graphs and their headings fill a page
constexpr double kGraphHeight = kGraphWidth * 390.0 / 528.0;
constexpr double kGraphX = (kReportWidthPt - kGraphWidth) / 2;
constexpr double kMinViewHeight = 300.0, kMaxViewHeight = 520.0;

// Writes down the page, a new page when the text would pass the bottom margin.
struct PageWriter {
  ReportLayout& report;
  double y = kMargin;
  // NewPage must have run once before this, since back() on an empty list is undefined;
  // BuildReportLayout calls it first.
  ReportPage& Page() { return report.pages.back(); }
  void NewPage() {
    report.pages.emplace_back();
    y = kMargin;
  }
  // The lowest usable y is 841.89 - 50 = 791.89. Nothing is split: an item taller than a whole
  // page would still run past the margin.
  void Room(double height) {
    if (y + height > kReportHeightPt - kMargin) NewPage();
  }
  void Line(const std::string& text, ReportFont font, double x = kMargin) {
    Room(ReportLineStep(font));
    Page().texts.push_back({x, y, text, font});
    y += ReportLineStep(font);
  }
  void Heading(const std::string& text) {
    y += 6;
    Line(text, ReportFont::Heading);
  }
  // Leaves y at the top of the box so that a caller can write beside it; unless the height is
  // added afterwards, the next line runs over the picture.
  void Box(ReportPicture picture, double x, double w, double h) {
    Room(h);
    Page().boxes.push_back({picture, x, y, w, h});
  }
};

// To `width` characters of the monospaced table font: a UTF-8 character ("\u2013") is one.
std::string Padded(std::string text, std::size_t width) {
  // Continuation bytes look like 10xxxxxx and are not counted: an en dash is the three bytes E2 80
  // 93 and counts once. Text already wider than the column comes back whole and pushes what
  // follows to the right.
  const std::size_t shown =
      static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
      }));
  if (shown < width) text += std::string(width - shown, ' ');
  return text;
}

std::string Column(const DataTableRow& r) {
  if (r.blank) return "";
  return Padded(r.label, 26) + (r.atName ? " " + r.value : r.value);
}

void InsertAfter(std::vector<DataTableRow>& rows, const std::string& label,
                 std::initializer_list<DataTableRow> added) {
  auto at = std::find_if(rows.begin(), rows.end(),
                         [&](const DataTableRow& r) { return !r.blank && r.label == label; });
  // The rows go in after the first match. Without a match they go to the end, where at + 1 would
  // step outside the vector.
  rows.insert(at == rows.end() ? at : at + 1, added);
}

std::string OwnLabel(PipeVariable v, bool metric) { return RowOf(v).ownEntry->print.In(metric); }

// The printout's table, and beyond it what that table has no rows for: several drivers after
// the one driver's values, an end port after the exit.
DataTableRows ReportDataRows(const ReportContents& c) {
  PrintSettings s;
  s.metricLabels = c.units.MetricUnits;
  s.shownPathDiff = ShownPathDiff(c.settings.PathDiff, c.units.MetricUnits);
  DataTableRows rows = BuildDataTableRows(s, c.design, c.units);
  const bool m = s.metricLabels;
  const Design& d = c.design;
  if (DriverCount(d) > 1) {
    // The count is right-aligned in nine characters, so a 2 gets eight spaces before it.
    const std::string count = std::to_string(DriverCount(d));
    InsertAfter(
        rows.left, DriverSlotEntry(VasSlot).print.In(m),
        {{OwnLabel(PipeVariable::DriverCount, m), std::string(9 - count.size(), ' ') + count},
         {OwnLabel(PipeVariable::Wiring, m) + " -", WiringName(DriversInSeries(d)), true}});
  }
  if (HasPort(d)) {
    auto row = [&](int slot) {
      const SlotEntry& e = PipeSlotEntry(slot);
      return DataTableRow{e.print.In(m), TableNumber(d.PipeData[slot], SlotFactor(e, c.units))};
    };
    InsertAfter(rows.right, PipeSlotEntry(ExitSlot).print.In(m),
                {row(PortAreaSlot), row(PortLengthSlot)});
  }
  return rows;
}

void AddDataTables(PageWriter& w, const ReportContents& c) {
  const DataTableRows rows = ReportDataRows(c);
  const DriverTexts& t = c.design.texts;
  w.Heading("Driver and pipe");
  w.Line(t.manufacturer + " " + t.model + " - " + t.description, ReportFont::Body);
  // The shorter column is filled up with empty texts. At 0.602 x 7.5 = 4.5 points a character, the
  // 495 points between the margins hold 109 characters; the right column begins after 46.
  const std::size_t count = std::max(rows.left.size(), rows.right.size());
  for (std::size_t i = 0; i < count; ++i) {
    const std::string left = i < rows.left.size() ? Column(rows.left[i]) : "";
    const std::string right = i < rows.right.size() ? Column(rows.right[i]) : "";
    w.Line(Padded(left, 46) + right, ReportFont::Table);
  }
}

void AddFigures(PageWriter& w, const ReportContents& c) {
  w.Heading("Figures");
  const std::vector<FigureRow> rows = FigureRows(c.figures, c.design, c.units, c.band);
  const std::vector<std::string> bands = FigureBands(c.band);
  // Rows and bands are matched by index, so FigureBands must give an entry for each of FigureRows'
  // rows, in the same order.
  for (std::size_t i = 0; i < rows.size(); ++i)
    w.Line(Padded(rows[i].first, 26) + Padded(rows[i].second, 36) + bands[i], ReportFont::Table);
}

std::string Percent(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%+.2f %%", v);
  return buf;
}

std::vector<std::string> CheckLines(const ReportContents& c) {
  const FoldLayout& f = c.layout;
  const Units& u = c.units;
  const VolumeCheck v = CheckVolumes(f, c.design);
  std::vector<std::string> lines{
      "Outside height " + LengthText(f.OuterHeight(), u),
      "Outside depth " + LengthText(f.OuterDepth(), u),
      "Outside width " + LengthText(f.OuterWidth(), u),
      "Inside width " + LengthText(f.innerWidth, u) + ", panels " + LengthText(f.panelMm, u) +
          ", " + std::to_string(f.runs) + (f.runs == 1 ? " run" : " runs"),
      "Gross volume: " + VolumeText(v.grossL, u),
      "Drawn line: " + VolumeText(v.internalL, u),
      "Model's total volume: " + VolumeText(v.modelL, u),
      "Difference: " + Percent(v.differencePercent),
      "Centre line: " + LengthText(v.centreLineMm, u) + " (pipe " + LengthText(v.pipeMm, u) + ")"};
  // Index 8 is the centre line's entry, so the port volumes land just before it. A line added
  // higher up in the list needs this number raised.
  auto at = lines.begin() + 8;  // after the difference, which the port takes from
  for (const PortVolume& p : PortVolumes(v, u))
    at = lines.insert(at, p.label + ": " + p.volume) + 1;
  return lines;
}

// The side view as large as the page leaves above the cut list's rows: a tall cabinet with the
// volume check beside it, a wide one across the page with the check below.
void AddSideView(PageWriter& w, const ReportContents& c, std::size_t boards) {
  const std::vector<std::string> checks = CheckLines(c);
  // Height kept free for the cut list: its heading, and a table line for each board and for the
  // two header rows. Ten boards need 6 + 14.85 + 12 x 10.125 = 142.35 points.
  const double table = 6 + ReportLineStep(ReportFont::Heading) +
                       static_cast<double>(boards + 2) * ReportLineStep(ReportFont::Table);
  const double room = kReportHeightPt - kMargin - w.y - table - 12;
  const double checkHeight = static_cast<double>(checks.size()) * ReportLineStep(ReportFont::Body);
  const Drawing view = SideView(c.layout, c.units);
  const double aspect = (view.maxX - view.minX) / (view.maxY - view.minY);
  const double besideWidth = kContentWidth * 0.45;
  // Many boards can push room under 300 or even below zero; the view still gets 300 points, and
  // the cut list then runs on to the next page through Room.
  const double besideHeight = std::clamp(room, kMinViewHeight, kMaxViewHeight);
  const double belowHeight =
      std::min({room - checkHeight - 12, kMaxViewHeight, kContentWidth / aspect});
  // Compares the heights the view can reach at its own proportions. With ten boards and nine check
  // lines room is 566.7, which leaves 445.3 below the view. A view of aspect 2 reaches 247.6
  // across the page against 111.4 beside the text, so it goes across; one of 0.4 reaches 520
  // beside the text and stays there.
  if (belowHeight > std::min(besideWidth / aspect, besideHeight)) {
    w.Box(ReportPicture::SideView, kMargin, kContentWidth, belowHeight);
    w.y += belowHeight + 12;
    for (const std::string& line : checks) w.Line(line, ReportFont::Body);
    return;
  }
  w.Box(ReportPicture::SideView, kMargin, besideWidth, besideHeight);
  const double after = w.y + besideHeight;
  for (const std::string& line : checks) w.Line(line, ReportFont::Body, kMargin + besideWidth + 12);
  // The cursor goes to whichever ends lower, text or picture, so that the cut list overlaps
  // neither.
  w.y = std::max(w.y, after);
}

void AddBuildSheet(PageWriter& w, const ReportContents& c) {
  w.NewPage();
  w.Heading("Build sheet: side view");
  const std::vector<CutRow> boards = CutList(c.layout);
  AddSideView(w, c, boards.size());
  w.Heading("Cut list");
  // Column widths in characters, 71 in all. row looks them up by field, so CutRowTexts must not
  // return more than six texts.
  const std::vector<std::size_t> widths{24, 6, 10, 10, 11, 10};
  auto row = [&](const std::vector<std::string>& fields) {
    std::string text;
    for (std::size_t i = 0; i < fields.size(); ++i) text += Padded(fields[i], widths[i]);
    w.Line(text, ReportFont::Table);
  };
  const std::string unit = LengthUnitName(c.units);
  row({"Board", "Count", "Length", "Width", "Thickness", "Edge angle"});
  row({"", "", unit, unit, unit, "degrees"});
  for (const CutRow& r : boards) row(CutRowTexts(r, c.units));
}

}  // namespace

double ReportFontSize(ReportFont font) {
  switch (font) {
    case ReportFont::Title:
      return 16.0;
    case ReportFont::Heading:
      return 11.0;
    case ReportFont::Table:
      return 7.5;
    default:
      return 9.0;
  }
}

double ReportLineStep(ReportFont font) { return ReportFontSize(font) * 1.35; }

Drawing ProfileChart(const Design& d, const Units& u, double w, double h) {
  Drawing chart;
  chart.maxX = w;
  chart.maxY = h;
  const double left = 40, bottom = 22, plotW = w - left - 10, plotH = h - bottom - 8;
  double maxArea = 0.0;
  for (int i = 1; i <= kElements; ++i) maxArea = std::max(maxArea, ElementArea(d, i));
  // The last element's distance is the full scale, so the line stays inside the plot as long as
  // the distances do not fall along the pipe.
  const double maxDistance = ElementDistance(d, kElements);
  chart.shapes.push_back(
      {Ink::Dimension, {{left, bottom + plotH}, {left, bottom}, {left + plotW, bottom}}});
  Shape line{Ink::CentreLine, {}, false};
  for (int i = 1; i <= kElements; ++i) {
    // A share of the maximum is the same in any unit, so only the labels are converted. The test
    // avoids dividing by a maximum of zero and puts the points on the axis instead.
    const double x = maxDistance > 0 ? ElementDistance(d, i) / maxDistance : 0.0;
    const double y = maxArea > 0 ? ElementArea(d, i) / maxArea : 0.0;
    line.points.push_back({left + x * plotW, bottom + y * plotH});
  }
  chart.shapes.push_back(line);
  const double size = 8;
  const auto& f = u.UnitFactors;
  chart.labels.push_back({{left - 4, bottom + plotH - size},
                          ShowNumber(maxArea, f[AreaUnit], 0, 1),
                          size,
                          Anchor::End});
  chart.labels.push_back({{left - 4, bottom}, "0", size, Anchor::End});
  chart.labels.push_back({{left, bottom - size - 4}, "0", size, Anchor::Middle});
  chart.labels.push_back({{left + plotW, bottom - size - 4},
                          ShowNumber(maxDistance, f[DistanceUnit], 0, 1),
                          size,
                          Anchor::End});
  chart.labels.push_back({{left + plotW / 2, bottom - size - 4},
                          std::string("distance from the throat - ") +
                              UnitName(u.MetricUnits, DistanceUnit) + ";  area - " +
                              UnitName(u.MetricUnits, AreaUnit),
                          size,
                          Anchor::Middle});
  return chart;
}

ReportLayout BuildReportLayout(const ReportContents& c) {
  ReportLayout report;
  PageWriter w{report};
  w.NewPage();
  w.Line("Design report: " + c.name, ReportFont::Title);
  AddDataTables(w, c);
  w.Heading(std::string("Pipe profile (") + TaperKindName(c.design.TaperKind).print + " taper)");
  const double profileHeight = 150;
  w.Box(ReportPicture::Profile, kMargin, kContentWidth, profileHeight);
  report.profile = ProfileChart(c.design, c.units, kContentWidth, profileHeight);
  w.y += profileHeight;
  AddFigures(w, c);
  w.NewPage();
  w.Heading("Response");
  w.Box(ReportPicture::Response, kGraphX, kGraphWidth, kGraphHeight);
  w.y += kGraphHeight;
  w.Heading("Impedance");
  w.Box(ReportPicture::Impedance, kGraphX, kGraphWidth, kGraphHeight);
  w.y += kGraphHeight;
  // A failed layout gets no page of its own: the heading and the problem need 33 points, and
  // almost 80 are left under the graphs.
  if (c.layout.ok()) {
    AddBuildSheet(w, c);
  } else {
    w.Heading("Build sheet");
    w.Line(c.layout.problem, ReportFont::Body);
  }
  return report;
}

}  // namespace ducton
