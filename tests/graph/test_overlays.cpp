/*
 * Checks measured curves laid over the computed graphs, from reading their text to the pixels and
 * the cursor readout. Measurement text becomes an Overlay, its magnitudes are mapped to rows on
 * the scale of the matching graph, and it is drawn as dashes in the colour of its place in the
 * list. Tests compare whole canvases: one with the computed curve, one with the overlays added,
 * and one with overlays on bare axes. The computed curve has precedence wherever both fall on a
 * pixel. Dash counts are checked as well, so that a picture without overlays cannot pass.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/frequency_grid.h"
#include "files/response_export.h"
#include "graph/app_state.h"
#include "graph/cursor_readout.h"
#include "graph/draw_graphs.h"
#include "graph/graph_commands.h"
#include "graph/main_state.h"
#include "graph/tracing.h"
#include "tests/graph/canvas_probe.h"

namespace ducton {
namespace {

// A design swept, on a canvas of its own.
struct Solved {
  // Each instance owns its design, results, canvas and graph state, so several can be drawn side
  // by side and compared pixel by pixel.
  Design design = StartupDesign();
  SimSettings settings;
  std::unique_ptr<SweepResults> results = std::make_unique<SweepResults>();
  GraphCanvas canvas;
  GraphState graph;
  double re = kDefaultDcResistance;

  Solved(std::int32_t hz, double hemispheres) {
    // The start frequency and the hemispheres must be set before the sweep, which computes the
    // results from them. A failed sweep is reported with EXPECT because the ASSERT macros cannot
    // return from a constructor.
    settings.HzStart = hz;
    design.PipeData[HemispheresSlot] = hemispheres;
    EXPECT_TRUE(Recompute(design, settings, *results).ok);
    DrawStartupPicture(canvas);
  }
  // Built anew for each drawing, so a test may change re or the overlays between calls. The graph
  // state is referred to and not copied: a Wipe through the context empties this object's own
  // overlay list.
  GraphContext Context() { return {design, settings, *results, canvas, graph, {}, re}; }
  void Show(GraphKind kind) {
    GraphContext g = Context();
    ShowGraph(g, kind);
  }
  // Axes and the overlays of one graph, nothing else.
  void OverlaysAlone(GraphKind kind) {
    DrawFrequencyAxes(canvas, settings.HzStart);
    GraphContext g = Context();
    DrawOverlays(g, kind);
  }
};

Overlay Make(const std::string& name, MeasurementKind kind, const std::string& text,
             double shiftDb = 0.0) {
  // The text goes through the same reader as a file's contents would, so a typing error in a
  // test's data is reported with the reader's message.
  const MeasurementRead read = ReadMeasurementText(text, kind);
  EXPECT_TRUE(read.ok) << read.message;
  return Overlay{name, read.measurement, shiftDb};
}

// A measurement of one magnitude from `lo` to `hi` Hz.
Overlay Flat(MeasurementKind kind, double magnitude, double lo = 25.0, double hi = 400.0,
             double shiftDb = 0.0) {
  // Two points of equal magnitude give a level line between them. The default range of 25 to 400
  // Hz begins above the 20 Hz start used by the tests that check exact rows and dashes, so the
  // curve has an end inside the plot on the left.
  const std::string m = std::to_string(magnitude);
  return Make(kind == MeasurementKind::Impedance ? "flat.zma" : "flat.frd", kind,
              std::to_string(lo) + " " + m + "\n" + std::to_string(hi) + " " + m + "\n", shiftDb);
}

bool IsOverlayColour(Rgb c) {
  for (int i = 0; i < kMaxOverlays; ++i)
    if (c == OverlayColor(i)) return true;
  return false;
}

// Ties together what the exporter writes, how the reader must take that text, and which graph the
// result belongs on. The three have to agree within a row.
struct Export {
  ExportKind kind;
  MeasurementKind read;
  GraphKind graph;
};
constexpr Export kExports[] = {
    {ExportKind::Impedance, MeasurementKind::Impedance, GraphKind::Impedance},
    {ExportKind::Response, MeasurementKind::Response, GraphKind::Response}};

TEST(Overlays, ACurveDuctonExportedComesBackOntoItsOwnPixels) {
  for (std::int32_t hz : {10, 20, 100}) {
    for (double hemispheres : {1.0, 2.0}) {
      for (const Export& e : kExports) {
        const std::string what = std::to_string(hz) + " Hz, " + std::to_string(hemispheres) +
                                 (e.graph == GraphKind::Impedance ? " zma" : " frd");
        Solved plain(hz, hemispheres), overlaid(hz, hemispheres), alone(hz, hemispheres);
        // Impedance is drawn relative to this resistance, so it must equal the 6.4 handed to the
        // exporter below; otherwise the rows would shift.
        for (Solved* s : {&plain, &overlaid, &alone}) s->re = 6.4;
        const ExportText text =
            ExportFileText(e.kind, plain.design, plain.settings, *plain.results, {}, 6.4);
        ASSERT_TRUE(text.ok) << what;
        const Overlay back = Make("export", e.read, text.text);
        const GraphSeries series =
            e.graph == GraphKind::Impedance
                ? ImpedanceSeries(*plain.results)
                : ResponseSeries(plain.design, plain.settings, *plain.results);
        const std::vector<int> rows = OverlayRows(back, plain.design, plain.settings, plain.re);
        // Rows are compared before any drawing, which separates an error in the level mapping from
        // one in the dashes. Both arrays count sweep points from 1.
        for (int k = 1; k <= 135; ++k) ASSERT_EQ(rows[k], series.row[k]) << what << " k " << k;

        plain.Show(e.graph);
        overlaid.graph.overlays = {back};
        overlaid.Show(e.graph);
        alone.graph.overlays = {back};
        alone.OverlaysAlone(e.graph);
        int dashes = 0;
        const Rgb curve = CurveColor(e.graph);
        for (int y = 0; y < kCanvasHeight; ++y) {
          for (int x = 0; x < kCanvasWidth; ++x) {
            // The pictures must be identical: each dash lands on the computed curve, and the
            // curve's colour wins there.
            ASSERT_EQ(overlaid.canvas.Pixel(x, y), plain.canvas.Pixel(x, y)) << what;
            // The overlaid canvas cannot show where the dashes went, so their places are taken
            // from the canvas without a curve.
            if (alone.canvas.Pixel(x, y) != OverlayColor(0)) continue;
            ++dashes;
            ASSERT_EQ(plain.canvas.Pixel(x, y), curve) << what << " at " << x << "," << y;
          }
        }
        // The curve spans 468 columns, from 48 up to 516, and five eighths of that is about 292
        // pixels. The limit also stops the loop from passing when nothing was drawn.
        EXPECT_GT(dashes, 250) << what;  // five of every eight pixels of a curve of 135 points
      }
    }
  }
}

TEST(Overlays, AnOverlayOnlyAddsItsOwnPixels) {
  for (const Export& e : kExports) {
    Solved plain(20, 1.0), overlaid(20, 1.0);
    plain.Show(e.graph);
    // Level with the curve in places and apart from it elsewhere.
    const Overlay wavy =
        Make("wavy", e.read,
             e.read == MeasurementKind::Impedance ? "20 8\n30 60\n45 12\n90 40\n200 9\n1000 30\n"
                                                  : "20 70\n40 95\n60 80\n200 99\n1000 88\n");
    // Two overlays at once, so pixels of either list colour may appear.
    overlaid.graph.overlays = {wavy, Flat(e.read, e.read == MeasurementKind::Impedance ? 30 : 85)};
    overlaid.Show(e.graph);
    const Rgb curve = CurveColor(e.graph);
    int added = 0;
    for (int y = 0; y < kCanvasHeight; ++y) {
      for (int x = 0; x < kCanvasWidth; ++x) {
        const Rgb before = plain.canvas.Pixel(x, y), after = overlaid.canvas.Pixel(x, y);
        // A pixel of the computed curve must survive. Any other pixel may change, but only to an
        // overlay colour.
        if (before == curve) {
          ASSERT_EQ(after, curve) << x << "," << y;
        }
        if (after == before) continue;
        ASSERT_TRUE(IsOverlayColour(after)) << x << "," << y;
        ++added;
      }
    }
    EXPECT_GT(added, 200);
    // The command's own state is the curve's alone.
    EXPECT_EQ(overlaid.graph.GraphSet, GraphBit(e.graph));
    EXPECT_EQ(overlaid.graph.TraceY, plain.graph.TraceY);
    // Drawing overlays needs a different colour and dashes, so the pen has to be put back for
    // whatever draws next with it.
    EXPECT_EQ(overlaid.canvas.PenColor(), curve);
    EXPECT_EQ(overlaid.canvas.Style(), PenStyle::Solid);
  }
}

TEST(Overlays, PixelsSitOnTheRowTheGraphsScaleGivesInDashes) {
  const auto R = MeasurementKind::Response, Z = MeasurementKind::Impedance;
  struct Case {
    MeasurementKind kind;
    double magnitude, shiftDb, re, hemispheres;
    int row;  // 0: on or beyond a frame edge, so nothing is drawn
  };
  // A decibel is 5.6 rows. On the response graph 100 dB is at row 68, so 60 dB lies 40 x 5.6 = 224
  // rows lower, at 292. The shift is added first: 100 - 10 lands on the row of 90. On the
  // impedance graph R(e) itself is the bottom edge, row 348; 80 ohms over 8 is a ratio of 10, or
  // 20 dB, giving 348 - 112 = 236, the same as 64 over 6.4. 120 dB would lie above the frame, and
  // 8 over 8 falls on its edge, so both draw nothing.
  const Case cases[] = {
      {R, 90, 0, 8, 1, 124},  // the "90" label's row
      {R, 100, -10, 8, 1, 124}, {R, 60, 0, 8, 1, 292},   {R, 90, 0, 8, 2, 124},
      {R, 80, 3.5, 8, 1, 161},  // 83.5 dB: 16.5 dB below the "100" at row 68, base rounded
      {Z, 16, 0, 8, 1, 314},    // twice R(e): 6.02 dB up
      {Z, 80, 0, 8, 1, 236},    {Z, 64, 0, 6.4, 1, 236}, {Z, 32, 0, 8, 2, 281},
      {R, 120, 0, 8, 1, 0},     {Z, 8, 0, 8, 1, 0},
  };
  for (const Case& c : cases) {
    Solved s(20, c.hemispheres);
    s.re = c.re;
    s.graph.overlays = {Flat(c.kind, c.magnitude, 25.0, 400.0, c.shiftDb)};
    const GraphKind graph = c.kind == Z ? GraphKind::Impedance : GraphKind::Response;
    s.OverlaysAlone(graph);
    const std::string what = std::to_string(c.magnitude) + (c.kind == Z ? " ohms" : " dB");
    // Narrows the 135 sweep points to those inside the measured 25 to 400 Hz. The curve is not
    // extended to the range's exact ends.
    int first = 1, last = 135;
    while (SweepHz(20, first) < 25.0) ++first;
    while (SweepHz(20, last) > 400.0) --last;
    for (int y = 0; y < kCanvasHeight; ++y) {
      const std::vector<int> cols = probe::ColumnsIn(s.canvas, y, OverlayColor(0));
      if (c.row == 0 || y != c.row) {
        ASSERT_TRUE(cols.empty()) << what << " row " << y;
        continue;
      }
      std::vector<int> dashed;
      // The dash pattern starts at the first drawn point, not at the frame, and the last point's
      // own column stays unpainted.
      for (int x = PlotX(first); x < PlotX(last); ++x)
        if ((x - PlotX(first)) % kDashPeriod < kDashOn) dashed.push_back(x);
      EXPECT_EQ(cols, dashed) << what;
    }
  }
}

TEST(Overlays, EachCommandDrawsItsGraphsOverlaysUntilWipe) {
  Solved s(20, 1.0);
  s.graph.overlays = {Flat(MeasurementKind::Response, 90), Flat(MeasurementKind::Impedance, 16)};
  // Colours follow the position in the list and not the kind of measurement.
  const Rgb frd = OverlayColor(0), zma = OverlayColor(1);
  s.Show(GraphKind::Excursion);
  s.Show(GraphKind::ConePipe);
  EXPECT_EQ(probe::CountAll(s.canvas, frd) + probe::CountAll(s.canvas, zma), 0);
  s.Show(GraphKind::Response);
  EXPECT_GT(probe::CountAll(s.canvas, frd), 0);
  EXPECT_EQ(probe::CountAll(s.canvas, zma), 0);
  s.Show(GraphKind::Impedance);
  EXPECT_GT(probe::CountAll(s.canvas, zma), 0);

  GraphContext g = s.Context();
  Wipe(g);
  EXPECT_TRUE(s.graph.overlays.empty());
  s.Show(GraphKind::Response);
  // Also shows that Wipe removed the pixels painted earlier, since the response overlay had been
  // drawn on this same canvas.
  EXPECT_EQ(probe::CountAll(s.canvas, frd), 0);

  std::vector<Overlay> list;
  for (int i = 0; i < kMaxOverlays; ++i)
    EXPECT_TRUE(AddOverlay(list, Flat(MeasurementKind::Response, 80 + i)));
  // The list is full, so the fifth overlay is refused and the four already there stay.
  EXPECT_FALSE(AddOverlay(list, Flat(MeasurementKind::Response, 99)));
  EXPECT_EQ(list.size(), 4u);
}

TEST(Overlays, LoadTakesTheKindFromTheNameAndPassesTheReadersReason) {
  const std::string folder = ::testing::TempDir();
  for (const auto& [name, text] :
       {std::pair{"m.FRD", "20 80 0\n40 85 1\n"}, std::pair{"m.zma", "20 7\n40 30\n"},
        std::pair{"bad.frd", "* x\n20 80\n40 eighty\n"}, std::pair{"m.txt", "20 80\n"}}) {
    const std::string path = folder + "/" + name;
    // Binary mode keeps the line ends as written on any platform.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs(text, f);
    std::fclose(f);
  }
  const OverlayLoad frd = LoadOverlay(folder + "/m.FRD");
  ASSERT_TRUE(frd.ok) << frd.message;
  EXPECT_EQ(frd.overlay.name, "m.FRD");
  EXPECT_EQ(frd.overlay.Graph(), GraphKind::Response);
  EXPECT_EQ(LoadOverlay(folder + "/m.zma").overlay.Graph(), GraphKind::Impedance);
  // The comment line at the top counts, so the number matches what an editor shows.
  EXPECT_EQ(LoadOverlay(folder + "/bad.frd").message, "line 3: 'eighty' is not a number");
  EXPECT_EQ(LoadOverlay(folder + "/m.txt").message,
            "name a .frd (response) or .zma (impedance) file");
  EXPECT_EQ(LoadOverlay(folder + "/none.zma").message,
            "cannot read the file: No such file or directory");
}

std::string Fixed(double v, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

TEST(Overlays, TheReadoutListsEachOverlayOnceByItsFileName) {
  AppState s;
  SetStartState(s);
  ASSERT_TRUE(RecomputeState(s).ok);
  s.importedDcResistance = 6.4;
  // 80 dB at 20 Hz to 100 dB at 80 Hz: 10 dB per octave in ln f.
  s.graph.overlays = {Make("near.frd", MeasurementKind::Response, "20 80\n80 100\n", 3.0),
                      Make("imp.zma", MeasurementKind::Impedance, "20 12.8\n200 12.8\n")};
  ShownCurves shown;
  // The order of drawing numbers the curves: the second response becomes "Response 2", but its
  // overlay is not listed again.
  for (GraphKind kind : {GraphKind::Response, GraphKind::Impedance, GraphKind::Response})
    shown.Drawn(kind, s);
  const int k = 30;
  const double hz = SweepHz(20, k);
  const std::vector<std::string> lines = CursorReadout(shown, s, PlotX(k), 100);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[1].rfind("Response 1 ", 0), 0u);
  EXPECT_EQ(lines[2],
            "near.frd " + Fixed(83.0 + 10.0 * std::log2(hz / 20.0), 1) + " dB, shifted +3.0 dB");
  EXPECT_EQ(lines[3].rfind("Impedance 1 ", 0), 0u);
  // 12.8 ohms over the imported 6.4 is 2.00; the start-up resistance is not used here.
  EXPECT_EQ(lines[4], "imp.zma 2.00 x R(e), 12.80 ohms");
  EXPECT_EQ(lines[5].rfind("Response 2 ", 0), 0u);  // the overlay under it is listed above

  // Past the measured range the overlays say nothing.
  EXPECT_EQ(CursorReadout(shown, s, PlotX(120), 100).size(), 4u);
  // Unshifted, no shift is named.
  s.graph.overlays[0].shiftDb = 0.0;
  // A fresh record holds a single curve, which puts the overlay's line at index 2 again.
  ShownCurves again;
  again.Drawn(GraphKind::Response, s);
  EXPECT_EQ(CursorReadout(again, s, PlotX(k), 100)[2],
            "near.frd " + Fixed(80.0 + 10.0 * std::log2(hz / 20.0), 1) + " dB");
  // A shift that rounds to zero loses its minus sign, and the tie 2.25 rounds away from zero.
  EXPECT_EQ(ShiftText(-0.04), "0.0 dB");
  EXPECT_EQ(ShiftText(-2.25), "-2.3 dB");
}

}  // namespace
}  // namespace ducton
