#pragma once
// Solving the folded path: the inner height at which the centre line is as long as the pipe,
// each fold's gap and the depths where it leaves one column and enters the next, all at the
// path positions where the centre line finds them. Each step lays the centre line out once
// from the last step's values; the steps converge in a few rounds.

#include <vector>

#include "workshop/fold_layout.h"

namespace ducton {

class FoldPath {
 public:
  explicit FoldPath(FoldLayout& layout);

  // One round; false once nothing moves any more.
  bool Step();
  // Writes the height, depth, gaps and centre line into the layout.
  void Finish();

  bool Down(int run) const { return run % 2 == 1; }
  double YStart(int run) const;
  double YEnd(int run) const;
  // The walls as the profile asks for them, at any height of the run's column.
  double Depth(int run, double y) const;
  double Back(int run, double y) const;  // the run's back wall (the next board's front face)
  double Front(int run, double y) const;
  // Heights in [0, height] where run 1..run's walls may bend, with both ends, ascending.
  std::vector<double> WallHeights(int run) const;
  double Height() const { return height_; }
  double BackX() const { return backX_; }  // the back panel's inside face
  bool Liner() const { return liner_; }
  // The exit's section from the last column (where it leaves it) to the slot, or to the back
  // panel that an end port closes: the depth straight between the two, which the duct board's
  // underside follows.
  double ExitSection(double x) const;
  double ExitLeaves() const { return leave_[n_ - 1]; }
  double ExitCentreX() const;

 private:
  double PathAt(int run, double y) const;
  // Heights measured from the panel the fold (or the exit) turns at.
  double FromPanel(int fold, double rise) const;
  double Centre(int run, double y) const { return (Front(run, y) + Back(run, y)) / 2.0; }
  void FindBackDepth();
  // Lays the centre line out; returns its length and the run starts and gaps it finds.
  struct Found {
    std::vector<double> starts, gaps, leave, enter;
  };
  double Trace(std::vector<CentreLeg>* legs, Found& found) const;

  FoldLayout& f_;
  const int n_;
  double height_ = 0;
  std::vector<double> gaps_;    // fold k at k - 1
  std::vector<double> leave_;   // depth where the path leaves run k's column, k - 1 (exit: n - 1)
  std::vector<double> enter_;   // depth where it enters run k + 1's column, k - 1
  std::vector<double> starts_;  // path position of run k's start at k - 1
  double backX_ = 0;            // the back panel's inside face
  bool liner_ = false;
};

}  // namespace ducton
