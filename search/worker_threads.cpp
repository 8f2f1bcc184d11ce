/*
 * Starts the extra threads that work beside the calling one, and settles how many are worth
 * having.
 */
#include "search/worker_threads.h"

#include <algorithm>
#include <system_error>

namespace ducton {

std::vector<std::thread> StartWorkers(int threads, const std::function<void()>& work,
                                      std::string& error) {
  std::vector<std::thread> workers;
  workers.reserve(
      static_cast<std::size_t>(std::max(0, threads)));  // no reallocation among running threads
  // Counts from 1 because the calling thread is a worker too: 4 starts three, 1 none.
  for (int t = 1; t < threads; ++t) {
    try {
      workers.emplace_back(work);
    } catch (const std::system_error& e) {
      error = e.code().message();
      break;
    }
  }
  return workers;
}

int WorkerThreads(int asked, long long jobs) {
  const unsigned hardware = std::thread::hardware_concurrency();
  // An unknown core count is reported as 0 and taken as one.
  const long long cores = hardware ? std::min(hardware, 1u << 20) : 1;
  const long long wanted = asked > 0 ? std::min<long long>(asked, cores) : cores;
  // The floor comes last, so zero jobs still give 1.
  return static_cast<int>(std::max(1LL, std::min(wanted, jobs)));
}

}  // namespace ducton
