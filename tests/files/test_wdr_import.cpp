#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "files/wdr_import.h"

namespace ducton {
namespace {

void ExpectSlots(const SpeakerRecord& r, const std::array<double, 11>& want) {
  for (int i = 0; i < 11; ++i)
    EXPECT_NEAR(r.values[i], want[i], 1e-9 * std::max(1.0, want[i])) << "slot " << i;
  for (int i = 11; i < kSlots; ++i) EXPECT_EQ(r.values[i], 0.1) << "slot " << i;
}

TEST(WdrImport, KnownDriverFillsEverySlotInDesignUnits) {
  const std::string file =
      "; written by hand\n[Info]\nFs=99\n[Driver]\nBrand=Acme\nModel=W5-100\n"
      "Fs=30\nQms=4\nQes=0.5\nQts=0.44\nVas=0.05\nSd=0.0133\nMms=0.02\nRe=6\nLe=0.0008\n"
      "BL=7\nPe=100\nXmax=0.005\nComment=Paper cone, \xE9 rubber surround 8ohm\n"
      "[Other]\nQts=9\n";
  SpeakerRecord r;
  const WdrImportResult res = ImportWdrText(file, r);
  ASSERT_TRUE(res.ok) << res.message;
  EXPECT_EQ(r.manufacturer, "Acme");
  EXPECT_EQ(r.model, "W5-100");
  // The comment from code page 1252, cut to 31 characters (the accent is one of them).
  EXPECT_EQ(r.description, "Paper cone, \xC3\xA9 rubber surround 8");
  EXPECT_TRUE(res.missing.empty());
  ASSERT_TRUE(res.dcResistance.has_value());
  EXPECT_EQ(*res.dcResistance, 6.0);
  // D = 2000 sqrt(Sd/pi); BL^2/Re; Le in mH per ohm; Xmax in mm; Vas in litres; the minimum
  // impedance is in no WinISD file and keeps 1.0.
  ExpectSlots(
      r, {130.13103375051497, 20.0, 30.0, 49.0 / 6.0, 0.8 / 6.0, 1.0, 4.0, 100.0, 5.0, 0.44, 50.0});
}

// Every value that keeps its placeholder is named; derived ones are not.
TEST(WdrImport, ValuesMissingOrZeroAndNotDerivedAreReported) {
  struct Case {
    const char* file;
    std::vector<std::string> missing;
    bool hasRe;
  };
  const Case cases[] = {
      {"[Driver]\nFs=30\nSd=0\nMms=0\nBL=0\nRe=6\nQms=4\nQts=0.4\nVas=0.05\n",
       {"Sd", "Mms", "BL\xC2\xB2/Re", "Le/Re", "Pe", "Xmax"},
       true},
      // Mms from Vas, BL from Qts: neither is missing.
      {"[Driver]\nFs=40\nSd=0.0085\nVas=0.012\nQts=0.38\nQms=5\n", {"Le/Re", "Pe", "Xmax"}, false},
      // V(as) needs the mass as well as Sd and Fs: with neither mass nor V(as) both are missing.
      {"[Driver]\nFs=40\nSd=0.0085\nQms=5\n",
       {"Mms", "BL\xC2\xB2/Re", "Le/Re", "Pe", "Xmax", "Qts", "Vas"},
       false},
      // BL without Re cannot be divided.
      {"[Driver]\nFs=40\nBL=6\nLe=0.001\n",
       {"Sd", "Mms", "BL\xC2\xB2/Re", "Le/Re", "Qms", "Pe", "Xmax", "Qts", "Vas"},
       false},
  };
  for (const Case& c : cases) {
    SpeakerRecord r;
    const WdrImportResult res = ImportWdrText(c.file, r);
    ASSERT_TRUE(res.ok) << c.file;
    EXPECT_EQ(res.missing, c.missing) << c.file;
    EXPECT_EQ(res.dcResistance.has_value(), c.hasRe) << c.file;
  }
}

// A text the file lacks is empty, never the blank record's code-0 character that would go
// raw into a saved job.
TEST(WdrImport, MissingTextsAreEmpty) {
  SpeakerRecord r;
  ASSERT_TRUE(ImportWdrText("[Driver]\nFs=20\nComment=\n", r).ok);
  EXPECT_EQ(r.manufacturer, "");
  EXPECT_EQ(r.model, "");
  EXPECT_EQ(r.description, "");
}

TEST(WdrImport, FreeRowsAndRunsOfThem) {
  SpeakerDatabase db;
  ClearSpeakerDatabase(db);  // row 1 "?": still free
  EXPECT_TRUE(IsFreeRow(db.rows[1]));
  db.rows[3].model = "W5";
  db.rows[6].values[2] = 30.0;
  db.rows[7].manufacturer = "";  // an emptied text alone does not make a row used
  EXPECT_FALSE(IsFreeRow(db.rows[3]));
  EXPECT_FALSE(IsFreeRow(db.rows[6]));
  EXPECT_TRUE(IsFreeRow(db.rows[7]));
  struct Case {
    int from, count, row;
  };
  const Case cases[] = {{1, 1, 1}, {1, 2, 1},     {1, 3, 7},   {3, 2, 4},   {5, 1, 5},
                        {5, 2, 7}, {249, 2, 249}, {250, 2, 0}, {1, 244, 7}, {1, 245, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(FirstFreeRun(db, c.from, c.count), c.row) << c.from << " " << c.count;
}

TEST(WdrImport, SummaryLines) {
  SpeakerRecord r = BlankSpeakerRecord();
  r.manufacturer = "Acme";
  r.model = "W5";
  WdrImportResult ok;
  ok.ok = true;
  EXPECT_EQ(ImportSummaryLine("a.wdr", 12, r, ok), "a.wdr: row 12, Acme W5");
  ok.missing = {"Sd", "Mms"};
  EXPECT_EQ(ImportSummaryLine("a.wdr", 3, r, ok), "a.wdr: row 3, Acme W5 - missing: Sd, Mms");
  r.manufacturer = "";
  r.model = "";
  EXPECT_EQ(ImportSummaryLine("a.wdr", 3, r, ok), "a.wdr: row 3 - missing: Sd, Mms");
  WdrImportResult refused;
  refused.message = "Not a driver file: it has no [Driver] section";
  EXPECT_EQ(ImportSummaryLine("b.wdr", 0, r, refused),
            "b.wdr: not imported - Not a driver file: it has no [Driver] section");
  EXPECT_EQ(ImportSummaryLine("c.wdr", 0, r, ok), "c.wdr: not imported - no free row");
}

TEST(WdrImport, CommaDecimalsAndMissingValuesAreCompletedLikeTheDriverWindow) {
  // Qts from Qes and Qms, V(as) from the mass, (BL)^2/R from Q(ts); Le and Pe stay blank.
  const std::string file =
      "\xEF\xBB\xBF[driver]\r\nbrand = Son\xE9\r\nMODEL=Eight\r\nfs=28,5\r\nQMS=3,2\r\n"
      "qes=0,45\r\nsd=0,0214\r\nmms=0,0305\r\nre=5,6\r\nxmax=0,006\r\nLe=0\r\nPe=\r\n";
  SpeakerRecord r;
  ASSERT_TRUE(ImportWdrText(file, r).ok);
  EXPECT_EQ(r.manufacturer, "Son\xC3\xA9");
  EXPECT_EQ(r.model, "Eight");
  ExpectSlots(r, {165.0676414605009, 30.5, 28.5, 12.137019618368567, 0.1, 1.0, 3.2, 0.1, 6.0,
                  0.39452054794520547, 64.95601327378579});
}

TEST(WdrImport, MassComesFromVasWhenTheFileLacksIt) {
  const std::string file = "[Driver]\nFs=40\nSd=0.0085\nVas=0.012\nQts=0.38\nQms=5\nZmin=3\n";
  SpeakerRecord r;
  ASSERT_TRUE(ImportWdrText(file, r).ok);
  // A Zmin key, which no WinISD file writes, is not read: the minimum impedance keeps its 1.0.
  ExpectSlots(r, {104.03141895720198, 13.222634620000699, 40.0, 8.08064879321384, 0.1, 1.0, 5.0,
                  0.1, 0.1, 0.38, 12.0});
}

TEST(WdrImport, TheStartUpDriverComesBackWithItsOwnVasAndQts) {
  // D 133 mm, M 16 g, Fs 45 Hz, (BL)^2/R 8.76, Qms 3.5: the driver window derives 20.9326 l,
  // 0.450025.
  const std::string file =
      "[Driver]\nSd=0.01389291\nMms=0.016\nFs=45\nQms=3.5\nBL=5.919459\nRe=4\n";
  SpeakerRecord r;
  ASSERT_TRUE(ImportWdrText(file, r).ok);
  EXPECT_NEAR(r.values[0], 133.0, 1e-4);
  EXPECT_NEAR(r.values[3], 8.76, 1e-5);
  EXPECT_NEAR(r.values[9], 0.450025, 2e-6);
  EXPECT_NEAR(r.values[10], 20.9326, 1e-4);
}

// A value that overflows in the design's units is not stored: the slot stays as the blank
// record has it, as for a value the file lacks. (The completions keep their slot themselves.)
TEST(WdrImport, ValuesThatOverflowCountAsAbsent) {
  struct Case {
    const char* file;
    int slot;
  };
  const Case cases[] = {
      {"[Driver]\nFs=30\nBL=1e200\nRe=6\n", 3},
      {"[Driver]\nFs=30\nMms=1e306\n", 1},
      {"[Driver]\nFs=30\nLe=1e306\nRe=0.001\n", 4},
      {"[Driver]\nFs=30\nXmax=1e306\n", 8},
      {"[Driver]\nFs=30\nVas=1e306\n", 10},
      {"[Driver]\nFs=30\nZmin=1e306\nRe=1e-306\n", 5},
      {"[Driver]\nFs=30\nQes=1e300\nQms=1e300\n", 9},
  };
  const SpeakerRecord blank = BlankSpeakerRecord();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    SpeakerRecord r;
    ASSERT_TRUE(ImportWdrText(c.file, r).ok);
    for (int i = 0; i < kSlots; ++i) EXPECT_TRUE(std::isfinite(r.values[i])) << "slot " << i;
    EXPECT_EQ(r.values[c.slot], blank.values[c.slot]);
    EXPECT_EQ(r.values[2], 30.0);
  }
}

TEST(WdrImport, TextsAreCutTo31Characters) {
  SpeakerRecord r;
  ASSERT_TRUE(ImportWdrText("[Driver]\nModel=\"" + std::string(40, 'x') + "\"\nFs=20\n", r).ok);
  EXPECT_EQ(r.model, std::string(31, 'x'));
  EXPECT_EQ(r.manufacturer, "");
  // Quotes around nothing are an empty text, not two quotes.
  ASSERT_TRUE(ImportWdrText("[Driver]\nBrand=\"\"\nModel=\"W5\"\nFs=20\n", r).ok);
  EXPECT_EQ(r.manufacturer, "");
  EXPECT_EQ(r.model, "W5");
}

TEST(WdrImport, NonDriverFilesAreRefusedAndChangeNothing) {
  const std::string files[] = {"",
                               "[Settings]\nFs=30\n",
                               "just some text\nFs=30\n",
                               "[Driver]\nBrand=Acme\nQts=0.4\nRe=6\n",
                               "[Driver]\nFs=0\nSd=abc\nMms=-1\n",
                               std::string("\x00\x01\x02[", 4)};
  for (const std::string& text : files) {
    SpeakerRecord r;
    r.model = "kept";
    r.values.fill(7.0);
    const WdrImportResult res = ImportWdrText(text, r);
    EXPECT_FALSE(res.ok) << text;
    EXPECT_NE(res.message.find("Not a driver file"), std::string::npos) << text;
    EXPECT_EQ(r.model, "kept");
    EXPECT_EQ(r.values[2], 7.0);
  }
}

TEST(WdrImport, ReadsFromFileAndReportsAMissingOne) {
  SpeakerRecord r;
  const WdrImportResult missing = ImportWdrFile("/nonexistent/folder/driver.wdr", r);
  EXPECT_FALSE(missing.ok);
  EXPECT_NE(missing.message.find("/nonexistent/folder/driver.wdr"), std::string::npos);

  const std::string path = ::testing::TempDir() + "wdr_import_test.wdr";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("[Driver]\nFs=33\n", f);
  std::fclose(f);
  ASSERT_TRUE(ImportWdrFile(path, r).ok);
  EXPECT_EQ(r.values[2], 33.0);
  std::remove(path.c_str());
}

}  // namespace
}  // namespace ducton
