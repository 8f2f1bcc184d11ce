#pragma once
// Work cut into numbered chunks whose outputs must leave in order: threads compute the chunks
// as they come free, each into a buffer of its own, and the calling thread hands each finished
// buffer to the sink in chunk order (computing chunks itself while the next one is not done).
// At most `slots` chunks are held at once, so memory stays bounded whatever the count.

#include <functional>
#include <string>

namespace ducton {

struct OrderedChunks {
  long long count = 0;
  int threads = 1;  // the calling thread included
  int slots = 1;    // buffers held at once, at least one per thread
  std::function<void(long long chunk, std::string& out)> compute;
  // false stops the work: no more chunks are started or written.
  std::function<bool(const std::string&)> sink;
};

struct OrderedOutcome {
  bool written = true;
  int threads = 1;          // that ran: fewer than asked when a thread could not start
  std::string threadError;  // the system's reason then
};

OrderedOutcome RunOrderedChunks(const OrderedChunks& work);

}  // namespace ducton
