#pragma once
// Job files (.dcn): 117 text lines, CR LF, Windows-1252 texts.

#include <array>
#include <cstddef>
#include <string>

#include "engine/design.h"

namespace ducton {

struct JobDescription {
  std::array<std::string, 3> lines{"Startup default data", "", ""};
};

// The whole file text, exactly as written (CR LF line ends, Windows-1252 bytes).
std::string WriteJobText(const Design& d, const JobDescription& job);

// Why the design cannot be saved as a job, or empty: a number that is not finite would be
// written as a text the reader refuses ("line 46 (Total volume - liters) is INF, which a job
// file cannot hold"). Every save asks first; WriteJobText is for a design that can be saved.
std::string JobUnwritable(const Design& d);

// One number line: 17 characters, 9 significant digits (" 2.50000000E+0001").
std::string JobNumber(double v);
// The value a job file keeps of v: its number line as the reader reads it back.
double JobKept(double v);
// The design as its job file keeps it: every number as JobKept has it (the texts as they are).
Design JobKeptDesign(const Design& d);

// CannotOpen: not a job file at all. The others name the line at fault: a kind line that is not
// a number, a file that ends before its last line (cut), a number beyond the range of a double.
enum class JobReadError { None, CannotOpen, NotANumber, Cut, OutOfRange };
struct JobReadResult {
  JobReadError error = JobReadError::None;
  std::string message;  // NotANumber, Cut, OutOfRange: names the line or the text at fault
  std::string reason;   // for CannotOpen: why the file is not a job ("the file is empty")
};

// Reads a whole file's bytes. Takes the design and description over only when the whole
// read succeeded; on any error both are left exactly as they were.
JobReadResult ReadJobText(const std::string& bytes, Design& d, JobDescription& job);

// Far more than any job file holds (117 lines, about 2 KB); a larger file is not a job.
// (Reads: files/file_read.h; saves: files/safe_save.h.)
constexpr std::size_t kJobFileMaxBytes = 64 * 1024;

}  // namespace ducton
