#pragma once
// Import of a WinISD driver file (.wdr): an INI file whose [Driver] section holds the driver
// in SI units. Keys and section names are case-insensitive; "0,35" reads like "0.35".

#include <string>

#include "files/speaker_database.h"

namespace ducton {

struct WdrImportResult {
  bool ok = false;
  std::string message;  // why the file was refused
};

// Fills `record` only when the bytes hold a driver; on any refusal `record` is unchanged.
// Slots the file lacks are completed as the driver window completes them, or keep the blank
// record's values. A value that is not a positive number counts as absent.
WdrImportResult ImportWdrText(const std::string& bytes, SpeakerRecord& record);

// Same, from a file; a file that cannot be read is refused with its own message.
WdrImportResult ImportWdrFile(const std::string& path, SpeakerRecord& record);

}  // namespace ducton
