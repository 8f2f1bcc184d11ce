/*
 * Checks the speaker table's file, 250 records of 224 bytes, by writing a table and then looking
 * at its bytes or reading it back. A record is three text fields of 32 bytes, each a length byte
 * and up to 31 characters in Windows-1252, followed from byte 96 by the slot values as 8-byte
 * doubles. The last tests take rows into a design and check the text of an imported driver file,
 * since both meet the same record type. Rows count from 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "engine/drivers.h"
#include "files/cp1252.h"
#include "files/speaker_database.h"
#include "files/wdr_import.h"

namespace ducton {
namespace {

// A blank text is one NUL character, not an empty string. It is built by count because the literal
// "\0" would end at once and give an empty one.
const std::string kBlank(1, '\0');

// Compares doubles by their bytes, since == would call -0.0 equal to 0.0 and a NaN unequal to
// itself.
std::uint64_t Bits(double v) {
  std::uint64_t b = 0;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// Row 1 starts at byte 0 and row 2 at byte 224.
std::string Record(const std::string& file, int row) {
  return file.substr(static_cast<std::size_t>(row - 1) * kSpeakerRecordBytes, kSpeakerRecordBytes);
}

// 0.1 and 1.0 as little-endian IEEE bytes.
const std::string kPointOne("\x9a\x99\x99\x99\x99\x99\xb9\x3f", 8);
// The length is given because the bytes begin with zeros, at which a plain literal would end.
const std::string kOne("\x00\x00\x00\x00\x00\x00\xf0\x3f", 8);

TEST(SpeakerDatabase, ClearedTableSavesBlankRecordsWithQuestionMarksInRowOne) {
  SpeakerDatabase db;
  ClearSpeakerDatabase(db);
  const std::string file = WriteSpeakerDatabase(db);
  ASSERT_EQ(file.size(), 56000u);

  std::string blank(kSpeakerRecordBytes, '\0');
  // Length 1 followed by a zero byte is the blank text as stored.
  for (int field = 0; field < 3; ++field) blank[32 * field] = 1;
  // Slot 5 alone holds 1.0, in bytes 136 to 143 of the record; the others hold 0.1.
  for (int i = 0; i < kSlots; ++i) blank.replace(96 + 8 * i, 8, i == 5 ? kOne : kPointOne);
  for (int row = 2; row <= kSpeakerRecords; ++row) ASSERT_EQ(Record(file, row), blank) << row;

  std::string first = blank;
  // The length byte is already 1, so only the character after it changes, at bytes 1, 33 and 65.
  for (int field = 0; field < 3; ++field) first[32 * field + 1] = '?';
  EXPECT_EQ(Record(file, 1), first);
}

TEST(SpeakerDatabase, SaveAndReopenGiveBackEveryTextAndValueBitForBit) {
  SpeakerDatabase db;
  ClearSpeakerDatabase(db);
  const double odd[] = {-0.0,
                        5e-324,
                        std::numeric_limits<double>::max(),
                        -1.0 / 3.0,
                        std::numeric_limits<double>::infinity(),
                        133.0};
  for (int row = 1; row <= kSpeakerRecords; ++row) {
    SpeakerRecord& r = db.rows[row];
    r.manufacturer = "Mfr " + std::to_string(row);
    r.model = row % 2 ? "" : "Caf\u00e9 \u20ac";
    r.description = std::string(31, static_cast<char>('A' + row % 26));
    // The index moves on with row and slot, so the values change places from record to record. The
    // largest double overflows to infinity in slots above 0, which must survive as well.
    for (int i = 0; i < kSlots; ++i) r.values[i] = odd[(row + i) % 6] * (i + 1);
  }
  db.rows[7].values[3] = std::nan("");

  SpeakerDatabase back;
  ASSERT_TRUE(ReadSpeakerDatabase(WriteSpeakerDatabase(db), back));
  for (int row = 1; row <= kSpeakerRecords; ++row) {
    EXPECT_EQ(back.rows[row].manufacturer, db.rows[row].manufacturer);
    EXPECT_EQ(back.rows[row].model, db.rows[row].model);
    EXPECT_EQ(back.rows[row].description, db.rows[row].description);
    for (int i = 0; i < kSlots; ++i) {
      ASSERT_EQ(Bits(back.rows[row].values[i]), Bits(db.rows[row].values[i])) << row << " " << i;
    }
  }
}

TEST(SpeakerDatabase, TextsAreWrittenInTheCodePageAndCutTo31Bytes) {
  SpeakerDatabase db;
  ClearSpeakerDatabase(db);
  db.rows[2].manufacturer = "\u00e9\u20ac";
  db.rows[2].model = std::string(40, 'x');
  const std::string rec = Record(WriteSpeakerDatabase(db), 2);
  // The five UTF-8 bytes of the two characters become E9 and 80, and the length byte counts those
  // two bytes.
  EXPECT_EQ(rec.substr(0, 3), std::string("\x02\xe9\x80", 3));
  EXPECT_EQ(rec[32], 31);
  EXPECT_EQ(rec.substr(33, 31), std::string(31, 'x'));

  SpeakerDatabase back;
  ASSERT_TRUE(ReadSpeakerDatabase(WriteSpeakerDatabase(db), back));
  EXPECT_EQ(back.rows[2].model, std::string(31, 'x'));
}

TEST(SpeakerDatabase, ShortFileChangesNothingAndLongFileReadsItsFirstRecords) {
  SpeakerDatabase source;
  ClearSpeakerDatabase(source);
  source.rows[250].manufacturer = "Last";
  const std::string file = WriteSpeakerDatabase(source);

  SpeakerDatabase db;
  ClearSpeakerDatabase(db);
  db.rows[1].model = "keep";
  // Nothing at all, one whole record and a file one byte short: even complete records at the front
  // are not taken over from a short file.
  for (const std::size_t size : {std::size_t{0}, std::size_t{224}, file.size() - 1}) {
    EXPECT_FALSE(ReadSpeakerDatabase(file.substr(0, size), db)) << size;
    EXPECT_EQ(db.rows[1].model, "keep");
    EXPECT_TRUE(IsBlankText(db.rows[250].manufacturer));
  }

  ASSERT_TRUE(ReadSpeakerDatabase(file + std::string(500, '\x7f'), db));
  EXPECT_EQ(db.rows[250].manufacturer, "Last");
  // The "?" that clearing gave the source's row 1 has replaced "keep", so a successful read
  // overwrites the old rows.
  EXPECT_EQ(db.rows[1].model, "?");
}

TEST(SpeakerDatabase, LengthByteLimitsTheTextAndLeftoverBytesAreIgnored) {
  SpeakerDatabase db;
  ClearSpeakerDatabase(db);
  std::string f = WriteSpeakerDatabase(db);
  // A length of 200 is held to the 31 bytes of the field, so the text does not run on into the
  // model.
  f[0] = static_cast<char>(200);  // damaged: above 31
  f.replace(1, 31, std::string(31, 'M'));
  f[32] = 2;  // "ab" followed by remains of a longer text
  f.replace(33, 31, "abcdefgh" + std::string(23, 'z'));
  // The "?" left behind by clearing stays in the field, yet length 0 makes the text empty.
  f[64] = 0;

  ASSERT_TRUE(ReadSpeakerDatabase(f, db));
  EXPECT_EQ(db.rows[1].manufacturer, std::string(31, 'M'));
  EXPECT_EQ(db.rows[1].model, "ab");
  EXPECT_EQ(db.rows[1].description, "");
  EXPECT_EQ(db.rows[1].values[5], 1.0);
}

TEST(SpeakerDatabase, BlankRecordAndBlankText) {
  const SpeakerRecord r = BlankSpeakerRecord();
  EXPECT_EQ(r.manufacturer, kBlank);
  EXPECT_EQ(r.model, kBlank);
  EXPECT_EQ(r.description, kBlank);
  for (int i = 0; i < kSlots; ++i) EXPECT_EQ(r.values[i], i == 5 ? 1.0 : 0.1) << i;
  EXPECT_TRUE(IsBlankText(kBlank));
  // Only the single NUL counts as blank; an empty text and two NULs do not.
  EXPECT_FALSE(IsBlankText(""));
  EXPECT_FALSE(IsBlankText(std::string(2, '\0')));
}

// A row is one driver: a blank one, a classic file's (whose unused slots keep the blank 0.1) and
// an imported one go into the design as one driver.
TEST(SpeakerDatabase, RowsCopiedIntoTheDesignAreOneDriver) {
  SpeakerRecord imported;
  ASSERT_TRUE(ImportWdrText("[Driver]\nFs=30\nQms=4\nQes=0.5\nSd=0.0133\nMms=0.02\n", imported).ok);
  SpeakerRecord classic = BlankSpeakerRecord();
  classic.values[DiameterSlot] = 133;  // typed into the blank row, the spare slots left
  for (const SpeakerRecord& row : {BlankSpeakerRecord(), classic, imported}) {
    Design d = StartupDesign();
    // The whole slot array is replaced, so nothing of the startup design's driver can affect the
    // count.
    d.DriverData = row.values;
    EXPECT_EQ(DriverCount(d), 1);
    EXPECT_FALSE(DriversInSeries(d));
  }
}

// A driver file's text that only looks like UTF-8 is read as Windows-1252, so the record never
// holds bytes the database would write as '?'.
TEST(WdrImport, MalformedUtf8TextIsReadAsWindows1252) {
  SpeakerRecord r;
  // C0 AF is an overlong form and ED A0 80 a surrogate. Both follow the lead and continuation
  // pattern of UTF-8 but are not valid in it, so each byte is taken as a character of its own, 80
  // as the euro sign.
  ASSERT_TRUE(ImportWdrText("[Driver]\nFs=30\nBrand=A\xC0\xAF\nModel=\xED\xA0\x80\n", r).ok);
  EXPECT_EQ(r.manufacturer, "A\u00C0\u00AF");
  EXPECT_EQ(r.model, "\u00ED\u00A0\u20AC");
  EXPECT_EQ(Utf8ToCp1252(r.manufacturer), "A\xC0\xAF");
}

}  // namespace
}  // namespace ducton
