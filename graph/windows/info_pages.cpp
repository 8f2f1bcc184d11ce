/*
 * Holds the fixed help text of the information window and hands it out a page at a time. The text
 * is a table built into the program, so nothing has to be loaded before a page is asked for. A
 * caller passes a page number counted from 1 and gets a reference to that page's row of line
 * pointers. No text is copied, and the reference stays good for as long as the program runs.
 */
#include "graph/windows/info_pages.h"

namespace ducton {

namespace {

// The order of the pages here is their numbering, so moving one changes what its number shows. A
// page with an entry too many does not compile, while one too few leaves a null pointer at its
// end, so short pages close with empty strings. A comma missing between two strings joins them
// into one line and leaves such a gap as well. The extra outer braces are for the array inside
// std::array.
const std::array<InfoPageText, kInfoPages> kPages{{
    {// General
     "Ducton computes speaker/pipe equivalent circuit values by",
     "the \"Locanthi horn analog\". An acoustical transmission",
     "line is modelled as a 32-section electrical transmission",
     "line with additional resistive losses to allow for damping.", "",
     "Pipe radiation includes the acoustical air load; the air",
     "load on the driver cone is ignored. The radiation load of",
     "boundary surfaces is specified in hemispheres: free air",
     "equals two hemispheres, a large flat baffle one", "hemisphere.", "",
     "The model gives good results up to a frequency in Hz of",
     "roughly 800 divided by the pipe length in metres.", "",
     "Most numerical entries are rounded to two decimal places,",
     "which is ample precision for loudspeaker design.", "",
     "The \"Entries OK\" buttons are a convenience and optional."},
    {// Graphs
     "Graphs are plotted on 1/24-octave centres over a 50:1 range.", "",
     "Response curves ignore cone and exit directivity. The",
     "on-axis response assumes equal path lengths from the",
     "listener to the speaker and to the pipe exit. For an",
     "off-axis response enter the path length difference,",
     "negative when the pipe signal arrives first.", "",
     "Electrical impedance is plotted on a log scale, relative to",
     "the voice-coil resistance; a 2:1 impedance ratio is 6 dB.",
     "Cone excursion is scaled the same way: 6 dB = 2:1 ratio.", "",
     "\"Cone-Pipe\" plots the cone (solid) and the pipe (dotted).", "",
     "Throat impedance is analogous to electrical impedance, not",
     "to conventional acoustical resistance and reactance. A lower",
     "value means greater loading. A rising slope suggests that",
     "compliance dominates, a falling slope that air mass dominates."},
    {// Driver
     "The terms driver and speaker are used interchangeably.", "",
     "Speaker entries include the physical data and the",
     "Thiele-Small parameters. Any valid combination can be",
     "entered (S(d), resonance frequency, Q(ms), Q(ts), V(as)),",
     "and the related values are filled in automatically.", "",
     "Minimum impedance, inductance and BL factor are normalised",
     "to the DC resistance, so that the data do not depend on", "the rated impedance.", "",
     "Peak excursion and rated power are optional; they are used", "in no calculation.", "",
     "Speaker data can be changed and saved under another name",
     "through the speaker database menu.", "", ""},
    {// Enclosure
     "Most pipe geometries can be entered directly. Different",
     "tapers give essentially the same performance at equal", "total volume.", "",
     "Selecting \"special\" allows the areas of 31 elements to be",
     "adjusted; the throat area, element #1, cannot be changed.", "",
     "An abrupt expansion or contraction should span several",
     "elements. A restricted exit (a vented pipe) should include", "at least two elements.", "",
     "The stub length places the speaker some distance from the",
     "end of the pipe. The stub's cross-section always equals the",
     "pipe throat area, even when the rest of the pipe is", "tapered.", "",
     "Coupling chamber damping always equals #1 (throat) damping.", ""},
    {// Damping
     "Four empirical factors describe typical stuffing", "materials.", "",
     "\"Damping lowpass\" is the hinge frequency in Hz of the", "frequency-related losses.", "",
     "\"Slope\" is the nominal dB per octave of those losses.", "",
     "\"Losses\" are resistive losses per metre at all frequencies.", "",
     "\"Speed coefficient\" is the relative wave speed at 125 Hz,",
     "from which the frequency-dependent speed is estimated.", "",
     "The four factors can be entered individually by selecting",
     "unlisted stuffing material. The settings of the listed", "materials come from actual tests.",
     "", ""},
}};

}  // namespace

// Page 1 is entry 0 of the table and page 5 is entry 4. The range check is in at(): page 6 asks
// for entry 5 and throws std::out_of_range, and so does page 0, whose -1 turns into a huge
// unsigned index. With plain [] either would read outside the table.
const InfoPageText& InfoPageLines(int page) { return kPages.at(page - 1); }

}  // namespace ducton
