/*
 * Tests ParallelFor against a thread starter that can refuse, as a system short of threads does.
 * RunJobs counts the runs of each job and the threads seen, and Granting supplies the starter and
 * counts the threads it really started. Together they show that refused threads cost no work and
 * that no more helpers start than are useful.
 */
#include "base/parallel_for.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <system_error>
#include <vector>

namespace base {
namespace {

// Runs `count` jobs and says how often each ran and on how many threads.
struct Outcome {
    std::vector<int> runs;
    std::size_t threads_used = 0;
};

Outcome RunJobs(std::size_t count, std::size_t threads, const ThreadStarter& starter) {
    Outcome outcome;
    outcome.runs.assign(count, 0);
    std::mutex mutex;
    std::set<std::thread::id> ids;
    ParallelFor(
        count,
        [&](std::size_t i) {
            // Jobs may run at once, and both the counts and the set of ids are shared.
            std::lock_guard lock(mutex);
            ++outcome.runs[i];
            ids.insert(std::this_thread::get_id());
        },
        threads, starter);
    outcome.threads_used = ids.size();
    return outcome;
}

// A system that grants only `allowed` more threads, then refuses as a
// process limit does (EAGAIN).
ThreadStarter Granting(int allowed, std::atomic<int>& started) {
    // The counter is held by reference, so it must outlive the starter.
    return [allowed, &started](std::function<void()> work) {
        // Refusals throw before the count goes up, so started holds only granted threads.
        if (started.load() >= allowed)
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        ++started;
        return std::thread(std::move(work));
    };
}

TEST(ParallelFor, EveryJobRunsExactlyOnceWhateverThreadsTheSystemGrants) {
    for (int allowed : {0, 1, 3, 100}) {
        std::atomic<int> started{0};
        const Outcome outcome = RunJobs(8, 4, Granting(allowed, started));
        EXPECT_EQ(outcome.runs, std::vector<int>(8, 1)) << allowed << " threads granted";
        // The calling thread is one of the 4, so at most 3 are started: with 100 allowed, min(100,
        // 3) = 3.
        EXPECT_EQ(started.load(), std::min(allowed, 3)) << "never more than asked for";
        // An upper bound only, since a quick thread may take several jobs and leave another none.
        // The 1 is the calling thread.
        EXPECT_LE(outcome.threads_used, static_cast<std::size_t>(std::min(allowed, 3)) + 1);
    }
}

TEST(ParallelFor, NoThreadsAtAllLeavesTheWorkToTheCallingThread) {
    std::atomic<int> started{0};
    const auto caller = std::this_thread::get_id();
    std::set<std::thread::id> seen;
    // The set needs no lock: with no thread granted, all five jobs run on this one.
    ParallelFor(
        5, [&](std::size_t) { seen.insert(std::this_thread::get_id()); }, 4, Granting(0, started));
    EXPECT_EQ(seen, std::set<std::thread::id>{caller});
}

TEST(ParallelFor, NoJobsStartNoThreadsAndFewJobsNoMoreThreadsThanJobs) {
    std::atomic<int> started{0};
    EXPECT_EQ(RunJobs(0, 4, Granting(100, started)).runs.size(), 0u);
    EXPECT_EQ(started.load(), 0);
    // Eight threads are asked for, but two jobs need only two, the caller included. The counter
    // was still 0 after the empty run.
    RunJobs(2, 8, Granting(100, started));
    EXPECT_EQ(started.load(), 1);  // one helper beside the calling thread
}

}  // namespace
}  // namespace base
