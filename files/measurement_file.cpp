/*
 * Parses text tables of frequency, magnitude and optional phase, and gives the magnitude at a
 * frequency between the points. A path's ending chooses the kind, the file is read whole, and a
 * Reader takes it line by line until the first problem, which ends the loop and becomes the
 * message. The points of a successful read have frequencies above zero and strictly rising;
 * MagnitudeAt relies on both for its logarithms and its binary search.
 */
#include "files/measurement_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "files/file_read.h"

namespace ducton {
namespace {

// How far outside the measured range, in ln f, a frequency still counts as the end: the four
// decimals a file rounds 10.293 Hz to are 5e-6 of it.
constexpr double kEndTolerance = 1e-5;

// MeasurementKindOf compares the last four characters of a path, so an ending here must have
// exactly four. The refusal message lists the kinds in the order of this table.
struct KindName {
  MeasurementKind kind;
  const char* ending;  // in lower case
  const char* what;
};
const KindName kKindNames[] = {{MeasurementKind::Response, ".frd", "response"},
                               {MeasurementKind::Impedance, ".zma", "impedance"}};

// '\r' counts as blank because lines are split at '\n' alone: Trim then removes the CR of a CR LF
// file.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Trim(const std::string& s) {
  std::size_t first = 0, last = s.size();
  while (first < last && IsBlank(s[first])) ++first;
  while (last > first && IsBlank(s[last - 1])) --last;
  return s.substr(first, last - first);
}

// A sign, a point, then a digit: "-.5", "+3", "20".
bool StartsWithNumber(const std::string& s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  if (i < s.size() && s[i] == '.') ++i;
  return i < s.size() && IsDigit(s[i]);
}

// A comma separates only where nothing else does, or where it stands beside a blank
// ("20, 80.5"); otherwise it is the decimal comma of "20,5 80,1".
bool CommaSeparates(const std::string& line) {
  // A semicolon already separates, so in "20;80,5" the comma is a decimal one. With no blank at
  // all, as in "20,80.5", the comma must be the separator.
  if (line.find(';') != std::string::npos) return false;
  bool blank = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (!IsBlank(line[i])) continue;
    blank = true;
    if ((i > 0 && line[i - 1] == ',') || (i + 1 < line.size() && line[i + 1] == ',')) return true;
  }
  return !blank;
}

struct LineFields {
  std::vector<std::string> texts;  // as written
  bool decimalComma = false;
};

LineFields Fields(const std::string& line) {
  LineFields out;
  const bool comma = CommaSeparates(line);
  out.decimalComma = !comma;
  std::string field;
  for (char c : line) {
    // Empty fields are dropped, so a run of separators such as ", " or two tabs counts as one.
    if (IsBlank(c) || c == ';' || (comma && c == ',')) {
      if (!field.empty()) out.texts.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  if (!field.empty()) out.texts.push_back(field);
  return out;
}

// The whole field, a finite number: "inf", "nan", "+-1" and overflows are not.
std::optional<double> FieldNumber(std::string text, bool decimalComma) {
  if (decimalComma) std::replace(text.begin(), text.end(), ',', '.');
  // from_chars takes no leading plus sign, so it is removed, but not before a second sign: "+-1"
  // would otherwise turn into a valid -1.
  if (text.size() > 1 && text[0] == '+' && text[1] != '+' && text[1] != '-') text.erase(0, 1);
  double v = 0.0;
  const char* end = text.data() + text.size();
  const auto res = std::from_chars(text.data(), end, v);
  // Requiring the number to reach the end of the field refuses "80dB". from_chars itself accepts
  // "inf" and "nan", hence the test for a finite value.
  if (res.ec != std::errc() || res.ptr != end || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::string LineText(int line) { return "line " + std::to_string(line); }

std::string Count(std::size_t n) { return std::to_string(n) + (n == 1 ? " value" : " values"); }

// State carried from line to line. `problem` stays empty while all is well, and
// ReadMeasurementText feeds no further line once it is set.
struct Reader {
  MeasurementKind kind;
  Measurement m;
  int phaseLine = 0;    // the first data line, which sets whether there is a phase
  std::string problem;  // the first one

  void Line(const std::string& raw, int number);
  bool Take(const LineFields& fields, int number);
};

// Needs two or three fields, which Line has ensured; more would overrun v. A missing phase stays
// 0. The point is added only after every check has passed.
bool Reader::Take(const LineFields& fields, int number) {
  double v[3] = {0.0, 0.0, 0.0};
  for (std::size_t i = 0; i < fields.texts.size(); ++i) {
    const std::optional<double> n = FieldNumber(fields.texts[i], fields.decimalComma);
    if (!n) {
      problem = LineText(number) + ": '" + fields.texts[i] + "' is not a number";
      return false;
    }
    v[i] = *n;
  }
  if (!(v[0] > 0.0)) {
    problem = LineText(number) + ": the frequency must be above 0 Hz";
    return false;
  }
  // Only an impedance has to be positive; a response's magnitude may be zero or negative.
  if (kind == MeasurementKind::Impedance && !(v[1] > 0.0)) {
    problem = LineText(number) + ": the impedance must be above 0 ohms";
    return false;
  }
  // Equal frequencies are refused as well as falling ones, so no two points share a frequency.
  if (!m.points.empty() && !(v[0] > m.points.back().hz)) {
    problem = "frequencies must rise: " + LineText(number);
    return false;
  }
  m.points.push_back({v[0], v[1], v[2]});
  return true;
}

void Reader::Line(const std::string& raw, int number) {
  const std::string line = Trim(raw);
  if (!StartsWithNumber(line)) return;  // a comment, a title or a blank line
  const LineFields fields = Fields(line);
  const std::size_t count = fields.texts.size();
  if (count < 2 || count > 3) {
    problem = LineText(number) + ": " + Count(count) +
              "; a line holds the frequency, the magnitude and perhaps the phase";
    return;
  }
  const bool phase = count == 3;
  // Lines count from 1, so 0 means that no data line has come yet. The first one decides between
  // two and three columns, and later lines must agree with it.
  if (phaseLine == 0) {
    phaseLine = number;
    m.hasPhase = phase;
  } else if (phase != m.hasPhase) {
    problem = LineText(number) + ": " + Count(count) + " where " + LineText(phaseLine) + " has " +
              Count(m.hasPhase ? 3 : 2);
    return;
  }
  Take(fields, number);
}

}  // namespace

MeasurementRead ReadMeasurementText(const std::string& bytes, MeasurementKind kind) {
  Reader reader{kind, {}, 0, {}};
  reader.m.kind = kind;
  // Left in place, the byte order mark would keep the first line from starting with a number, and
  // a data line there would be skipped as a comment.
  const std::size_t bom = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  int number = 0;
  // Skipped lines are numbered too, so messages give the position in the file. After a last line
  // without '\n', pos lands past the end and stops the loop.
  for (std::size_t pos = bom; pos < bytes.size() && reader.problem.empty();) {
    std::size_t end = bytes.find('\n', pos);
    if (end == std::string::npos) end = bytes.size();
    reader.Line(bytes.substr(pos, end - pos), ++number);
    pos = end + 1;
  }
  MeasurementRead result;
  if (!reader.problem.empty()) {
    result.message = reader.problem;
  } else if (reader.m.points.empty()) {
    result.message = "no data lines";
  } else {
    result.ok = true;
    result.measurement = std::move(reader.m);
  }
  return result;
}

MeasurementRead ReadMeasurementFile(const std::string& path, MeasurementKind kind,
                                    FileKinds kinds) {
  std::string bytes;
  const ReadResult read = ReadFileBytes(path, kMeasurementFileMaxBytes, bytes, kinds);
  if (!read.ok()) {
    MeasurementRead result;
    // Sets a file that could not be read apart from one whose content was refused.
    result.unreadable = true;
    result.message = "cannot read the file: " + read.error;
    return result;
  }
  return ReadMeasurementText(bytes, kind);
}

std::optional<MeasurementKind> MeasurementKindOf(const std::string& path) {
  // A shorter path would make the unsigned subtraction below wrap.
  if (path.size() < 4) return std::nullopt;
  std::string ending = path.substr(path.size() - 4);
  for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const KindName& k : kKindNames) {
    if (ending == k.ending) return k.kind;
  }
  return std::nullopt;
}

MeasurementRead ReadNamedMeasurement(const std::string& path, FileKinds kinds,
                                     std::optional<MeasurementKind> only) {
  const std::optional<MeasurementKind> kind = MeasurementKindOf(path);
  // The name is judged before the file is opened. Without `only`, the message reads "name a .frd
  // (response) or .zma (impedance) file".
  if (!kind || (only && *kind != *only)) {
    std::string endings;
    for (const KindName& k : kKindNames) {
      if (only && k.kind != *only) continue;
      endings += (endings.empty() ? "" : " or ") + std::string(k.ending) + " (" + k.what + ")";
    }
    MeasurementRead refused;
    refused.message = "name a " + endings + " file";
    return refused;
  }
  return ReadMeasurementFile(path, *kind, kinds);
}

// Interpolates linearly over the logarithm of the frequency: between 80 at 100 Hz and 90 at 400
// Hz, 200 Hz lies halfway and gives 85. There is no value outside the measured range.
std::optional<double> MagnitudeAt(const Measurement& m, double hz) {
  const std::vector<MeasuredPoint>& p = m.points;
  if (p.empty() || !(hz > 0.0)) return std::nullopt;
  const double x = std::log(hz);
  // With a first point at 100 Hz, 99.9995 Hz still counts as the end, while 99.9 Hz is refused.
  if (x < std::log(p.front().hz) - kEndTolerance || x > std::log(p.back().hz) + kEndTolerance)
    return std::nullopt;
  // Returning the end values here also leaves hz strictly between the first and last points, so
  // the search below finds a point with a neighbour before it. A single point is handled here as
  // well.
  if (hz <= p.front().hz) return p.front().magnitude;
  if (hz >= p.back().hz) return p.back().magnitude;
  const auto above = std::upper_bound(p.begin(), p.end(), hz,
                                      [](double f, const MeasuredPoint& q) { return f < q.hz; });
  const MeasuredPoint& a = *(above - 1);
  const MeasuredPoint& b = *above;
  const double span = std::log(b.hz) - std::log(a.hz);
  // Neighbours too close for their logarithms to differ, and rounding, stay within the two.
  const double t = span > 0.0 ? std::clamp((x - std::log(a.hz)) / span, 0.0, 1.0) : 0.0;
  return (1.0 - t) * a.magnitude + t * b.magnitude;  // no difference that could overflow
}

}  // namespace ducton
