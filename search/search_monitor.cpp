/*
 * Gathers the counts and best designs of starts running in parallel under one lock, and passes
 * them to the progress callback at intervals and once at the end.
 */
#include "search/search_monitor.h"

namespace ducton {

SearchMonitor::SearchMonitor(const SearchSettings& search)
    : search_(search), started_(std::chrono::steady_clock::now()) {}

void SearchMonitor::Count(long designs) {
  if (!search_.progress) return;
  std::lock_guard<std::mutex> hold(lock_);
  evaluated_ += designs;
  ReportLocked(false);
}

void SearchMonitor::Offer(const Evaluation& e, const Design& d) {
  if (!search_.progress) return;
  std::lock_guard<std::mutex> hold(lock_);
  if (any_ && !Better(e, best_)) return;
  any_ = true;
  best_ = e;
  design_ = d;
}

void SearchMonitor::Finish(long evaluated, const SearchResult& best) {
  if (!search_.progress) return;
  std::lock_guard<std::mutex> hold(lock_);
  // Replaces the running sum with the caller's total.
  evaluated_ = evaluated;
  any_ = true;
  best_ = best.evaluation;
  design_ = best.best;
  ReportLocked(true);
}

void SearchMonitor::ReportLocked(bool last) {
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
  // Nothing is reported until a first design is offered, so the callback never gets an empty one.
  if (!last && (seconds < nextReport_ || !any_)) return;
  nextReport_ = seconds + search_.progressSeconds;
  // The lock is held during the callback, which keeps design_ unchanged while it is read.
  search_.progress({evaluated_, best_.Feasible(), best_.score, seconds, &design_});
}

}  // namespace ducton
