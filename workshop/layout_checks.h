#pragma once
// What the drawn line measures, from the boards as drawn: its centre line, the area across it
// anywhere along it, the air it holds, and how that compares with the model.

#include "engine/design.h"
#include "workshop/fold_layout.h"

namespace ducton {

double CentreLineLengthMm(const FoldLayout& f);
// The cross-section the boards leave at that distance along the centre line from the closed
// end: the run's width between its walls, or a fold's gap, or the exit slot's height, times W.
double DrawnAreaMm2(const FoldLayout& f, double pathMm);
// Runs, folds, exit slot and chamber, litres: the line's air, without an end port's.
double InternalVolumeL(const FoldLayout& f);
// The end port's air, in the back panel's slot and along its board; 0 without one.
double PortAirL(const FoldLayout& f);
// What the port and its board take of the line's last stretch, which the line then lacks.
double PortRoomL(const FoldLayout& f);
double GrossVolumeL(const FoldLayout& f);

struct VolumeCheck {
  double grossL = 0, internalL = 0, modelL = 0, portL = 0, portRoomL = 0;
  double differencePercent = 0;  // internal against the model
  double centreLineMm = 0, pipeMm = 0;
};
VolumeCheck CheckVolumes(const FoldLayout& f, const Design& d);

// The front and back walls of run k (1..runs) as drawn, at height y.
double DrawnFront(const FoldLayout& f, int run, double y);
double DrawnBack(const FoldLayout& f, int run, double y);

}  // namespace ducton
