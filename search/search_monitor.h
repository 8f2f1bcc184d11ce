#pragma once
// What the starts of one search share while they run: the count of designs, the best so far and
// the progress reports. The starts' own results never depend on it, so the search's answer is
// the same however many threads run them.

#include <chrono>
#include <mutex>

#include "engine/design.h"
#include "search/optimizer.h"

namespace ducton {

class SearchMonitor {
 public:
  explicit SearchMonitor(const SearchSettings& search);

  // `designs` more were evaluated; reports when one is due.
  void Count(long designs);
  // A start's better design; kept when it is the best of all so far.
  void Offer(const Evaluation& e, const Design& d);
  // The last report, with the final count and best.
  void Finish(long evaluated, const SearchResult& best);
  bool Cancelled() const { return search_.cancel && search_.cancel->load(); }

 private:
  void ReportLocked(bool last);

  const SearchSettings& search_;
  std::chrono::steady_clock::time_point started_;
  std::mutex lock_;
  double nextReport_ = 0.0;
  long evaluated_ = 0;
  bool any_ = false;
  Evaluation best_;
  Design design_;
};

}  // namespace ducton
