/*
 * Finds the cabinet height at which the centre line, drawn through all runs and folds, is as long
 * as the profile. Walls depend on the height and on where each run starts and how deep its ends
 * are, and these depend on the drawn path, so they are solved by repetition. The constructor
 * guesses, Step traces the path and takes over what it measured, and Finish writes the result to
 * the layout. The layout's profile, chamber depth, panel thickness, exit height and port must be
 * set before construction, because the walls are computed from them at once.
 */
#include "workshop/fold_path.h"

#include <algorithm>
#include <cmath>

namespace ducton {
namespace {

constexpr double kSampleMm = 5.0;  // the centre line's steps along a run
constexpr double kLengthTolerance = 1e-7;

double Distance(Point a, Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

// The first guess gives the folds no length: 3000 mm in 3 runs is 1000 mm high, with starts at 0,
// 1000 and 2000. The min keeps rounding from passing the profile's end.
FoldPath::FoldPath(FoldLayout& layout) : f_(layout), n_(layout.runs) {
  const double length = f_.profile.LengthMm();
  height_ = length / n_;
  for (int k = 1; k <= n_; ++k) {
    starts_.push_back((k - 1) * length / n_);
    const double depth = f_.profile.DepthAt(std::min(k * length / n_, length));
    leave_.push_back(depth);
    if (k < n_) {
      gaps_.push_back(depth);
      enter_.push_back(depth);
    }
  }
  FindBackDepth();
}

// Measures from the panel the fold turns at; fold n_ stands for the exit. At height 1000 a rise of
// 80 is y 80 at fold 1 and y 920 at fold 2.
double FoldPath::FromPanel(int fold, double rise) const {
  const bool bottom = fold < n_ ? fold % 2 == 1 : f_.exitAtBottom;
  return bottom ? rise : height_ - rise;
}

double FoldPath::YStart(int run) const {
  return run == 1 ? height_ : FromPanel(run - 1, enter_[run - 2]);
}

double FoldPath::YEnd(int run) const { return FromPanel(run, leave_[run - 1]); }

// Heights beyond the run's ends are counted on in a straight line, so a wall has a place over the
// whole height, folds included.
double FoldPath::PathAt(int run, double y) const {
  const double along = Down(run) ? YStart(run) - y : y - YStart(run);
  return starts_[run - 1] + along;
}

double FoldPath::Depth(int run, double y) const { return f_.profile.DepthAt(PathAt(run, y)); }

double FoldPath::Front(int run, double y) const {
  return run == 1 ? f_.chamberDepth : Back(run - 1, y) + f_.panelMm;
}

// Stacks the depths of all runs up to this one at the same height, with a board between each two:
// depths 100 and 90 with 18 mm boards and no chamber put the back of run 2 at 208.
double FoldPath::Back(int run, double y) const {
  double x = f_.chamberDepth + (run - 1) * f_.panelMm;
  for (int j = 1; j <= run; ++j) x += Depth(j, y);
  return x;
}

double FoldPath::ExitCentreX() const {
  const double y = FromPanel(n_, leave_[n_ - 1] / 2.0);
  return Centre(n_, y);
}

double FoldPath::ExitSection(double x) const {
  const double from = ExitCentreX(), to = f_.HasPort() ? backX_ : backX_ + f_.panelMm;
  // The section changes evenly from the turn to the end of the line: from 100 to 60 it is 80
  // halfway. The clamp holds the end values outside that stretch.
  const double share = std::clamp((x - from) / (to - from), 0.0, 1.0);
  return leave_[n_ - 1] + share * (f_.exitHeight - leave_[n_ - 1]);
}

std::vector<double> FoldPath::WallHeights(int run) const {
  std::vector<double> ys{0.0, height_};
  std::vector<double> breaks = f_.profile.Breaks();
  breaks.push_back(0.0);
  // A run's back carries the bends of every run before it, so the breaks of each are turned into
  // heights, the reverse of PathAt.
  for (int j = 1; j <= run; ++j) {
    for (double b : breaks) {
      const double along = b - starts_[j - 1];
      const double y = Down(j) ? YStart(j) - along : YStart(j) + along;
      if (y > 0.0 && y < height_) ys.push_back(y);
    }
  }
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  return ys;
}

void FoldPath::FindBackDepth() {
  double lo = Back(n_, 0.0), hi = lo;
  for (double y : WallHeights(n_)) {
    lo = std::min(lo, Back(n_, y));
    hi = std::max(hi, Back(n_, y));
  }
  // A back that wanders from 400 to 412 gets a liner, and with 18 mm boards the back panel moves
  // to 430; within the tolerance the panel itself is the wall.
  liner_ = hi - lo > kFaceToleranceMm;
  backX_ = liner_ ? hi + f_.panelMm : hi;
}

// A fold: down the column to half the depth where the path leaves it, across to half the depth
// where it enters the next, up that column. Across, the section is the height under the line
// between those two depths, which passes the partition's end at the gap.
double FoldPath::Trace(std::vector<CentreLeg>* legs, Found& found) const {
  double length = 0.0;
  Point at{Centre(1, height_), height_};
  auto go = [&](LegKind kind, int run, Point to) {
    if (legs) legs->push_back({kind, run, at, to});
    length += Distance(at, to);
    at = to;
  };
  // Across, the centre line keeps to half the depth the path has reached, so it bends where
  // the profile does.
  auto across = [&](LegKind kind, int k, Point to) {
    const Point from = at;
    // Depth is read at the distance travelled in x alone, not along the slanted steps.
    const double start = length;
    const int steps =
        std::max(1, static_cast<int>(std::ceil(std::fabs(to.x - from.x) / kSampleMm)));
    for (int i = 1; i < steps; ++i) {
      const double x = from.x + (to.x - from.x) * i / steps;
      go(kind, k, {x, FromPanel(k, f_.profile.DepthAt(start + std::fabs(x - from.x)) / 2.0)});
    }
    go(kind, k, to);
  };
  found.starts.assign(n_, 0.0);
  found.leave.assign(n_, 0.0);
  found.gaps.assign(n_ - 1, 0.0);
  found.enter.assign(n_ - 1, 0.0);
  for (int k = 1; k <= n_; ++k) {
    found.starts[k - 1] = length;
    const double y0 = YStart(k), y1 = YEnd(k);
    // The centre line may slant or bend, so its length is summed over short chords.
    const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(y1 - y0) / kSampleMm)));
    for (int i = 1; i <= steps; ++i) {
      const double y = y0 + (y1 - y0) * i / steps;
      go(LegKind::Run, k, {Centre(k, y), y});
    }
    const double down = FromPanel(k, leave_[k - 1] / 2.0);
    go(k < n_ ? LegKind::FoldUpright : LegKind::ExitUpright, k, {Centre(k, down), down});
    const double leaves = length;
    const double acrossFromX = at.x;
    found.leave[k - 1] = f_.profile.DepthAt(leaves);
    if (k == n_) {
      const double mid = FromPanel(k, f_.exitHeight / 2.0);
      across(LegKind::ExitAcross, k, {backX_, mid});
      if (f_.HasPort()) break;
      go(LegKind::ExitAcross, k, {backX_ + f_.panelMm, mid});
      break;
    }
    const double up = FromPanel(k, enter_[k - 1] / 2.0);
    across(LegKind::FoldAcross, k, {Centre(k + 1, up), up});
    found.enter[k - 1] = f_.profile.DepthAt(length);
    // The gap is the depth where the centre line passes under the partition's middle.
    const double partition = Back(k, FromPanel(k, 0.0)) + f_.panelMm / 2.0;
    // If the path leaves the column at 1000 and the partition's middle is 60 mm across, the gap is
    // the depth at 1060.
    found.gaps[k - 1] = f_.profile.DepthAt(leaves + std::fabs(partition - acrossFromX));
    go(LegKind::FoldUpright, k + 1, {Centre(k + 1, YStart(k + 1)), YStart(k + 1)});
  }
  return length;
}

bool FoldPath::Step() {
  Found found;
  const double length = Trace(nullptr, found);
  const double miss = f_.profile.LengthMm() - length;
  // The largest change of any value decides whether to go on, since the length can match while the
  // folds still shift.
  double moved = std::fabs(miss) / n_;
  auto track = [&moved](const std::vector<double>& now, const std::vector<double>& was) {
    for (std::size_t i = 0; i < now.size(); ++i)
      moved = std::max(moved, std::fabs(now[i] - was[i]));
  };
  track(found.gaps, gaps_);
  track(found.starts, starts_);
  track(found.leave, leave_);
  track(found.enter, enter_);
  // Each run takes an equal share of the miss: 120 mm short over 3 runs raises the height by 40.
  height_ += miss / n_;
  gaps_ = found.gaps;
  starts_ = found.starts;
  leave_ = found.leave;
  enter_ = found.enter;
  // Written so that NaN fails too; height 0 tells Finish to draw no centre line.
  if (!(height_ > 0.0) || !std::isfinite(height_)) {
    height_ = 0.0;
    return false;
  }
  // Must come after the new values are stored, as the walls are computed from them and the next
  // trace ends at this depth.
  FindBackDepth();
  return moved > kLengthTolerance * std::max(1.0, f_.profile.LengthMm());
}

void FoldPath::Finish() {
  f_.innerHeight = height_;
  f_.innerDepth = backX_;
  f_.gaps = gaps_;
  f_.exitLeaves = leave_[n_ - 1];
  if (!(height_ > 0.0)) return;
  // Step keeps no legs, so the path is traced once more with the final values.
  Found found;
  f_.centreLine.clear();
  Trace(&f_.centreLine, found);
}

}  // namespace ducton
