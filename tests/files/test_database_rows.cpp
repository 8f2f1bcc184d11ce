/*
 * Checks that inserting and deleting shift whole rows of the fixed-size speaker table, and that
 * typed cell text is cut or copied before it is stored. Rows count from 1 to kSpeakerRecords, so
 * an insertion needs the last row to be blank, while a deletion leaves it blank.
 */
#include <gtest/gtest.h>

#include <string>

#include "files/database_rows.h"

namespace ducton {
namespace {

SpeakerDatabase Numbered(int rows) {
  SpeakerDatabase db;
  ClearSpeakerDatabase(db);
  // Each row carries its own number twice, in the text and in a value, so a test can tell where it
  // came from and whether both parts moved together. Rows past the count stay blank.
  for (int r = 1; r <= rows; ++r) {
    db.rows[r].manufacturer = "M" + std::to_string(r);
    db.rows[r].values[QmsSlot] = r;
  }
  return db;
}

TEST(DatabaseRows, InsertMovesTheRowsBelowDownAndLeavesABlankRow) {
  SpeakerDatabase db = Numbered(5);
  ASSERT_TRUE(InsertBlankRow(db, 3));
  EXPECT_EQ(db.rows[2].manufacturer, "M2");
  EXPECT_TRUE(IsBlankText(db.rows[3].manufacturer));
  EXPECT_EQ(db.rows[3].values, BlankSpeakerRecord().values);
  EXPECT_EQ(db.rows[4].manufacturer, "M3");
  EXPECT_EQ(db.rows[6].manufacturer, "M5");
  EXPECT_EQ(db.rows[6].values[QmsSlot], 5.0);
}

TEST(DatabaseRows, InsertIsRefusedWhenTheLastRowHoldsADriver) {
  SpeakerDatabase db = Numbered(kSpeakerRecords);
  const SpeakerDatabase before = db;
  EXPECT_FALSE(InsertBlankRow(db, 1));
  for (int r = 1; r <= kSpeakerRecords; ++r)
    EXPECT_EQ(db.rows[r].manufacturer, before.rows[r].manufacturer);
  // An emptied text is not a blank row: the driver it belongs to would still be lost.
  db.rows[kSpeakerRecords].manufacturer.clear();
  EXPECT_FALSE(InsertBlankRow(db, 1));
}

TEST(DatabaseRows, DeleteMovesTheRowsBelowUpAndBlanksTheLast) {
  SpeakerDatabase db = Numbered(kSpeakerRecords);
  DeleteRow(db, 2);
  EXPECT_EQ(db.rows[1].manufacturer, "M1");
  EXPECT_EQ(db.rows[2].manufacturer, "M3");
  // The table has 250 rows, so row 249 now holds what was row 250.
  EXPECT_EQ(db.rows[kSpeakerRecords - 1].manufacturer, "M250");
  EXPECT_TRUE(IsBlankText(db.rows[kSpeakerRecords].manufacturer));
  // Nothing lies below the last row to move up; row 249 must keep its driver.
  DeleteRow(db, kSpeakerRecords);
  EXPECT_TRUE(IsBlankText(db.rows[kSpeakerRecords].manufacturer));
  EXPECT_EQ(db.rows[kSpeakerRecords - 1].manufacturer, "M250");
}

TEST(DatabaseRows, StoredTextIsCutTo31CharactersNotBytes) {
  const std::string forty(40, 'x');
  EXPECT_EQ(StoredCellText(forty, "").text, forty.substr(0, 31));
  EXPECT_FALSE(StoredCellText(forty, "").fromAbove);
  std::string umlauts;
  for (int i = 0; i < 40; ++i) umlauts += "\xC3\xBC";  // u with diaeresis, two bytes each
  // 31 characters of two bytes each; a cut at 31 bytes would split the sixteenth character.
  EXPECT_EQ(StoredCellText(umlauts, "").text, umlauts.substr(0, 62));
  const std::string clef = "\xF0\x9D\x84\x9E";  // outside the basic plane: four bytes
  std::string clefs;
  for (int i = 0; i < 32; ++i) clefs += clef;
  EXPECT_EQ(StoredCellText(clefs, "").text, clefs.substr(0, 31 * 4));
  EXPECT_EQ(StoredCellText("short", "").text, "short");
}

TEST(DatabaseRows, LoneQuoteCopiesTheCellAboveCut) {
  const StoredText copied = StoredCellText("\"", std::string(40, 'a'));
  EXPECT_TRUE(copied.fromAbove);
  EXPECT_EQ(copied.text, std::string(31, 'a'));
  // Near misses are stored as typed, even the empty text: a copy needs one quote and nothing else.
  for (const char* typed : {"\"\"", " \"", "\"x", ""}) {
    const StoredText kept = StoredCellText(typed, "above");
    EXPECT_FALSE(kept.fromAbove) << typed;
    EXPECT_EQ(kept.text, typed);
  }
}

}  // namespace
}  // namespace ducton
