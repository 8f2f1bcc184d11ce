#pragma once
// The database window's edits of the table: a row inserted or deleted, a typed text stored.

#include <string>

#include "files/speaker_database.h"

namespace ducton {

constexpr int kDatabaseTextLimit = 31;  // characters of a driver text a cell keeps

// A blank row at `row` (1..250), the rows from there on moving down one. Refused, changing
// nothing, when the last row holds a driver, which would fall off the end.
bool InsertBlankRow(SpeakerDatabase& db, int row);
// Removes `row` (1..250); the rows below move up and the last row becomes blank.
void DeleteRow(SpeakerDatabase& db, int row);

// The first `count` characters of a UTF-8 text (a character may take several bytes).
std::string FirstCharacters(const std::string& utf8, int count);

struct StoredText {
  std::string text;
  bool fromAbove = false;  // the cell then shows the stored text instead of what was typed
};
// What a typed cell stores: its first 31 characters, or, for a lone ", those of the cell above.
StoredText StoredCellText(const std::string& typed, const std::string& above);

}  // namespace ducton
