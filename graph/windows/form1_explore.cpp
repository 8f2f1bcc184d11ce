// The main window's side of the explorer: it opens it, and takes the curves, the path field and
// the pipe window's lists back into line when it ends. A command of its own keeps what was
// explored, and the explorer goes on from what the command leaves.

#include <QScreen>

#include "graph/main_state.h"
#include "graph/windows/canvas_view.h"
#include "graph/windows/form1.h"
#include "graph/windows/form_explore.h"
#include "window_base/window_place.h"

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
          if (dialogs_.DesignShown) dialogs_.DesignShown();  // the step changed the design
        },
        [this](bool kept, const std::vector<GraphKind>& live) { ExploreFinished(kept, live); },
        [this] {
          if (!DialogShown()) FormActivate();  // a dialog still shown has more to hand over
        });
    explore_->addActions(commandShortcuts_);
    explore_->SetFirstPlace([this](QSize size) { return ExplorerPlace(size); });
  }
  RememberShownForExplore();
  // No activation step: the explorer sweeps for itself.
  state_.DialogLetter = kExploreLetter;
  explore_->Open();
}

QPoint Form1::ExplorerPlace(QSize size) const { return BesideMainPoint(*this, size); }

void Form1::RememberShownForExplore() {
  shownBeforeExplore_ = shown_;
  graphSetBeforeExplore_ = state_.graph.GraphSet;
}

void Form1::HandOverExploring() {
  if (!explore_ || !explore_->Exploring() || explore_->AwaitsReference()) return;
  TakeExplored(true, explore_->AwaitReference());
  RememberShownForExplore();  // should the explorer end before it takes the new reference
}

bool Form1::DialogShown() const {
  for (const DuctonDialog* dialog : findChildren<DuctonDialog*>()) {
    if (dialog->isVisible()) return true;
  }
  return false;
}

void Form1::ExplorerTakesReference() {
  if (!explore_ || !explore_->AwaitsReference() || DialogShown()) return;
  RememberShownForExplore();
  explore_->TakeReference();
}

void Form1::ExploreFinished(bool kept, const std::vector<GraphKind>& live) {
  TakeExplored(kept, live);
  PaintCanvas();
  if (dialogs_.DesignShown) dialogs_.DesignShown();
}

void Form1::TakeExplored(bool kept, const std::vector<GraphKind>& live) {
  shown_ = shownBeforeExplore_;
  if (kept) {
    if (graphSetBeforeExplore_ == 0) shown_.Clear();  // the live curves drew fresh axes
    for (GraphKind kind : live) shown_.Drawn(kind, state_);
  }
  state_.previousPathDiff = state_.settings.PathDiff;
  ShowPathField();
  // The lists only: taking the kinds anew would derive the damping from the stuffing again.
  if (dialogs_.ShowKindsOfDesign) dialogs_.ShowKindsOfDesign();
  UpdateTitle();
}

}  // namespace ducton
