/*
 * Chooses a time source in the constructor and reads it in Now(), with GetTickCount as the last
 * resort.
 */
#include "ui/backends/win32/clock.h"

#include <windows.h>

#include "ui/backends/win32/system_function.h"

namespace ui::win32 {

TickClock::TickClock() {
    tick_count64_ = LookUpFunction<TickCount64Fn>(GetModuleHandleW(L"kernel32.dll"), "GetTickCount64");
    LARGE_INTEGER frequency{};
    // If the query fails the frequency stays 0, which Now() checks before dividing by it.
    if (QueryPerformanceFrequency(&frequency)) counter_frequency_ = frequency.QuadPart;
}

TimeMs TickClock::Now() const {
    if (tick_count64_) return static_cast<TimeMs>(tick_count64_());
    LARGE_INTEGER counter{};
    if (counter_frequency_ <= 0 || !QueryPerformanceCounter(&counter)) return static_cast<TimeMs>(GetTickCount());
    // Whole seconds and the rest apart, so that the product cannot overflow.
    const long long seconds = counter.QuadPart / counter_frequency_;
    // At 10,000,000 counts a second, 25,000,000 gives 2 seconds and a rest of 5,000,000, hence
    // 2500 ms.
    const long long rest = counter.QuadPart % counter_frequency_;
    return static_cast<TimeMs>(seconds * 1000 + rest * 1000 / counter_frequency_);
}

}  // namespace ui::win32
