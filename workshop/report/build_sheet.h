#pragma once
// The four files of a build sheet and the design report, made from one design and written
// through the safe save: NAME.svg, NAME-cutlist.csv, NAME.scad and NAME-report.pdf.

#include <QByteArray>
#include <string>
#include <vector>

#include "engine/design.h"
#include "engine/design_figures.h"
#include "engine/sweep.h"
#include "entry/units.h"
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

// The files' names in the folder: "DIR/NAME.svg" ...; in the order they are written.
std::vector<std::string> BuildSheetPaths(const std::string& folder, const std::string& name);
// Writes the four files one after the other, each whole or not at all; empty on success, else
// the first failure with the system's reason (the files before it are written).
std::string WriteBuildSheet(const std::string& folder, const std::string& name,
                            const BuildSheetFiles& files);
// The job's base name: "speaker" for ".../speaker.dcn", "design" without a job.
std::string BuildSheetName(const std::string& jobPath);

}  // namespace ducton
