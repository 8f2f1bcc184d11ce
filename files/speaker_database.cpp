/*
 * Converts the driver database to and from its fixed binary image, where each field sits at an
 * offset computed from row and slot. Writing and reading share the offset helpers, so a layout
 * change made there moves both sides together. Texts are UTF-8 in memory and Windows-1252 in the
 * image. No file is opened here: the functions take and return whole byte strings.
 */
#include "files/speaker_database.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "files/cp1252.h"

namespace ducton {
namespace {

// A record: three texts of a length byte and 31 characters, then the 16 values.
constexpr int kTextBytes = 31;
// Each text takes 32 bytes, so the values start at 96, and 96 + 16 * 8 gives the 224 bytes of a
// record.
constexpr std::size_t kModelOffset = 32, kDescriptionOffset = 64, kValuesOffset = 96;

// Rows count from 1: row 1 starts at byte 0, row 250 at 249 * 224 = 55776. Row 0 would wrap to a
// huge offset.
std::size_t RecordStart(int row) { return static_cast<std::size_t>(row - 1) * kSpeakerRecordBytes; }
std::size_t ValueOffset(int slot) { return kValuesOffset + 8 * static_cast<std::size_t>(slot); }

void PutText(std::string& out, std::size_t at, const std::string& utf8) {
  std::string bytes = Utf8ToCp1252(utf8);
  // Cut after the conversion, so the limit counts characters on file and not UTF-8 bytes.
  if (bytes.size() > kTextBytes) bytes.resize(kTextBytes);
  out[at] = static_cast<char>(bytes.size());
  std::copy(bytes.begin(), bytes.end(), out.begin() + static_cast<std::ptrdiff_t>(at + 1));
}

// A damaged length byte must not reach into the next field.
std::string GetText(const std::string& in, std::size_t at) {
  const int length = std::min<int>(static_cast<unsigned char>(in[at]), kTextBytes);
  return Cp1252ToUtf8(in.substr(at + 1, static_cast<std::size_t>(length)));
}

void PutDouble(std::string& out, std::size_t at, double v) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  // Lowest byte first whatever the machine's own order: 1.0 becomes six zero bytes, then F0 3F.
  for (int i = 0; i < 8; ++i) out[at + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

double GetDouble(const std::string& in, std::size_t at) {
  std::uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) {
    // Without the step through unsigned char, a byte from 0x80 up could be sign-extended and set
    // every higher bit.
    bits |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
  }
  double v = 0.0;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

}  // namespace

SpeakerRecord BlankSpeakerRecord() {
  SpeakerRecord r;
  // The count form is needed: a "\0" literal would give an empty string, which IsBlankText tells
  // apart from the blank one.
  r.manufacturer = r.model = r.description = std::string(1, '\0');
  r.values.fill(0.1);
  r.values[MinImpedanceSlot] = 1.0;
  return r;
}

bool IsBlankText(const std::string& text) { return text == std::string(1, '\0'); }

void ClearSpeakerDatabase(SpeakerDatabase& db) {
  db.rows.fill(BlankSpeakerRecord());
  db.rows[1].manufacturer = db.rows[1].model = db.rows[1].description = "?";
}

std::string WriteSpeakerDatabase(const SpeakerDatabase& db) {
  std::string out(kSpeakerDatabaseBytes, '\0');
  for (int row = 1; row <= kSpeakerRecords; ++row) {
    const SpeakerRecord& r = db.rows[row];
    const std::size_t base = RecordStart(row);
    PutText(out, base, r.manufacturer);
    PutText(out, base + kModelOffset, r.model);
    PutText(out, base + kDescriptionOffset, r.description);
    for (int i = 0; i < kSlots; ++i) PutDouble(out, base + ValueOffset(i), r.values[i]);
  }
  return out;
}

bool ReadSpeakerDatabase(const std::string& bytes, SpeakerDatabase& db) {
  if (bytes.size() < static_cast<std::size_t>(kSpeakerDatabaseBytes)) return false;
  // Filled as a copy, so the unused row 0 keeps what it held.
  SpeakerDatabase next = db;
  for (int row = 1; row <= kSpeakerRecords; ++row) {
    SpeakerRecord& r = next.rows[row];
    const std::size_t base = RecordStart(row);
    r.manufacturer = GetText(bytes, base);
    r.model = GetText(bytes, base + kModelOffset);
    r.description = GetText(bytes, base + kDescriptionOffset);
    for (int i = 0; i < kSlots; ++i) r.values[i] = GetDouble(bytes, base + ValueOffset(i));
  }
  db = std::move(next);
  return true;
}

}  // namespace ducton
