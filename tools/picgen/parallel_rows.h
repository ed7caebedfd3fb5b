// Runs a job for every row of a picture on a few threads.
#pragma once

#include <cstdint>
#include <functional>

namespace picgen {

// Calls `job(y)` once for every y in [0, rows), spread over `threads`
// threads. Rows must be independent of each other.
void parallel_rows(std::uint32_t rows, unsigned threads, const std::function<void(std::uint32_t)>& job);

}  // namespace picgen
