/*
 * Makes the build sheet's files from one source and names them for saving. MakeBuildSheet folds
 * the line once and hands that same layout to the side view, cut list, model text and report, so
 * they all describe the same boards. MakeReportPdf folds the line itself and goes straight to
 * ReportOf, which both share. Nothing here writes to disk: BuildSheetSaveFiles only pairs paths
 * with contents.
 */
#include "workshop/report/build_sheet.h"

#include <QString>
#include <memory>

#include "workshop/cut_list.h"
#include "workshop/fold_layout.h"
#include "workshop/report/report_pdf.h"
#include "workshop/report_layout.h"
#include "workshop/scad_model.h"
#include "workshop/side_view.h"
#include "workshop/svg_text.h"

namespace ducton {
namespace {

std::string ReportOf(const BuildSheetSource& s, const FoldLayout& layout, QByteArray* pdf) {
  const DesignFigures figures = ComputeDesignFigures(s.design, s.settings, s.results, s.band);
  const ReportContents contents{s.design, s.settings, s.units, figures, s.band, layout, s.name};
  const ReportLayout pages = BuildReportLayout(contents);
  // A layout that failed has no boards to draw, so the report gets an empty drawing, which
  // PaintDrawing skips.
  const Drawing view = layout.ok() ? SideView(layout, s.units) : Drawing{};
  QString error;
  if (ReportPdf(pages, DrawReportGraphs(s.design, s.settings, s.results), view, pdf, &error))
    return {};
  return error.toStdString();
}

}  // namespace

std::string MakeReportPdf(const BuildSheetSource& source, QByteArray* pdf) {
  return ReportOf(source, LayOutLine(source.design, source.inputs), pdf);
}

std::string MakeBuildSheet(const BuildSheetSource& source, BuildSheetFiles* files) {
  const FoldLayout layout = LayOutLine(source.design, source.inputs);
  // Returns before any member of `files` is set, unlike a PDF failure below, which comes after the
  // three texts are filled.
  if (!layout.ok()) return layout.problem;
  files->svg = SvgText(SideView(layout, source.units), source.name + ": side view");
  files->cutList = CutListCsv(CutList(layout), source.units);
  files->scad = ScadModelText(layout, source.name);
  return ReportOf(source, layout, &files->reportPdf);
}

std::vector<SaveFile> BuildSheetSaveFiles(const std::string& folder, const std::string& name,
                                          const BuildSheetFiles& files) {
  // An empty folder adds no slash, since "/name" would point at the root.
  const std::string base =
      folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
  // Built with an explicit size because PDF data may hold zero bytes, at which a plain C string
  // would end.
  const std::string pdf(files.reportPdf.constData(),
                        static_cast<std::size_t>(files.reportPdf.size()));
  return {{base + ".svg", files.svg},
          {base + "-cutlist.csv", files.cutList},
          {base + ".scad", files.scad},
          {base + "-report.pdf", pdf}};
}

std::string BuildSheetName(const std::string& jobPath) {
  if (jobPath.empty()) return "design";
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is the
  // name.
  std::string name = jobPath.substr(jobPath.find_last_of('/') + 1);
  const std::size_t dot = name.find_last_of('.');
  // Only the last extension goes, "a.b.dcn" giving "a.b"; a leading dot is kept, so ".dcn" does
  // not become empty.
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name.empty() ? "design" : name;
}

}  // namespace ducton
