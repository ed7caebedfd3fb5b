/*
 * Hands out rows from one atomic counter, so quicker threads take more; the caller works too, and
 * the jthread destructors join the helpers before the counter goes.
 */
#include "parallel_rows.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace picgen {

void parallel_rows(std::uint32_t rows, unsigned threads, const std::function<void(std::uint32_t)>& job) {
    std::atomic<std::uint32_t> next{0};
    auto worker = [&] {
        for (std::uint32_t y = next++; y < rows; y = next++) job(y);
    };
    std::vector<std::jthread> helpers;
    for (unsigned i = 1; i < std::max(threads, 1u); ++i) helpers.emplace_back(worker);
    worker();
}

}  // namespace picgen
