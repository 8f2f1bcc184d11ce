/*
 * Computes numbered chunks on several threads and passes their outputs to the sink in chunk order.
 * The workers and the calling thread take chunk numbers from one counter under one mutex, compute
 * with it released, then mark the chunk's slot done. The calling thread alone runs the sink, and
 * each write frees a slot for a later chunk.
 */
#include "search/ordered_chunks.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "search/worker_threads.h"

namespace ducton {
namespace {

// Chunk c lives in slot c % slots from when it is taken until it is written.
class Pipeline {
 public:
  explicit Pipeline(const OrderedChunks& work)
      : work_(work),
        slots_(static_cast<std::size_t>(std::max(work.slots, work.threads))),
        buffers_(slots_),
        done_(slots_, false) {}

  void Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      // Three things end the wait: a stop, no chunk left to take, or room for the next one.
      slotFreed_.wait(lock, [this] { return stopped_ || !Pending() || SlotFree(); });
      if (stopped_ || !Pending()) return;
      ComputeNext(lock);
    }
  }

  // The calling thread's part: writes in order, computes while it waits.
  bool WriteInOrder() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (written_ < work_.count) {
      if (done_[Slot(written_)]) {
        if (!WriteNext(lock)) return false;
      } else if (Pending() && SlotFree()) {
        ComputeNext(lock);
      } else {
        nextDone_.wait(lock);
      }
    }
    return true;
  }

  void Stop() {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
    slotFreed_.notify_all();
  }

 private:
  std::size_t Slot(long long chunk) const {
    return static_cast<std::size_t>(chunk % static_cast<long long>(slots_));
  }
  bool Pending() const { return next_ < work_.count; }
  // With 4 slots and 3 chunks written, chunks up to 6 may be taken; chunk 7 would share slot 3
  // with chunk 3, which is not yet written.
  bool SlotFree() const { return next_ < written_ + static_cast<long long>(slots_); }

  void ComputeNext(std::unique_lock<std::mutex>& lock) {
    const long long chunk = next_++;
    std::string& out = buffers_[Slot(chunk)];
    lock.unlock();
    // The buffer still holds the output of the chunk that used this slot before.
    out.clear();
    work_.compute(chunk, out);
    lock.lock();
    done_[Slot(chunk)] = true;
    // The writer waits for this one chunk, so finishing a later one need not wake it.
    if (chunk == written_) nextDone_.notify_one();
  }

  bool WriteNext(std::unique_lock<std::mutex>& lock) {
    const std::size_t slot = Slot(written_);
    lock.unlock();
    const bool ok = work_.sink(buffers_[slot]);
    lock.lock();
    // Cleared before the slot is freed, or the slot's next chunk would look finished before it is
    // computed.
    done_[slot] = false;
    ++written_;
    slotFreed_.notify_one();
    return ok;
  }

  const OrderedChunks& work_;
  const std::size_t slots_;
  std::vector<std::string> buffers_;
  std::vector<bool> done_;  // by slot
  long long next_ = 0;      // the next chunk to take
  long long written_ = 0;   // chunks handed to the sink
  bool stopped_ = false;
  std::mutex mutex_;
  std::condition_variable slotFreed_, nextDone_;
};

}  // namespace

OrderedOutcome RunOrderedChunks(const OrderedChunks& work) {
  OrderedOutcome outcome;
  Pipeline pipeline(work);
  std::vector<std::thread> workers = StartWorkers(
      work.threads, [&pipeline] { pipeline.Work(); }, outcome.threadError);
  outcome.threads = static_cast<int>(workers.size()) + 1;
  outcome.written = pipeline.WriteInOrder();
  // Needed before the joins: after the sink returns false, workers may be waiting for a slot that
  // no write will free.
  pipeline.Stop();
  for (std::thread& w : workers) w.join();
  return outcome;
}

}  // namespace ducton
