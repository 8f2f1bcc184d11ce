#pragma once
// The four files of a build sheet and the design report, made from one design and written
// together through the safe save: NAME.svg, NAME-cutlist.csv, NAME.scad and NAME-report.pdf.

#include <QByteArray>
#include <string>
#include <vector>

#include "engine/design.h"
#include "engine/design_figures.h"
#include "engine/sweep.h"
#include "entry/units.h"
#include "files/safe_save.h"
#include "workshop/build_inputs.h"

namespace ducton {

// Everything the files are made from; `results` is the sweep of the design under `settings`.
struct BuildSheetSource {
  const Design& design;
  const SimSettings& settings;
  const SweepResults& results;
  const Units& units;
  BuildInputs inputs;
  ReferenceBand band;
  std::string name;
};

struct BuildSheetFiles {
  std::string svg, cutList, scad;
  QByteArray reportPdf;
};

// Empty on success, else what is wrong (the line does not fold, the PDF could not be made).
std::string MakeBuildSheet(const BuildSheetSource& source, BuildSheetFiles* files);
// The report alone; a line that does not fold says so on its last page.
std::string MakeReportPdf(const BuildSheetSource& source, QByteArray* pdf);

// The four files to save together (SaveAll), named "DIR/NAME.svg", "DIR/NAME-cutlist.csv",
// "DIR/NAME.scad" and "DIR/NAME-report.pdf", in that order.
std::vector<SaveFile> BuildSheetSaveFiles(const std::string& folder, const std::string& name,
                                          const BuildSheetFiles& files);
// The job's base name: "speaker" for ".../speaker.dcn", "design" without a job.
std::string BuildSheetName(const std::string& jobPath);

}  // namespace ducton
