/*
 * Turns the text of a driver file into a SpeakerRecord, and finds free database rows to put
 * records in. The import runs in a fixed order: collect the section's keys, parse the numbers,
 * convert them to the design's slots, derive what can be derived, then list the slots still
 * without a value. An array of flags goes along with the slots from the conversion on, because a
 * slot's placeholder is an ordinary number and can't show by itself that nothing was read. The
 * caller's record is assigned only once both refusals are past.
 */
#include "files/wdr_import.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <map>
#include <optional>

#include "engine/frequency_grid.h"
#include "entry/completion.h"
#include "entry/numbers.h"
#include "files/cp1252.h"
#include "files/file_read.h"

namespace ducton {
namespace {

using Section = std::map<std::string, std::string>;  // lower-case key -> value

constexpr std::size_t kTextLimit = 31;

std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  // The last search can't fail, since a character other than a blank was found above.
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

std::string Lower(std::string s) {
  // tolower is undefined for negative values, which a plain char from 0x80 up can be.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Reads the [Driver] section; nullopt when the text has none.
std::optional<Section> DriverSection(const std::string& bytes) {
  // A byte order mark left in place would keep a "[Driver]" on the first line from starting with
  // '['.
  std::string text = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? bytes.substr(3) : bytes;
  std::optional<Section> driver;
  bool inDriver = false;
  std::size_t pos = 0;
  // At pos == size one last empty line is read and skipped, then pos passes the size and the loop
  // ends. The empty line between the two characters of "\r\n" is skipped the same way.
  while (pos <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = text.size();
    const std::string line = Trim(text.substr(pos, end - pos));
    pos = end + 1;
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      inDriver = Lower(Trim(line.substr(1, line.size() - 2))) == "driver";
      // An empty [Driver] section still yields a map, so it gets a different refusal from a text
      // without one. A second [Driver] section adds to the first, and a repeated key keeps its
      // last value.
      if (inDriver && !driver) driver.emplace();
      continue;
    }
    const auto eq = line.find('=');
    if (inDriver && eq != std::string::npos) {
      (*driver)[Lower(Trim(line.substr(0, eq)))] = Trim(line.substr(eq + 1));
    }
  }
  return driver;
}

// Only positive finite numbers count; files write 0 for what they do not know.
std::optional<double> Value(const Section& sec, const char* key) {
  const auto it = sec.find(key);
  if (it == sec.end()) return std::nullopt;
  std::string t = it->second;
  // A comma is taken as the decimal sign only when there is no point: "0,35" becomes "0.35", while
  // "1,234.5" goes to ReadNumber as it stands.
  if (t.find('.') == std::string::npos) std::replace(t.begin(), t.end(), ',', '.');
  const std::optional<double> v = ReadNumber(t);
  if (!v || !(*v > 0.0)) return std::nullopt;  // ReadNumber refuses what is not finite
  return v;
}

// First 31 characters (not bytes) of a UTF-8 text.
std::string Cut(const std::string& s) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a character and aren't counted. The cut falls on the
    // first byte of the 32nd character, so none is split: 40 two-byte letters are cut to 31, which
    // is 62 bytes.
    if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
    if (count++ == kTextLimit) return s.substr(0, i);
  }
  return s;
}

// The file's text in UTF-8 (files from older systems hold Windows-1252), empty when absent.
std::string Text(const Section& sec, const char* key) {
  const auto it = sec.find(key);
  if (it == sec.end()) return "";
  std::string t = it->second;
  // The size test keeps a lone quote, which is both first and last character, as text.
  if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = Trim(t.substr(1, t.size() - 2));
  return Cut(IsUtf8(t) ? t : Cp1252ToUtf8(t));
}

// Numbers as the file gives them, in SI units. qes, re, le and bl have no slot of their own and
// serve only in combinations, apart from re, which is also returned to the caller.
struct Known {
  std::optional<double> fs, qms, qes, qts, vas, sd, mms, re, le, bl, pe, xmax;
};

struct KnownKey {
  const char* key;
  std::optional<double> Known::*field;
};

// The keys must be in lower case here, because DriverSection lowers those it stores and the lookup
// is exact.
constexpr KnownKey kKnownKeys[] = {
    {"fs", &Known::fs},   {"qms", &Known::qms}, {"qes", &Known::qes}, {"qts", &Known::qts},
    {"vas", &Known::vas}, {"sd", &Known::sd},   {"mms", &Known::mms}, {"re", &Known::re},
    {"le", &Known::le},   {"bl", &Known::bl},   {"pe", &Known::pe},   {"xmax", &Known::xmax},
};

// What the user would look for in the file, by slot; MinImpedanceSlot is never in one.
constexpr const char* kSlotNames[VasSlot + 1] = {
    "Sd", "Mms", "Fs", "BL\xC2\xB2/Re", "Le/Re", nullptr, "Qms", "Pe", "Xmax", "Qts", "Vas"};

Known ReadKnown(const Section& sec) {
  Known k;
  for (const KnownKey& key : kKnownKeys) k.*key.field = Value(sec, key.key);
  return k;
}

// Slots straight from the file, in the design's units. A value that overflows on the way
// (BL=1e200 squared, Mms=1e306 in grams) counts as absent.
void PutDirect(const Known& k, Design& d, std::array<bool, kSlots>& has) {
  auto put = [&](int slot, double v) {
    if (!std::isfinite(v)) return;
    d.DriverData[slot] = v;
    has[slot] = true;
  };
  // From the area in square metres to the diameter in millimetres: 0.0314 gives a radius of about
  // 0.1 m, so about 200.
  if (k.sd) put(DiameterSlot, 2000.0 * std::sqrt(*k.sd / kPi));
  if (k.mms) put(MassSlot, *k.mms * 1000.0);
  if (k.fs) put(ResonanceSlot, *k.fs);
  // Needs both values: bl 10 and re 5 give 100 / 5 = 20.
  if (k.bl && k.re) put(BlSquaredSlot, *k.bl * *k.bl / *k.re);
  if (k.le && k.re) put(InductanceSlot, *k.le * 1000.0 / *k.re);
  if (k.qms) put(QmsSlot, *k.qms);
  if (k.pe) put(MaxInputSlot, *k.pe);
  if (k.xmax) put(ExcursionSlot, *k.xmax * 1000.0);
  // A Qts in the file wins over one worked out from the other two: qes 0.4 and qms 4 would give
  // 1.6 / 4.4, about 0.36.
  if (k.qts)
    put(QtsSlot, *k.qts);
  else if (k.qes && k.qms)
    put(QtsSlot, *k.qes * *k.qms / (*k.qes + *k.qms));
  if (k.vas) put(VasSlot, *k.vas * 1000.0);
}

// The driver window's completions, each only where every value it reads came from the file.
void Complete(Design& d, std::array<bool, kSlots>& has) {
  // Mass and Vas come first because the motor values below need the mass. Each step sets its flag
  // at once, so of two opposite steps the second never recomputes the value the first one started
  // from.
  const bool base = has[DiameterSlot] && has[ResonanceSlot];
  if (!has[MassSlot] && base && has[VasSlot]) {
    MassFromVas(d);
    has[MassSlot] = true;
  }
  if (!has[VasSlot] && base && has[MassSlot]) {
    VasFromMass(d);
    has[VasSlot] = true;
  }
  // Taken after the steps above, so that a derived mass counts: a file with Sd, Fs, Vas, Qms and
  // Qts but no Mms gets its mass from Vas and then its BL value from Qts.
  const bool motor = has[MassSlot] && has[ResonanceSlot] && has[QmsSlot];
  if (!has[BlSquaredSlot] && motor && has[QtsSlot]) {
    BlFromQts(d);
    has[BlSquaredSlot] = true;
  }
  if (!has[QtsSlot] && motor && has[BlSquaredSlot]) {
    QtsFromBl(d);
    has[QtsSlot] = true;
  }
}

}  // namespace

WdrImportResult ImportWdrText(const std::string& bytes, SpeakerRecord& record) {
  WdrImportResult result;
  const std::optional<Section> sec = DriverSection(bytes);
  if (!sec) {
    result.message = "Not a driver file: it has no [Driver] section";
    return result;
  }
  const Known k = ReadKnown(*sec);
  // One of the four is enough. A value of 0 was already dropped by Value, so a section with all
  // four at 0 is refused too.
  if (!k.fs && !k.sd && !k.mms && !k.vas) {
    result.message = "Not a driver file: its [Driver] section gives none of Fs, Sd, Mms, Vas";
    return result;
  }
  const SpeakerRecord blank = BlankSpeakerRecord();
  Design d;
  // Slots that nothing fills keep these placeholders.
  d.DriverData = blank.values;
  std::array<bool, kSlots> has{};
  PutDirect(k, d, has);
  Complete(d, has);
  SpeakerRecord out = blank;
  out.manufacturer = Text(*sec, "brand");
  out.model = Text(*sec, "model");
  out.description = Text(*sec, "comment");
  out.values = d.DriverData;
  record = out;
  // The null name marks the slot that isn't reported, and must be skipped before a string is made
  // from it.
  for (int slot = 0; slot < static_cast<int>(std::size(kSlotNames)); ++slot)
    if (kSlotNames[slot] && !has[static_cast<std::size_t>(slot)])
      result.missing.push_back(kSlotNames[slot]);
  result.dcResistance = k.re;
  result.ok = true;
  return result;
}

WdrImportResult ImportWdrFile(const std::string& path, SpeakerRecord& record) {
  std::string bytes;
  const ReadResult read = ReadFileBytes(path, kWdrFileMaxBytes, bytes, FileKinds::RegularOnly);
  if (!read.ok()) {
    WdrImportResult result;
    result.message = "Cannot read the file " + path + ": " + read.error;
    return result;
  }
  return ImportWdrText(bytes, record);
}

bool IsFreeRow(const SpeakerRecord& record) {
  const SpeakerRecord blank = BlankSpeakerRecord();
  for (const std::string* t : {&record.manufacturer, &record.model, &record.description})
    if (!IsBlankText(*t) && !t->empty() && *t != "?") return false;
  // An exact comparison: a single value that differs in the slightest makes the row count as
  // taken.
  return record.values == blank.values;
}

int FirstFreeRun(const SpeakerDatabase& db, int from, int count) {
  int run = 0;
  // Row 0 is unused, so a lower `from` is raised to 1; one beyond the last row gives 0.
  for (int row = std::max(1, from); row <= kSpeakerRecords; ++row) {
    run = IsFreeRow(db.rows[static_cast<std::size_t>(row)]) ? run + 1 : 0;
    // The run ends at this row: with count 3 and rows 5 to 7 free, it reaches 3 at row 7 and 5 is
    // returned. A count of 0 or less finds nothing.
    if (count > 0 && run == count) return row - count + 1;
  }
  return 0;
}

std::string ImportSummaryLine(const std::string& fileName, int row, const SpeakerRecord& record,
                              const WdrImportResult& result) {
  // A file that was read well but got no row has no message of its own, hence the separate reason.
  if (!result.ok || row <= 0) {
    return fileName + ": not imported - " + (result.ok ? "no free row" : result.message);
  }
  std::string line = fileName + ": row " + std::to_string(row);
  std::string name = record.manufacturer;
  // The space goes in only between two names, so a model without a brand stands alone.
  if (!record.model.empty()) name += (name.empty() ? "" : " ") + record.model;
  if (!name.empty()) line += ", " + name;
  if (!result.missing.empty()) {
    line += " - missing:";
    for (std::size_t i = 0; i < result.missing.size(); ++i)
      line += (i ? ", " : " ") + result.missing[i];
  }
  return line;
}

}  // namespace ducton
