#pragma once
// Driver database files (.dta): 250 records of 224 bytes, 56000 bytes, no header.

#include <array>
#include <string>

#include "engine/design.h"

namespace ducton {

constexpr int kSpeakerRecords = 250;
constexpr int kSpeakerRecordBytes = 224;
constexpr int kSpeakerDatabaseBytes = kSpeakerRecords * kSpeakerRecordBytes;
// A file this much larger than a database is not one.
constexpr int kSpeakerDatabaseMaxFileBytes = 2 * kSpeakerDatabaseBytes;

struct SpeakerRecord {
  std::string manufacturer, model,
      description;  // UTF-8; at most 31 Windows-1252 characters on file
  std::array<double, kSlots> values{};
};

// Texts: one character of code 0; DriverData[MinImpedanceSlot] = 1.0, the others 0.1.
SpeakerRecord BlankSpeakerRecord();
// True for the blank record's one-character text (not for an emptied one).
bool IsBlankText(const std::string& text);

struct SpeakerDatabase {
  std::array<SpeakerRecord, kSpeakerRecords + 1> rows;  // rows 1..250, 0 unused
};

// "Clear all": every row blank, then row 1's three texts "?".
void ClearSpeakerDatabase(SpeakerDatabase& db);

std::string WriteSpeakerDatabase(const SpeakerDatabase& db);  // 56000 bytes
// False (db unchanged) when bytes hold fewer than 250 records; extra bytes are ignored.
// A length byte above 31 is read as 31.
bool ReadSpeakerDatabase(const std::string& bytes, SpeakerDatabase& db);

// Shared with the database window and the main window's transfer.
struct DriverTransferRecord {
  DriverTexts texts{"None", "Default", "Speaker"};
  std::array<double, kSlots> values{};
};

}  // namespace ducton
