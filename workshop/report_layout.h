#pragma once
// The design report as data: an A4 page size in points, and per page the texts and the boxes
// that the painter fills with the canvas's graphs, the profile and the side view. Texts are
// placed by their top-left corner; the table font is a monospaced one.

#include <string>
#include <vector>

#include "engine/design.h"
#include "engine/design_figures.h"
#include "entry/units.h"
#include "workshop/drawing.h"
#include "workshop/fold_layout.h"

namespace ducton {

constexpr double kReportWidthPt = 595.28;  // A4
constexpr double kReportHeightPt = 841.89;

enum class ReportFont { Title, Heading, Body, Table };
double ReportFontSize(ReportFont font);
double ReportLineStep(ReportFont font);
constexpr double kTableCharWidth = 0.602;  // DejaVu Sans Mono's advance, in ems

enum class ReportPicture { Response, Impedance, Profile, SideView };

struct ReportText {
  double x = 0, y = 0;
  std::string text;
  ReportFont font = ReportFont::Body;
};
struct ReportBox {
  ReportPicture picture = ReportPicture::Response;
  double x = 0, y = 0, w = 0, h = 0;
};
struct ReportPage {
  std::vector<ReportText> texts;
  std::vector<ReportBox> boxes;
};

struct ReportContents {
  const Design& design;
  const SimSettings& settings;
  const Units& units;
  const DesignFigures& figures;
  ReferenceBand band;
  const FoldLayout& layout;
  std::string name;  // the job's
};

struct ReportLayout {
  std::vector<ReportPage> pages;
  Drawing profile;  // in the profile box's points, y up
};

ReportLayout BuildReportLayout(const ReportContents& c);

// The pipe's profile: each element's area against its distance from the throat, in the shown
// units, drawn into a box of w x h points.
Drawing ProfileChart(const Design& d, const Units& u, double w, double h);

}  // namespace ducton
