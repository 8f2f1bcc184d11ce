/*
 * Looks up the fixed texts for stuffing and taper kinds and for wiring. The kind's number is the
 * index into its table, so the rows must stand in the order of the enumerators.
 */
#include "entry/kind_names.h"

#include "engine/design.h"

namespace ducton {
namespace {

const KindTexts kStuffing[kStuffingKinds] = {
    {"AcoustaStuf", "Acousta Stuf", "Acousta Stuf"},
    {"Fiberglass", "Fiberglass", "fiberglass"},
    {"Microfiber", "Microfiber", "microfiber"},
    {"Polyester", "Polyester", "polyester"},
    {"Wool", "Wool", "wool"},
    {"Empty", "Empty", "empty"},
    {"Unlisted", "Unlisted", "unlisted"},
};
// This ties the count to the last enumerator but does not check row order; a row left out would
// leave null pointers.
static_assert(Unlisted + 1 == kStuffingKinds);

const KindTexts kTaper[kTaperKinds] = {
    {"linear", "Linear", "linear"},
    {"conic", "Conic", "conic"},
    {"exponential", "Exponential", "exponential"},
    {"special", "Special", "special"},
};
static_assert(Special + 1 == kTaperKinds);

// Lives as long as the program, so the returned reference stays valid.
const KindTexts kNone = {"", "", ""};

}  // namespace

const KindTexts& StuffingKindName(std::int32_t kind) {
  return kind >= 0 && kind < kStuffingKinds ? kStuffing[kind] : kNone;
}

const KindTexts& TaperKindName(std::int32_t kind) {
  return kind >= 0 && kind < kTaperKinds ? kTaper[kind] : kNone;
}

const char* WiringName(bool series) { return series ? "series" : "parallel"; }

}  // namespace ducton
