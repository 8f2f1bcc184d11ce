// The database reader: a refused file leaves the database alone; a read one has valid texts
// of at most 31 characters and writes a file that reads back to the same records, bit for bit.
// Values are the file's raw doubles, kept as they are (a design takes them only through its
// checks), so they need not be finite.
#include <cstdint>

#include "files/cp1252.h"
#include "files/speaker_database.h"
#include "tests/fuzz/fuzz_checks.h"

using namespace ducton;
using namespace ducton::fuzz;

namespace {

const SpeakerDatabase& Cleared() {
  static const SpeakerDatabase db = [] {
    SpeakerDatabase cleared;
    ClearSpeakerDatabase(cleared);
    return cleared;
  }();
  return db;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SpeakerDatabase db = Cleared();
  if (!ReadSpeakerDatabase(Bytes(data, size), db)) {
    FUZZ_REQUIRE(SameDatabase(db, Cleared()));
    return 0;
  }
  FUZZ_REQUIRE(size >= static_cast<std::size_t>(kSpeakerDatabaseBytes));
  for (int row = 1; row <= kSpeakerRecords; ++row) {
    for (const std::string* text :
         {&db.rows[row].manufacturer, &db.rows[row].model, &db.rows[row].description}) {
      FUZZ_REQUIRE(IsUtf8(*text) && CodePoints(*text) <= 31);
    }
  }
  const std::string written = WriteSpeakerDatabase(db);
  FUZZ_REQUIRE(written.size() == static_cast<std::size_t>(kSpeakerDatabaseBytes));
  SpeakerDatabase again = Cleared();
  FUZZ_REQUIRE(ReadSpeakerDatabase(written, again));
  FUZZ_REQUIRE(SameDatabase(again, db));
  return 0;
}
