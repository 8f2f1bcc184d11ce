#pragma once
// Import of a WinISD driver file (.wdr): an INI file whose [Driver] section holds the driver
// in SI units. Keys and section names are case-insensitive; "0,35" reads like "0.35".

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "files/speaker_database.h"

namespace ducton {

struct WdrImportResult {
  bool ok = false;
  std::string message;  // why the file was refused
  // Names of the driver values the file lacks (or gives as 0) and that nothing in it could
  // derive, in slot order ("Sd", "Mms", ...): those slots keep the blank record's placeholder.
  std::vector<std::string> missing;
  std::optional<double> dcResistance;  // Re in ohms, when the file gives one
};

// Fills `record` only when the bytes hold a driver; on any refusal `record` is unchanged.
// Slots the file lacks are completed as the driver window completes them, or keep the blank
// record's values. A value that is not a positive number counts as absent. Brand, Model and
// Comment give the three texts; a text the file lacks is empty. WinISD files hold no minimum
// impedance, so that slot keeps the blank record's 1.0 (the coil resistance itself).
WdrImportResult ImportWdrText(const std::string& bytes, SpeakerRecord& record);

// Far more than a driver file's few lines; a larger file is not one.
constexpr std::size_t kWdrFileMaxBytes = 64 * 1024;

// Same, from a file; a file that cannot be read, or is larger, is refused with its own message.
WdrImportResult ImportWdrFile(const std::string& path, SpeakerRecord& record);

// A row an import may fill without asking: the blank record's values and no text beyond the
// blank text, an empty one or the "?" that "Clear all" leaves in row 1.
bool IsFreeRow(const SpeakerRecord& record);

// First row of `count` consecutive free rows at or below `from`; 0 when there are none.
int FirstFreeRun(const SpeakerDatabase& db, int from, int count);

// One line of an import summary: "name.wdr: row 12, Acme W5-100" with " - missing: Sd, Mms"
// when values are missing, or "name.wdr: not imported - why". Row 0 means not imported.
std::string ImportSummaryLine(const std::string& fileName, int row, const SpeakerRecord& record,
                              const WdrImportResult& result);

}  // namespace ducton
