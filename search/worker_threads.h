#pragma once
// Threads for work that the calling thread shares: a thread the system refuses to start leaves
// its share to those that started.

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace ducton {

// Starts `work` on threads - 1 more threads; on a failed start, on as many as started, and
// `error` names the system's reason.
std::vector<std::thread> StartWorkers(int threads, const std::function<void()>& work,
                                      std::string& error);

// As asked (0: every core), never more than the cores nor the jobs, at least one.
int WorkerThreads(int asked, long long jobs);

}  // namespace ducton
