/*
 * Writes a design and its description as a fixed sequence of text lines and reads such text back.
 * Writer and reader agree by line position alone, so the order in which JobLines adds lines must
 * match the line constants used for reading. Numbers keep nine significant digits; JobKept finds
 * what a save leaves of a value by sending it through the same number writer and reader.
 * WriteJobText does not check its values, so JobUnwritable has to be asked before it.
 */
#include "files/job_file.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "entry/kind_names.h"
#include "entry/numbers.h"
#include "entry/slot_table.h"
#include "files/cp1252.h"

namespace ducton {
namespace {

// These constants restate the layout of JobLines and fit it with 16 slots and 32 elements: driver
// data from 16, a blank and a heading, pipe data from 34 (16 + 16 + 2), areas from 52, a blank,
// damping from 85 (52 + 32 + 1), and "End" on 117.
constexpr int kJobLines = 117;
// First line (counted from 1) of each group the reader takes.
constexpr int kDescriptionLine = 3, kStuffingLine = 7, kTaperLine = 8, kDriverTextLine = 11;
constexpr int kDriverDataLine = 16, kPipeDataLine = 34, kAreaLine = 52, kDampingLine = 85;
constexpr char kEndOfFile = 26;
const char* const kCannotOpen = "Error - can not open file";

// A line break or end-of-file mark inside a text would shift every later line of the file.
std::string FileText(const std::string& utf8) {
  // Control characters pass through the conversion unchanged, so they are replaced in the
  // converted bytes.
  std::string bytes = Utf8ToCp1252(utf8);
  for (char& c : bytes) {
    if (c == '\r' || c == '\n' || c == kEndOfFile) c = ' ';
  }
  return bytes;
}

std::vector<std::string> JobLines(const Design& d, const JobDescription& job) {
  std::vector<std::string> lines{"DCN", ""};
  for (const std::string& t : job.lines) lines.push_back(FileText(t));
  lines.push_back("");
  // The digit must come first on a kind line, as ReadKind looks at nothing else; the name after it
  // is not read back.
  lines.push_back(std::to_string(d.StuffingKind) + " : " + StuffingKindName(d.StuffingKind).file);
  lines.push_back(std::to_string(d.TaperKind) + " : " + TaperKindName(d.TaperKind).file);
  lines.insert(lines.end(), {"", "Driver mfr. / model / description -"});
  lines.push_back(FileText(d.texts.manufacturer));
  lines.push_back(FileText(d.texts.model));
  lines.push_back(FileText(d.texts.description));
  lines.insert(lines.end(), {"", "Driver data -"});
  for (double v : d.DriverData) lines.push_back(JobNumber(v));
  lines.insert(lines.end(), {"", "Pipe data -"});
  for (double v : d.PipeData) lines.push_back(JobNumber(v));
  lines.insert(lines.end(), {"", "Pipe sections - area and damping"});
  // Sections count from 1; element 0 of the arrays is not written.
  for (int i = 1; i <= kElements; ++i) lines.push_back(JobNumber(d.SectionAreas[i]));
  lines.push_back("");
  for (int i = 1; i <= kElements; ++i) lines.push_back(JobNumber(d.SectionDamping[i]));
  // This last line lets CheckWhole notice a file cut inside its final number: such a file has 116
  // lines and is refused instead of giving a shortened value.
  lines.push_back("End");
  return lines;
}

// CR, LF and CR LF all end a line; character 26 ends the file.
std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  // Tells a last line without a line break from nothing after the last break: "A\r\nB" gives two
  // lines, "A\r\n" one.
  bool open = false;
  for (std::size_t i = 0; i < bytes.size() && bytes[i] != kEndOfFile; ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      open = false;
      // Skips the LF of a CR LF pair, which would otherwise add an empty line after each real one
      // and shift every position.
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      line += c;
      open = true;
    }
  }
  if (open) lines.push_back(line);
  return lines;
}

// The text is cut at the end-of-file mark before the first three characters are compared, so a
// mark inside them fails the test. Whatever follows "DCN" on the line is not looked at.
bool HasMagic(const std::string& bytes) {
  const std::string head = bytes.substr(0, bytes.find(kEndOfFile)).substr(0, 3);
  return head == "DCN";
}

// A line that is not a number gives 2E-12 (one beyond a double's range refuses the file).
double LineValue(const NumberReading& r) { return r.kind == NumberText::Number ? r.value : 2e-12; }

// A job whose lines stop early has lost values, which would read as 2E-12 and change the design.
JobReadResult CheckWhole(const std::vector<std::string>& lines) {
  if (lines.size() >= static_cast<std::size_t>(kJobLines)) return {};
  return {
      JobReadError::Cut,
      "the file ends at line " + std::to_string(lines.size()) + " of " + std::to_string(kJobLines),
      {}};
}

// `count` number lines from line `first` on; a number too large for a double cannot be held.
JobReadResult ReadNumberLines(const std::vector<std::string>& lines, int first, int count,
                              double* values) {
  for (int i = 0; i < count; ++i) {
    // The index is not checked here: CheckWhole must have passed first. Line numbers count from 1,
    // the vector from 0, hence the - 1.
    const std::string& line = lines[first + i - 1];
    const NumberReading r = ReadNumberText(line);
    if (r.kind == NumberText::OutOfRange) {
      const std::string text = line.substr(line.find_first_not_of(' '));
      return {JobReadError::OutOfRange,
              "line " + std::to_string(first + i) + ": " + text + " is out of range",
              {}};
    }
    values[i] = LineValue(r);
  }
  return {};
}

// Only the first character of a kind line counts.
JobReadResult ReadKind(const std::string& line, int lineNumber, std::int32_t highest,
                       std::int32_t& kind) {
  // One digit is taken, so "12" reads as kind 1. An empty line is refused here too, before line[0]
  // is used as a digit.
  if (line.empty() || line[0] < '0' || line[0] > '9') {
    return {JobReadError::NotANumber,
            "'" + Cp1252ToUtf8(line.substr(0, 1)) + "' is not a valid integer value",
            {}};
  }
  const std::int32_t v = line[0] - '0';
  // A digit above the highest kind is reported as CannotOpen, with the line and the permitted
  // range in the reason, unlike a missing digit, which is NotANumber.
  if (v > highest) {
    return {JobReadError::CannotOpen, kCannotOpen,
            "line " + std::to_string(lineNumber) + ": the kind " + std::to_string(v) +
                " is not one of 0 to " + std::to_string(highest)};
  }
  kind = v;
  return {};
}

// What number `index` of the group from line `first` holds, as the windows name it.
std::string NumberName(int first, int index) {
  // The group is recognised by its first line number, so callers must pass one of the four data
  // line constants. Index 0 is section 1.
  if (first == kAreaLine || first == kDampingLine) {
    return std::string(first == kAreaLine ? "the area" : "the damping") + " of section " +
           std::to_string(index + 1);
  }
  const bool driver = first == kDriverDataLine;
  if (driver && index == DriverCountSlot) return "Number of drivers";
  if (driver && index == WiringSlot) return "Wiring";
  // Slots past the last named one, and named ones whose window label is empty, fall through to the
  // "spare" wording.
  if (index <= (driver ? int{VasSlot} : int{PortLengthSlot})) {
    const SlotEntry& e = driver ? DriverSlotEntry(index) : PipeSlotEntry(index);
    if (*e.window.metric) return e.window.metric;
  }
  return std::string(driver ? "spare driver" : "spare pipe") + " slot " + std::to_string(index);
}

}  // namespace

// Goes through the four number groups in file order and reports the first value that is not
// finite, under the line number it would have in the file. The section pointers start at element
// 1, so index 0 means section 1 here and in NumberName.
std::string JobUnwritable(const Design& d) {
  for (const auto& [first, count, values] :
       {std::tuple{kDriverDataLine, kSlots, d.DriverData.data()},
        std::tuple{kPipeDataLine, kSlots, d.PipeData.data()},
        std::tuple{kAreaLine, kElements, &d.SectionAreas[1]},
        std::tuple{kDampingLine, kElements, &d.SectionDamping[1]}}) {
    for (int i = 0; i < count; ++i) {
      if (std::isfinite(values[i])) continue;
      // JobNumber pads these words with blanks on the left to 17 characters; the message drops the
      // blanks.
      const std::string number = JobNumber(values[i]);
      return "line " + std::to_string(first + i) + " (" + NumberName(first, i) + ") is " +
             number.substr(number.find_first_not_of(' ')) + ", which a job file cannot hold";
    }
  }
  return {};
}

// Builds a sign or blank, one digit, a point, eight digits, and E with a signed four-digit
// exponent, 17 characters in all. For 25 the digits are 250000000 and the exponent 1, giving "
// 2.50000000E+0001". Zero skips the rounding and keeps its nine zeros; a negative zero gets no
// minus sign.
std::string JobNumber(double v) {
  if (!std::isfinite(v)) {
    const std::string t = std::isnan(v) ? "NAN" : (v < 0 ? "-INF" : "INF");
    return std::string(17 - t.size(), ' ') + t;
  }
  std::string digits = "000000000";
  int exponent = 0;
  if (v != 0.0) digits = RoundedSignificantDigits(v, 9, exponent);
  char tail[16];
  std::snprintf(tail, sizeof tail, "E%c%04d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return std::string(1, v < 0 ? '-' : ' ') + digits[0] + "." + digits.substr(1) + tail;
}

// Nine digits survive: one third comes back as 0.333333333.
double JobKept(double v) { return LineValue(ReadNumberText(JobNumber(v))); }

// Element 0 of the section arrays is copied as it is, since the file does not hold it.
Design JobKeptDesign(const Design& d) {
  Design kept = d;
  for (double& v : kept.DriverData) v = JobKept(v);
  for (double& v : kept.PipeData) v = JobKept(v);
  for (int i = 1; i <= kElements; ++i) {
    kept.SectionAreas[i] = JobKept(d.SectionAreas[i]);
    kept.SectionDamping[i] = JobKept(d.SectionDamping[i]);
  }
  return kept;
}

std::string WriteJobText(const Design& d, const JobDescription& job) {
  std::string text;
  for (const std::string& line : JobLines(d, job)) text += line + "\r\n";
  return text;
}

JobReadResult ReadJobText(const std::string& bytes, Design& d, JobDescription& job) {
  if (!HasMagic(bytes)) {
    return {JobReadError::CannotOpen, kCannotOpen,
            bytes.empty() ? "the file is empty" : "it does not begin with \"DCN\""};
  }
  const std::vector<std::string> lines = SplitLines(bytes);
  // The length is checked before any line is fetched, because `line` and ReadNumberLines index
  // without a check of their own.
  JobReadResult r = CheckWhole(lines);
  if (r.error != JobReadError::None) return r;
  const auto line = [&lines](int n) -> const std::string& { return lines[n - 1]; };

  // The copies start from the caller's values, so whatever the file does not hold stays as it was;
  // an early return below simply drops them.
  Design next = d;
  JobDescription nextJob = job;
  for (int i = 0; i < 3; ++i) nextJob.lines[i] = Cp1252ToUtf8(line(kDescriptionLine + i));
  r = ReadKind(line(kStuffingLine), kStuffingLine, Unlisted, next.StuffingKind);
  if (r.error != JobReadError::None) return r;
  r = ReadKind(line(kTaperLine), kTaperLine, Special, next.TaperKind);
  if (r.error != JobReadError::None) return r;
  next.texts.manufacturer = Cp1252ToUtf8(line(kDriverTextLine));
  next.texts.model = Cp1252ToUtf8(line(kDriverTextLine + 1));
  next.texts.description = Cp1252ToUtf8(line(kDriverTextLine + 2));
  for (const auto& [first, count, values] :
       {std::tuple{kDriverDataLine, kSlots, next.DriverData.data()},
        std::tuple{kPipeDataLine, kSlots, next.PipeData.data()},
        std::tuple{kAreaLine, kElements, &next.SectionAreas[1]},
        std::tuple{kDampingLine, kElements, &next.SectionDamping[1]}}) {
    r = ReadNumberLines(lines, first, count, values);
    if (r.error != JobReadError::None) return r;
  }
  d = next;
  job = nextJob;
  return {};
}

}  // namespace ducton
