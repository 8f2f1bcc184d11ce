// The .wdr import: a refused file leaves the record alone and says why; an imported record has
// valid texts of at most 31 characters and finite values, and reads back equal from a database
// file (texts as the code page holds them).
#include <cstdint>

#include "files/cp1252.h"
#include "files/speaker_database.h"
#include "files/wdr_import.h"
#include "tests/fuzz/fuzz_checks.h"

using namespace ducton;
using namespace ducton::fuzz;

namespace {

SpeakerRecord Before() {
  SpeakerRecord r = BlankSpeakerRecord();
  r.manufacturer = "kept";
  r.values[2] = 33.0;
  return r;
}

std::string AsStored(const std::string& text) { return Cp1252ToUtf8(Utf8ToCp1252(text)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const SpeakerRecord before = Before();
  SpeakerRecord record = before;
  const WdrImportResult r = ImportWdrText(Bytes(data, size), record);
  if (!r.ok) {
    FUZZ_REQUIRE(SameRecord(record, before));
    FUZZ_REQUIRE(!r.message.empty());
    return 0;
  }
  for (const std::string* text : {&record.manufacturer, &record.model, &record.description}) {
    FUZZ_REQUIRE(IsUtf8(*text) && CodePoints(*text) <= 31);
  }
  FUZZ_REQUIRE(AllFinite(record.values));

  SpeakerDatabase db;
  ClearSpeakerDatabase(db);
  db.rows[7] = record;
  SpeakerDatabase again;
  FUZZ_REQUIRE(ReadSpeakerDatabase(WriteSpeakerDatabase(db), again));
  const SpeakerRecord& back = again.rows[7];
  FUZZ_REQUIRE(SameBits(back.values, record.values));
  FUZZ_REQUIRE(back.manufacturer == AsStored(record.manufacturer));
  FUZZ_REQUIRE(back.model == AsStored(record.model));
  FUZZ_REQUIRE(back.description == AsStored(record.description));
  return 0;
}
