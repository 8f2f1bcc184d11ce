// The job reader: a refused file leaves the design alone; a read one holds finite values and
// valid texts, and writing it gives a file that reads back to the same text and design.
#include <cstdint>

#include "files/cp1252.h"
#include "files/job_file.h"
#include "tests/fuzz/fuzz_checks.h"

using namespace ducton;
using namespace ducton::fuzz;

namespace {

void RequireSound(const Design& d, const JobDescription& job) {
  FUZZ_REQUIRE(AllFinite(d.DriverData) && AllFinite(d.PipeData));
  FUZZ_REQUIRE(AllFinite(d.SectionAreas) && AllFinite(d.SectionDamping));
  FUZZ_REQUIRE(d.StuffingKind >= AcoustaStuf && d.StuffingKind <= Unlisted);
  FUZZ_REQUIRE(d.TaperKind >= Linear && d.TaperKind <= Special);
  FUZZ_REQUIRE(IsUtf8(d.texts.manufacturer) && IsUtf8(d.texts.model) &&
               IsUtf8(d.texts.description));
  for (const std::string& line : job.lines) FUZZ_REQUIRE(IsUtf8(line));
}

// Nine significant digits on file: a value read back is within half a unit of the ninth.
bool CloseOnFile(double read, double written) {
  return std::abs(read - written) <= 5.000001e-9 * std::abs(read);
}

template <std::size_t N>
bool AllCloseOnFile(const std::array<double, N>& read, const std::array<double, N>& written) {
  for (std::size_t i = 0; i < N; ++i) {
    if (!CloseOnFile(read[i], written[i])) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Design start = StartupDesign();
  const JobDescription startJob;
  Design d = start;
  JobDescription job = startJob;
  const JobReadResult r = ReadJobText(Bytes(data, size), d, job);
  if (r.error != JobReadError::None) {
    FUZZ_REQUIRE(SameDesign(d, start) && job.lines == startJob.lines);
    FUZZ_REQUIRE(!r.message.empty());
    return 0;
  }
  RequireSound(d, job);

  const std::string written = WriteJobText(d, job);
  Design again = start;
  JobDescription againJob;
  FUZZ_REQUIRE(ReadJobText(written, again, againJob).error == JobReadError::None);
  FUZZ_REQUIRE(SameTexts(again.texts, d.texts) && againJob.lines == job.lines);
  FUZZ_REQUIRE(again.TaperKind == d.TaperKind && again.StuffingKind == d.StuffingKind);
  FUZZ_REQUIRE(AllCloseOnFile(d.DriverData, again.DriverData));
  FUZZ_REQUIRE(AllCloseOnFile(d.PipeData, again.PipeData));
  FUZZ_REQUIRE(AllCloseOnFile(d.SectionAreas, again.SectionAreas));
  FUZZ_REQUIRE(AllCloseOnFile(d.SectionDamping, again.SectionDamping));
  // Once written, a design is what its file says: it writes the same text again.
  FUZZ_REQUIRE(WriteJobText(again, againJob) == written);
  return 0;
}
