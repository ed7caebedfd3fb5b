// Runs a set of independent jobs on several threads at once, the calling
// thread among them, and returns when all are done.
//
// Threads are a resource the system may refuse (a process or thread limit:
// `ulimit -u`, a container's pids limit, systemd's TasksMax). A thread that
// cannot be started is simply not had: the jobs run on the threads that
// did start, down to the calling thread alone. Nothing is lost and nothing
// is reported; the work only takes longer.
#pragma once

#include <cstddef>
#include <functional>
#include <thread>

namespace base {

// Starts a thread running `work`; throws std::system_error when the system
// refuses one, as std::thread's constructor does.
using ThreadStarter = std::function<std::thread(std::function<void()> work)>;

std::thread StartThread(std::function<void()> work);

// Calls job(i) once for every i in [0, count), on at most `threads` threads
// (0: one per processor), each thread taking the next undone job.
void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& job, std::size_t threads = 0,
                 const ThreadStarter& start_thread = StartThread);

}  // namespace base
