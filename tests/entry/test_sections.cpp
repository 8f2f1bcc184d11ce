/*
 * Tests the table of pipe sections, whose elements run from 1 at the throat to 32 at the exit,
 * each with an area relative to the throat and a damping value. Bridge fills the elements between
 * two given ones, or returns false and leaves the array as it was. CellTarget turns a table
 * position into an element and a kind, and StoreCell writes typed text there. The closing tests
 * cover the damping check, the reset by a computed taper and the distance shown for an element.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "entry/pipe_choices.h"
#include "entry/pipe_entry.h"
#include "entry/sections.h"

using namespace ducton;

namespace {

using Values = std::array<double, kElements + 1>;

Values Ramp() {
  Values v{};
  // Falls evenly from 1.0 at element 1 to 1.0 - 0.75 * 31 / 31 = 0.25 at element 32. Index 0
  // belongs to no element and stays 0.
  for (int i = 1; i <= kElements; ++i) v[static_cast<size_t>(i)] = 1.0 - 0.75 * (i - 1) / 31.0;
  return v;
}

}  // namespace

TEST(Bridge, RefusesRunsWithoutAUsableRatio) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    double first, last;
  } cases[] = {
      {"zero start", 0.0, 2.0},    {"zero end", 2.0, 0.0},     {"both zero", 0.0, 0.0},
      {"negative end", 1.0, -0.5}, {"infinite end", 1.0, inf}, {"not a number", nan, 1.0},
  };
  for (const Case& c : cases) {
    // The refusal depends on the ends and not on the shape letter: even 'L', a straight line that
    // could be drawn to zero, must return false.
    for (char letter : {'L', 'C', 'X'}) {
      Values v = Ramp();
      v[4] = c.first;
      v[12] = c.last;
      const Values before = v;
      EXPECT_FALSE(Bridge(v, letter, 4, 12)) << c.what << ' ' << letter;
      // Compared one by one because NaN is unequal to itself, so comparing whole arrays would fail
      // even on an unchanged run.
      for (int i = 1; i <= kElements; ++i) {
        const double a = v[static_cast<size_t>(i)], b = before[static_cast<size_t>(i)];
        EXPECT_TRUE(a == b || (std::isnan(a) && std::isnan(b)))
            << c.what << ' ' << letter << ' ' << i;
      }
    }
  }
}

TEST(Bridge, OverflowingResultLeavesTheRunUnchanged) {
  Values v = Ramp();
  // Both ends are finite and positive in these two cases, so checking the ends alone is not
  // enough; the ratio between them must be checked too.
  v[2] = 1e300;
  v[30] = 1e-300;  // ratio 1e-600 is 0 in double
  const Values before = v;
  EXPECT_FALSE(Bridge(v, 'X', 2, 30));
  EXPECT_EQ(v, before);
  v[30] = 1.7e308;
  v[2] = 1e-10;  // ratio overflows
  const Values again = v;
  EXPECT_FALSE(Bridge(v, 'L', 2, 30));
  EXPECT_EQ(v, again);
}

TEST(Bridge, ConicShapeKeepsBothEnds) {
  Values v = Ramp();
  v[5] = 1.0;
  v[20] = 0.25;
  ASSERT_TRUE(Bridge(v, 'C', 20, 5));
  EXPECT_EQ(v[5], 1.0);
  EXPECT_EQ(v[20], 0.25);
  // A cone's radius is linear, so the square root of the area is interpolated, here from 1.0 to
  // 0.5 over 15 steps. Element 8 gets 1 - 0.5 * 3 / 15 = 0.9, an area of 0.81. Elements 4 and 21
  // lie just outside the run and must not move.
  EXPECT_NEAR(v[8], 0.8100, 5e-5);
  EXPECT_NEAR(v[19], 0.2844, 5e-5);
  EXPECT_EQ(v[4], Ramp()[4]);
  EXPECT_EQ(v[21], Ramp()[21]);
}

// A bridge reaches both ends of the line, the throat element and the exit element, given in
// either order.
TEST(Bridge, ReachesTheThroatAndTheExitElements) {
  struct Case {
    int a, b, element;
    double area;
  };
  // 'L' is linear in the area: element 26 is halfway between 1.0 at 20 and 0.25 at 32, which gives
  // 0.625. The run from 32 to 1 also overwrites the 0.5 at element 9, since only the two ends
  // count.
  const Case cases[] = {{20, 32, 26, 0.625}, {32, 1, 17, 1.0 - 0.75 * 16 / 31}, {1, 9, 5, 0.75}};
  for (const Case& c : cases) {
    Values v{};
    v.fill(1.0);
    v[9] = 0.5;
    v[32] = 0.25;
    ASSERT_TRUE(Bridge(v, 'L', c.a, c.b)) << c.a << "-" << c.b;
    EXPECT_NEAR(v[static_cast<size_t>(c.element)], c.area, 1e-15) << c.a << "-" << c.b;
    EXPECT_EQ(v[32], 0.25);
  }
}

TEST(StoreCell, AreaWithAZeroThroatKeepsTheOldRatio) {
  Design d = StartupDesign();
  Units u;
  // A typed area is stored as its ratio to the throat, and a throat of zero allows no such ratio.
  d.PipeData[3] = 0.0;  // as a job file may hold it
  const double before = d.SectionAreas[10];
  StoreCell(d, u, CellTarget({2, 10}), "100");
  EXPECT_EQ(d.SectionAreas[10], before);
  // Column 7, row 2 is the damping of element 16 + 2 = 18. A typed 0 is stored as 2e-12, so the
  // damping stays above zero.
  StoreCell(d, u, CellTarget({7, 2}), "0");
  EXPECT_EQ(d.SectionDamping[18], 2e-12);
}

// A cell whose area would make the total volume overflow is taken as a text that is not a
// number (1.0); a damping value derives nothing and is taken as typed.
TEST(StoreCell, AnAreaThatWouldOverflowTheVolumeIsReplaced) {
  Design d = StartupDesign();
  d.TaperKind = Special;
  // A line of 1e300 times an area of 1e300 passes the largest double, about 1.8e308, while the 500
  // typed later keeps the volume finite.
  d.PipeData[1] = 1e300;
  Units u;
  StoreCell(d, u, CellTarget({2, 10}), "1e300");
  EXPECT_EQ(ElementArea(d, 10), 1.0);
  EXPECT_TRUE(PipeValuesFinite(d));
  StoreCell(d, u, CellTarget({2, 11}), "500");
  EXPECT_EQ(ElementArea(d, 11), 500.0);
  StoreCell(d, u, CellTarget({3, 10}), "1e300");
  EXPECT_EQ(d.SectionDamping[10], 1e300);
}

TEST(CellTarget, MapsBothBanksAndSendsOthersToTheThroat) {
  struct Case {
    // Columns 2 and 3 hold area and damping for elements 1 to 16, columns 6 and 7 for 17 to 32.
    // Elsewhere the row is ignored too: column 5, row 3 gives element 1, not 3.
    int column, row, kind, element;
  } cases[] = {{2, 1, AreaKind, 1},      {3, 16, DampingKind, 16}, {6, 1, AreaKind, 17},
               {7, 16, DampingKind, 32}, {0, 0, AreaKind, 1},      {5, 3, AreaKind, 1}};
  for (const Case& c : cases) {
    const SectionCell cell = CellTarget({c.column, c.row});
    EXPECT_EQ(cell.kind, c.kind) << c.column << ',' << c.row;
    EXPECT_EQ(cell.element, c.element) << c.column << ',' << c.row;
  }
}

TEST(PipeChoices, DampingVariesOnAnyElementOtherThanOne) {
  Design d = StartupDesign();
  EXPECT_FALSE(DampingVaries(d));
  // The last element is the one changed, so a scan that stopped short would miss it.
  d.SectionDamping[32] = 0.0;
  EXPECT_TRUE(DampingVaries(d));
  TakeComputedTaper(d, Exponential);
  EXPECT_FALSE(DampingVaries(d));
  EXPECT_EQ(d.TaperKind, Exponential);
}

TEST(DistanceText, StepsOverTheLineLengthLessTheStub) {
  Design d = StartupDesign();
  d.PipeData[1] = 1.65;
  d.PipeData[2] = 0.5;  // 115 cm of line in 31 steps of 3.7097 cm
  Units metric;
  Units english;
  english.MetricUnits = false;
  SetUnitFactors(english);
  // Element n lies n - 1 steps along the line: 17 is at 16 * 3.7097 = 59.4 cm, and 32 at the full
  // 115.0 cm, or 115 / 2.54 = 45.3 inches.
  struct Case {
    int element;
    const Units& units;
    const char* shown;
  } cases[] = {{1, metric, "       0.0"},
               {2, metric, "       3.7"},
               {32, metric, "     115.0"},
               {17, metric, "      59.4"},
               {32, english, "      45.3"}};
  for (const Case& c : cases) EXPECT_EQ(DistanceText(d, c.units, c.element), c.shown) << c.element;
}
