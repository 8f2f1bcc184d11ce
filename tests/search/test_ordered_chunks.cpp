#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>

#include "search/ordered_chunks.h"

namespace ducton {
namespace {

// Counts the chunks computed and not yet written, to hold the pipeline to its slots.
struct Held {
  std::atomic<int> now{0}, most{0};
  void Take() {
    const int n = ++now;
    int seen = most.load();
    while (n > seen && !most.compare_exchange_weak(seen, n)) {
    }
  }
};

TEST(OrderedChunks, WritesEveryChunkInOrderWithinItsSlots) {
  struct Case {
    long long count;
    int threads, slots;
  };
  for (const Case& c : {Case{0, 3, 6}, Case{1, 4, 8}, Case{7, 1, 1}, Case{200, 2, 2},
                        Case{200, 5, 10}, Case{333, 8, 3}}) {
    Held held;
    OrderedChunks work;
    work.count = c.count;
    work.threads = c.threads;
    work.slots = c.slots;
    work.compute = [&held](long long chunk, std::string& out) {
      held.Take();
      // The even chunks finish late, so that later ones are done before them.
      if (chunk % 2 == 0) std::this_thread::yield();
      out = std::to_string(chunk) + ";";
    };
    std::string written, expected;
    work.sink = [&](const std::string& piece) {
      --held.now;
      written += piece;
      return true;
    };
    for (long long i = 0; i < c.count; ++i) expected += std::to_string(i) + ";";
    const OrderedOutcome o = RunOrderedChunks(work);
    EXPECT_TRUE(o.written);
    EXPECT_EQ(o.threads, c.threads);
    EXPECT_EQ(written, expected) << c.count << " on " << c.threads;
    EXPECT_LE(held.most.load(), std::max(c.slots, c.threads)) << c.count << " on " << c.threads;
  }
}

TEST(OrderedChunks, ARefusedPieceStopsTheWork) {
  for (int threads : {1, 4}) {
    std::atomic<long long> computed{0};
    OrderedChunks work;
    work.count = 1000;
    work.threads = threads;
    work.slots = 8;
    work.compute = [&computed](long long chunk, std::string& out) {
      ++computed;
      out = std::to_string(chunk);
    };
    int pieces = 0;
    work.sink = [&pieces](const std::string&) { return ++pieces < 3; };
    EXPECT_FALSE(RunOrderedChunks(work).written);
    EXPECT_EQ(pieces, 3);
    // Those held when the third was refused, and none after.
    EXPECT_LE(computed.load(), 3 + 8) << threads;
  }
}

}  // namespace
}  // namespace ducton
