#include <gtest/gtest.h>

#include <string>

#include "entry/commit.h"
#include "entry/driver_entry.h"
#include "entry/pipe_entry.h"

namespace ducton {
namespace {

TEST(DriverSlotValue, ReplacementFloorFactorAndLimit) {
  struct Case {
    int slot;
    const char* text;
    double factor;
    double stored;
  };
  const Case cases[] = {
      {1, "16", 1.0, 16.0},
      {1, "1,5", 1.0, 0.001},     // unreadable
      {1, "16 ", 1.0, 0.001},     // trailing blank
      {1, "0.0005", 1.0, 0.001},  // floor
      {1, "-3", 1.0, 0.001},
      {0, "0", 25.4, 0.001 * 25.4},  // the floor is in shown units
      {10, "0.74", 28.317, 0.74 * 28.317},
      {5, "0.5", 1.0, 1.0},  // slot 5 limit on the stored value
      {5, "1.2", 1.0, 1.2},
      {4, "0.5", 1.0, 0.5},  // the limit is slot 5's only
      {1, "1e400", 1.0, 0.001},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(DriverSlotValue(c.slot, c.text, c.factor), c.stored)
        << "slot " << c.slot << " '" << c.text << "'";
  }
}

TEST(DriverSlotValue, ReadsTheFirst31CharactersOnly) {
  const std::string digits32 =
      "1234567890123456789012345678901"
      "9";
  EXPECT_EQ(DriverSlotValue(1, digits32, 1.0), 1234567890123456789012345678901.0);
  const std::string number31 = "0000000000000000000000000012.50";
  ASSERT_EQ(number31.size(), 31u);
  EXPECT_EQ(DriverSlotValue(1, number31 + "abc", 1.0), 12.5);
}

TEST(PipeSlotValue, ReplacementAndFactor) {
  struct Case {
    const char* text;
    double factor;
    double stored;
  };
  const Case cases[] = {
      {"1.65", 1.0, 1.65},     {"5.41", 0.3048, 5.41 * 0.3048},
      {"1,5", 1.0, 2e-12},     {"1,5", 0.3048, 2e-12 * 0.3048},
      {"0", 1.0, 2e-12},       {"-4", 6.4516, 2e-12 * 6.4516},
      {"0.0005", 1.0, 0.0005},  // no floor other than positivity
      {"", 1.0, 2e-12},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(PipeSlotValue(c.text, c.factor), c.stored) << "'" << c.text << "'";
  }
  const std::string longText = std::string("2.5") + std::string(28, '0') + "x";
  EXPECT_EQ(PipeSlotValue(longText, 1.0), 2.5);
}

TEST(ClampStub, StubAtMostThePipe) {
  Design d;
  d.PipeData[1] = 1.65;
  d.PipeData[2] = 2.0;
  ClampStub(d);
  EXPECT_EQ(d.PipeData[2], 1.65);
  d.PipeData[2] = 0.5;
  ClampStub(d);
  EXPECT_EQ(d.PipeData[2], 0.5);
}

TEST(OtherEntries, WholeTextAndTheirOwnReplacements) {
  EXPECT_EQ(SectionCellValue("2.5"), 2.5);
  EXPECT_EQ(SectionCellValue("x"), 1.0);
  EXPECT_EQ(SectionCellValue("0"), 2e-12);
  EXPECT_EQ(SectionCellValue("-1"), 2e-12);
  const std::string long35 = std::string(34, '0') + "7";  // no 31-character cut here
  EXPECT_EQ(SectionCellValue(long35), 7.0);

  EXPECT_EQ(PathDiffValue("-0.25", 1.0), -0.25);
  EXPECT_DOUBLE_EQ(PathDiffValue("1", 0.3048), 0.3048);
  EXPECT_EQ(PathDiffValue("abc", 0.3048), 0.0);
  EXPECT_EQ(PathDiffValue(long35, 1.0), 7.0);
  EXPECT_EQ(PathDiffValue("1e300", 1.0), 1e300);
  EXPECT_EQ(PathDiffValue("1e308", 1.0), 0.0);  // in feet beyond a double

  EXPECT_EQ(ConeAreaValue("500", 1.0), 500.0);
  EXPECT_DOUBLE_EQ(ConeAreaValue("21.53", 6.4516), 21.53 * 6.4516);
  EXPECT_EQ(ConeAreaValue("1,5", 6.4516), 0.0);
}

// An entry is refused for an overflow it causes, not for one the other values (from a file)
// cause whatever is typed: then the typed value stands.
TEST(OverflowingEntries, OnlyTheEntryThatOverflowsIsReplaced) {
  Design d = StartupDesign();
  d.DriverData[0] = 1e200;  // a file's diameter: V(as) from any mass overflows
  const double vas = d.DriverData[10];
  CommitDriverEntry(d, 1, "20", 1.0);
  EXPECT_EQ(d.DriverData[1], 20.0);
  EXPECT_EQ(d.DriverData[10], vas);

  d = StartupDesign();
  EXPECT_EQ(CommitDriverEntry(d, 0, "1e300", 1.0), (std::vector<int>{0, 10}));
  EXPECT_EQ(d.DriverData[0], 0.001);
  EXPECT_EQ(CommitConeAreaEntry(d, "1e308", 6.4516), (std::vector<int>{0, 10}));
  EXPECT_EQ(d.DriverData[0], 0.001);
  CommitDriverEntry(d, 10, "1e308", 28.317);  // beyond a double once converted
  EXPECT_EQ(d.DriverData[10], 0.001 * 28.317);

  Design pipe = StartupDesign();
  EXPECT_EQ(PipeEntryValue(pipe, 3, "1e300", 1.0), 1e300);  // the volume holds
  pipe.PipeData[1] = 1e10;
  EXPECT_EQ(PipeEntryValue(pipe, 3, "1e300", 1.0), 2e-12);
  pipe.PipeData[0] = 1e308;  // a file's chamber: any throat overflows the volume
  EXPECT_EQ(PipeEntryValue(pipe, 0, "1e308", 28.317), 2e-12 * 28.317);
  pipe.PipeData[4] = 1e308;
  EXPECT_EQ(PipeEntryValue(pipe, 3, "360", 1.0), 360.0);
}

}  // namespace
}  // namespace ducton
