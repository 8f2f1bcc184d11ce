#pragma once
// The design report painted as a PDF with QPdfWriter: the laid-out pages, the response and
// impedance graphs drawn by the canvas's own routines, the profile and the side view.

#include <QByteArray>
#include <QImage>
#include <QString>

#include "engine/design.h"
#include "engine/sweep.h"
#include "workshop/report_layout.h"

namespace ducton {

struct ReportGraphs {
  QImage response, impedance;
};
// Each graph alone on fresh axes, as the main window's command draws it on an empty picture.
ReportGraphs DrawReportGraphs(const Design& d, const SimSettings& s, const SweepResults& r);

// The whole PDF in memory; false with *error set when it could not be painted.
bool ReportPdf(const ReportLayout& layout, const ReportGraphs& graphs, const Drawing& sideView,
               QByteArray* pdf, QString* error);

}  // namespace ducton
