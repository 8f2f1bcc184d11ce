// ducton-batch with measurements: overlays on its pictures and the driver fitted from an
// impedance, checked against the same code run here.

#include <QImage>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/frequency_grid.h"
#include "engine/sweep.h"
#include "entry/completion.h"
#include "files/job_file.h"
#include "files/safe_save.h"
#include "graph/draw_graphs.h"
#include "graph/graph_commands.h"
#include "graph/overlays.h"
#include "measure/fitted_driver.h"
#include "tests/measure/synthetic_impedance.h"
#include "tests/tools/batch_run.h"
#include "tests/tools/same_pixels.h"

namespace ducton {
namespace {

// What the graph commands draw here: the design swept, the start-up picture, the overlays.
struct Drawing {
  Design design;
  SimSettings settings;
  // The graph commands draw from these results, so the constructor fills them before a context can
  // be made.
  std::unique_ptr<SweepResults> results = std::make_unique<SweepResults>();
  GraphCanvas canvas;
  GraphState graph;
  // The resistance that scales an impedance overlay. It is kept apart from the design because --re
  // can differ from the design's own driver.
  double re;

  Drawing(const Design& d, std::vector<Overlay> overlays, double dcResistance)
      : design(d), re(dcResistance) {
    // EXPECT and not ASSERT: gtest's fatal assertions return from the function, which a
    // constructor does not allow.
    EXPECT_TRUE(Recompute(design, settings, *results).ok);
    DrawStartupPicture(canvas);
    graph.overlays = std::move(overlays);
  }
  // Commands given this context draw into this object's canvas, so the Drawing must outlive it.
  // Change the overlays before drawing, as the shift test does.
  GraphContext Context() { return {design, settings, *results, canvas, graph, {}, re}; }
};

// Puts three measurements of one driver into the test's folder: as it is, with 12 g added, and in
// a 20 litre box. The tests pass these same numbers as --added-mass and --box-volume; change one
// side and the expected V(as) no longer belongs to the file.
class BatchMeasure : public BatchRun {
 protected:
  void SetUp() override {
    // The base goes first: File() needs the folder it makes.
    BatchRun::SetUp();
    const Driver& d = kDrivers[3];
    SafeSave(File("free.zma"), ZmaText(Measure(d, {}, true, 1)));
    SafeSave(File("heavy.zma"), ZmaText(Measure(d, {12.0, 0.0}, true, 2)));
    SafeSave(File("boxed.zma"), ZmaText(Measure(d, {0.0, 20.0}, true, 3)));
  }
  // Fits what is read back from the file, not the data it was written from, so the test and the
  // tool start from the same numbers even where the text rounds them.
  ImpedanceFit Fit(const std::string& name, FitRange range = {}) {
    return FitImpedance(ReadMeasurementFile(File(name), MeasurementKind::Impedance).measurement,
                        range);
  }
};

TEST_F(BatchMeasure, TheFitIsPrintedAsCsvAndTheSavedJobHoldsItsDriver) {
  Design job = StartupDesign();
  // The piston area enters the V(as) calculation, and the tool can learn this diameter only from
  // in.dcn. The facts below must therefore use the area of this job.
  job.DriverData[DiameterSlot] = 170.0;
  SafeSave(File("in.dcn"), WriteJobText(job, {}));
  struct Case {
    std::vector<std::string> args;
    VasFact fact;
    FitRange range;
  };
  const double area = PistonArea(job);
  // The first case has no second fact, so V(as) and the mass stay empty. The others give one fact
  // each, by added mass, by closed box and as a known V(as). The fit range of the box case applies
  // to both files, which is why it stands in the second fit as well as in the case's own range.
  const std::vector<Case> cases = {
      {{}, {}, {}},
      {{"--added-mass", "12", "--fit-zma2", "@heavy.zma"},
       {VasMethod::AddedMass, area, 12.0, 0.0, Fit("heavy.zma")},
       {}},
      {{"--box-volume", "20", "--fit-zma2", "@boxed.zma", "--fit-range", "15:3000"},
       {VasMethod::ClosedBox, area, 0.0, 20.0, Fit("boxed.zma", {15, 3000})},
       {15, 3000}},
      {{"--vas", "35.5"}, {VasMethod::KnownVas, area, 0.0, 35.5}, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--job",          File("in.dcn"), "--fit-zma",
                                     File("free.zma"), "--save-job",   File("out.dcn")};
    // A leading @ marks a file in the test's folder: @heavy.zma becomes the full path of
    // heavy.zma, while 12 passes unchanged.
    for (const std::string& a : c.args) args.push_back(a[0] == '@' ? File(a.substr(1)) : a);
    const BatchOutcome o = Run(args);
    ASSERT_EQ(o.code, 0) << o.err;
    const FittedDriver want = DriverFromFit(Fit("free.zma", c.range), c.fact);
    ASSERT_TRUE(want.ok) << want.message;
    std::istringstream lines(o.out);
    std::string header, row, more;
    std::getline(lines, header);
    std::getline(lines, row);
    // The output must be just the header and one row, so reading a third line has to fail.
    EXPECT_FALSE(std::getline(lines, more)) << o.out;
    EXPECT_EQ(header, "re_ohm,fs_hz,qms,qes,qts,le_mh,vas_l,mms_g,rms_error_ohm");
    const std::vector<std::string> f = CsvFields(row);
    ASSERT_EQ(f.size(), 9u) << row;
    const ImpedanceFit& w = want.fit;
    // In the order of the first six columns; the fit holds L(e) in henries and the column is in
    // millihenries, hence the factor 1000.
    const double values[] = {w.re, w.fs, w.qms, w.qes, w.qts, w.le * 1000.0};
    // Compared without tolerance: the tool must print enough digits for each number to read back
    // as the same double.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(std::stod(f[i]), values[i]) << row;
    EXPECT_EQ(std::stod(f[8]), w.rmsError);
    if (want.vasLitres) {
      EXPECT_EQ(std::stod(f[6]), *want.vasLitres) << row;
      EXPECT_EQ(std::stod(f[7]), *want.massGrams) << row;
    } else {
      EXPECT_EQ(f[6], "");
      EXPECT_EQ(f[7], "");
    }
    // The expected file is the input job with nothing but the fitted driver put in, so a setting
    // lost or altered on the way from in.dcn to out.dcn fails here.
    Design expected = job;
    PutFittedDriver(expected, want);
    EXPECT_EQ(FileBytes(File("out.dcn")), WriteJobText(expected, {}));
  }
}

TEST_F(BatchMeasure, BadMeasurementsAndCombinationsAreNamedAndWriteNothing) {
  SafeSave(File("bad.zma"), "* x\n10 6\n20 abc\n");
  SafeSave(File("bad.frd"), "10 80\n5 81\n");
  SafeSave(File("a.frd"), "20 80\n1000 90\n");
  SafeSave(File("dense.zma"), ZmaText(Measure(kDrivers[2], {}, true, 4, 96)));
  const std::string fit = "--fit-zma", free = File("free.zma");
  struct Case {
    std::vector<std::string> args;
    std::string message;
    int code = 2;  // 5: a file that cannot be read
  };
  // Each case breaks one rule. Two of them swap the second files: the boxed measurement given as
  // added mass raises f(s) where it should fall, and the heavy one given as a box lowers it. The
  // narrow range 35:42 spans 41.8 / 35.1, about 1.19, where an octave needs 2. a.txt is never
  // written, yet code 2 and not 5 is expected, so its name must be refused before any reading.
  const std::vector<Case> cases = {
      {{fit, File("bad.zma")},
       "impedance file '" + File("bad.zma") + "': line 3: 'abc' is not a number"},
      {{fit, File("none.zma")}, "cannot read the file: No such file or directory", 5},
      {{"--overlay", File("none.frd")}, "overlay '" + File("none.frd") + "': cannot read", 5},
      {{fit, free, "--fit-range", "200:2000"}, "no impedance peak inside the fit range"},
      {{fit, free, "--fit-range", "100:50"}, "--fit-range must be LO:HI"},
      {{fit, free, "--added-mass", "5"}, "--added-mass and --box-volume need --fit-zma2"},
      {{fit, free, "--fit-zma2", free}, "--fit-zma2 needs --added-mass or --box-volume"},
      {{fit, free, "--vas", "20", "--box-volume", "10", "--fit-zma2", free},
       "give one of --added-mass, --box-volume and --vas"},
      {{fit, free, "--vas", "0"}, "--vas must be a positive number of litres, not '0'"},
      {{fit, free, "--added-mass", "-3"}, "--added-mass must be a positive number of grams"},
      {{fit, free, "--added-mass", "5", "--fit-zma2", File("boxed.zma")},
       "no V(as): the added mass must lower f(s): "},
      {{fit, free, "--box-volume", "20", "--fit-zma2", File("heavy.zma")},
       "no V(as): the box must raise f(s): "},
      {{fit, File("dense.zma"), "--fit-range", "35:42"},
       "impedance file '" + File("dense.zma") +
           "': the fit range's points span 35.1 to 41.8 Hz; the fit needs an octave at least"},
      {{fit, File("a.frd")},
       "impedance file '" + File("a.frd") + "': name a .zma (impedance) file"},
      {{fit, free, "--added-mass", "5", "--fit-zma2", File("a.frd")},
       "impedance file '" + File("a.frd") + "': name a .zma (impedance) file"},
      {{"--vas", "20"}, "need --fit-zma"},
      {{"--overlay", File("a.txt")}, "name a .frd (response) or .zma (impedance) file"},
      {{"--overlay", File("bad.frd")},
       "overlay '" + File("bad.frd") + "': frequencies must rise: line 2"},
      {{"--overlay", File("a.frd"), "--overlay", File("a.frd"), "--overlay", File("a.frd"),
        "--overlay", File("a.frd"), "--overlay", File("a.frd")},
       "--overlay takes 4 files at most"},
      {{"--overlay-shift", "3dB"}, "--overlay-shift '3dB' is not a number"},
  };
  for (const Case& c : cases) {
    // Both outputs are asked for in each run, so their absence afterwards shows that the error
    // came before any writing.
    std::vector<std::string> args = {"--png", File("never.png"), "--save-job", File("never.dcn")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const BatchOutcome o = Run(args);
    EXPECT_EQ(o.code, c.code) << c.message;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    // The first line break must be the last character: the error is one line.
    EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << o.err;
    EXPECT_EQ(o.out, "") << c.message;
    EXPECT_FALSE(std::ifstream(File("never.png")).good()) << c.message;
    EXPECT_FALSE(std::ifstream(File("never.dcn")).good()) << c.message;
  }
  // a.frd is a good file, so the missing picture is the only thing left to complain about, and the
  // whole message is compared.
  const BatchOutcome noPicture = Run({"--overlay", File("a.frd"), "--values", File("v.csv")});
  EXPECT_EQ(noPicture.err, "ducton-batch: --overlay draws on the picture: give --bmp or --png\n");
}

// A fit that may be wrong is still the model's best match: written, with a warning that names
// the file, and exit status 0.
TEST_F(BatchMeasure, AFitThatMayBeWrongIsWarnedOfAndStillWritten) {
  Driver coilless = kDrivers[3];
  // With no inductance to find, the fit runs down to its lower limit, the 0.000001 mH that the
  // warning quotes.
  coilless.leMh = 0.0;
  SafeSave(File("coilless.zma"), ZmaText(Measure(coilless, {}, true, 5)));
  SafeSave(File("coilless-heavy.zma"), ZmaText(Measure(coilless, {12.0, 0.0}, true, 5)));
  const std::string warning =
      "': L(e) came out at 0.000001 mH, the least the fit allows: widen the fit range or check "
      "the file\n";
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // In the second case the first file fits without a warning, so the message has to name the
  // --fit-zma2 file. The whole of stderr is compared, so a second warning would fail too.
  const Case cases[] = {
      {{"--fit-zma", File("coilless.zma")},
       "ducton-batch: warning: impedance file '" + File("coilless.zma") + warning},
      {{"--fit-zma", File("free.zma"), "--added-mass", "12", "--fit-zma2",
        File("coilless-heavy.zma")},
       "ducton-batch: warning: impedance file '" + File("coilless-heavy.zma") + warning},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--save-job", File("out.dcn")});
    const BatchOutcome o = Run(args);
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(o.err, c.err);
    // rfind from position 0 finds the text only at the very start, so the CSV header must open the
    // output.
    EXPECT_EQ(o.out.rfind("re_ohm,fs_hz,", 0), 0u) << o.out;
    EXPECT_TRUE(std::ifstream(File("out.dcn")).good());
  }
}

TEST_F(BatchMeasure, OverlaysAreDrawnExactlyAsTheGraphCommandsDrawThem) {
  SafeSave(File("room.frd"), "* level\n20 78 0\n60 92 -40\n300 88 -100\n900 84 -170\n");
  struct Case {
    std::vector<std::string> extra;
    double shift, re;
  };
  // shift and re repeat what extra tells the tool; the two must agree for the pictures to match.
  const Case cases[] = {{{"--re", "6"}, 0.0, 6.0},
                        {{"--overlay-shift", "-4.5", "--re", "5.2"}, -4.5, 5.2}};
  for (const Case& c : cases) {
    std::vector<std::string> args = {
        "--draw",    "response,impedance,bold,hz10,impedance,wipe,response",
        "--overlay", File("room.frd"),
        "--overlay", File("free.zma"),
        "--png",     File("g.png")};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const BatchOutcome o = Run(args);
    ASSERT_EQ(o.code, 0) << o.err;

    Drawing drawn(StartupDesign(),
                  {LoadOverlay(File("room.frd")).overlay, LoadOverlay(File("free.zma")).overlay},
                  c.re);
    // Only the response overlay, the first one, is shifted here, so the tool must leave the
    // impedance overlay where it is.
    drawn.graph.overlays[0].shiftDb = c.shift;
    GraphContext g = drawn.Context();
    // The same commands in the same order as the --draw list above. Traces pile up on one canvas,
    // so a step added or moved in one place must be changed in the other.
    ShowGraph(g, GraphKind::Response);
    ShowGraph(g, GraphKind::Impedance);
    BoldTrace(g);
    SetHzRange(g, 10);
    ShowGraph(g, GraphKind::Impedance);
    // A copy, because the wipe clears the canvas that the overlays are looked for on.
    const GraphCanvas beforeWipe = drawn.canvas;
    Wipe(g);
    ShowGraph(g, GraphKind::Response);

    ExpectSamePixels(QImage(QString::fromStdString(File("g.png")), "PNG"), drawn.canvas, "");
    int overlaid = 0;  // the overlays were there before the wipe, and only then
    for (int y = 0; y < kCanvasHeight; ++y)
      for (int x = 0; x < kCanvasWidth; ++x) {
        // Counts the second overlay's colour, that of free.zma, before the wipe. Without this
        // count the picture comparison could pass with no overlay drawn on either side.
        overlaid += beforeWipe.Pixel(x, y) == OverlayColor(1);
        // The response is shown again after the wipe, but its overlay must not come back with it.
        EXPECT_NE(drawn.canvas.Pixel(x, y), OverlayColor(0));
      }
    EXPECT_GT(overlaid, 100);
  }
}

// Without --re the fitted R(e) scales the impedance overlay, as the window's "Use these values"
// makes it the design's.
TEST_F(BatchMeasure, AFittedDriversResistanceScalesTheImpedanceOverlay) {
  const ImpedanceFit fit = Fit("free.zma");
  // The first pair leaves out --re and expects the fitted value; the second shows that a given
  // --re wins over the fit.
  for (const auto& [re, extra] : {std::pair{fit.re, std::vector<std::string>{}},
                                  std::pair{8.0, std::vector<std::string>{"--re", "8"}}}) {
    std::vector<std::string> args = {"--fit-zma", File("free.zma"), "--draw", "impedance",
                                     "--overlay", File("free.zma"), "--png",  File("g.png")};
    args.insert(args.end(), extra.begin(), extra.end());
    ASSERT_EQ(Run(args).code, 0);
    Design fitted = StartupDesign();
    // No second fact, as on the command line. The fitted driver is used in both cases, so --re
    // changes the scale of the overlay but not the design behind the calculated curve.
    PutFittedDriver(fitted, DriverFromFit(fit, {}));
    Drawing drawn(fitted, {LoadOverlay(File("free.zma")).overlay}, re);
    GraphContext g = drawn.Context();
    ShowGraph(g, GraphKind::Impedance);
    ExpectSamePixels(QImage(QString::fromStdString(File("g.png")), "PNG"), drawn.canvas,
                     std::to_string(re));
  }
}

}  // namespace
}  // namespace ducton
