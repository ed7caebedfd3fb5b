/*
 * Hands out job indices from one shared atomic counter, so a slow job holds up only the thread
 * that runs it while the others keep taking the next index.
 */
#include "base/parallel_for.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <vector>

namespace base {

std::thread StartThread(std::function<void()> work) { return std::thread(std::move(work)); }

void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& job, std::size_t threads,
                 const ThreadStarter& start_thread) {
    if (count == 0) return;
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    threads = std::min(threads, count);

    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < count;) job(i);
    };
    std::vector<std::thread> helpers;
    helpers.reserve(threads - 1);
    for (std::size_t t = 1; t < threads; ++t) {
        try {
            helpers.push_back(start_thread(work));
        } catch (const std::system_error&) {
            break;  // no more threads to be had: those started and this one do it all
        }
    }
    work();
    // The helpers hold references to this frame's counter and to job, so returning before they end
    // would leave those references dangling.
    for (std::thread& helper : helpers) helper.join();
}

}  // namespace base
