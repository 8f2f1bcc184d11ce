// The main window's side of the explorer: it opens it, and takes the curves, the path field and
// the pipe window's lists back into line when it ends.

#include "graph/main_state.h"
#include "graph/windows/canvas_view.h"
#include "graph/windows/form1.h"
#include "graph/windows/form_explore.h"

namespace ducton {

void Form1::ExploreClick() {
  if (explore_ && explore_->Exploring()) {
    explore_->Open();  // brought to the front as it is
    return;
  }
  TakeActivationFirst();
  if (!explore_) {
    explore_ = new FormExplore(state_, this);
    explore_->SetCallbacks(
        [this] {
          ShowPathField();
          PaintCanvas();
        },
        [this](bool kept, const std::vector<GraphKind>& live) { ExploreFinished(kept, live); });
  }
  shownBeforeExplore_ = shown_;
  graphSetBeforeExplore_ = state_.graph.GraphSet;
  // No activation step: the explorer sweeps for itself.
  state_.DialogLetter = kExploreLetter;
  explore_->move(pos() + QPoint(width() + 8, 0));
  explore_->Open();
}

void Form1::EndExploring() {
  if (explore_ && explore_->Exploring()) explore_->KeepClick();
}

void Form1::ExploreFinished(bool kept, const std::vector<GraphKind>& live) {
  shown_ = shownBeforeExplore_;
  if (kept) {
    if (graphSetBeforeExplore_ == 0) shown_.Clear();  // the live curves drew fresh axes
    for (GraphKind kind : live) shown_.Drawn(kind, state_);
  }
  state_.previousPathDiff = state_.settings.PathDiff;
  ShowPathField();
  if (dialogs_.TakeKindsFromDesign) dialogs_.TakeKindsFromDesign();
  UpdateTitle();
  PaintCanvas();
}

}  // namespace ducton
