#pragma once
// Import of a WinISD driver file (.wdr): an INI file whose [Driver] section holds the driver
// in SI units. Keys and section names are case-insensitive; "0,35" reads like "0.35".

#include <cstddef>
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

// Far more than a driver file's few lines; a larger file is not one.
constexpr std::size_t kWdrFileMaxBytes = 64 * 1024;

// Same, from a file; a file that cannot be read, or is larger, is refused with its own message.
WdrImportResult ImportWdrFile(const std::string& path, SpeakerRecord& record);

}  // namespace ducton
