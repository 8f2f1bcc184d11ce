/*
 * Edits the speaker table by moving whole records within its fixed range of rows, counted from 1,
 * and cuts cell texts by characters.
 */
#include "files/database_rows.h"

namespace ducton {

bool InsertBlankRow(SpeakerDatabase& db, int row) {
  if (row < 1 || row > kSpeakerRecords) return false;
  if (!IsBlankText(db.rows[kSpeakerRecords].manufacturer)) return false;
  // From the bottom up, each record is copied before it is overwritten; the other way round, the
  // record at `row` would fill all rows below.
  for (int r = kSpeakerRecords; r > row; --r) db.rows[r] = db.rows[r - 1];
  db.rows[row] = BlankSpeakerRecord();
  return true;
}

void DeleteRow(SpeakerDatabase& db, int row) {
  if (row < 1 || row > kSpeakerRecords) return;
  for (int r = row; r < kSpeakerRecords; ++r) db.rows[r] = db.rows[r + 1];
  db.rows[kSpeakerRecords] = BlankSpeakerRecord();
}

std::string FirstCharacters(const std::string& utf8, int count) {
  std::size_t end = 0;
  for (int n = 0; n < count && end < utf8.size(); ++n) {
    ++end;
    while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) ++end;
  }
  return utf8.substr(0, end);
}

StoredText StoredCellText(const std::string& typed, const std::string& above) {
  if (typed == "\"") return {FirstCharacters(above, kDatabaseTextLimit), true};
  return {FirstCharacters(typed, kDatabaseTextLimit), false};
}

}  // namespace ducton
