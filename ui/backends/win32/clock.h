// The backend's monotonic millisecond clock.
//
// GetTickCount64 where the system has it (Vista and later), looked up at run
// time so that the program still loads where it is missing; the performance
// counter otherwise. Either way the clock never runs backwards and does not
// wrap after 49 days as GetTickCount does.
#pragma once

#include "ui/types.h"

namespace ui::win32 {

class TickClock {
public:
    TickClock();
    TimeMs Now() const;

private:
    using TickCount64Fn = unsigned long long(__stdcall*)();
    TickCount64Fn tick_count64_ = nullptr;
    long long counter_frequency_ = 0;
};

}  // namespace ui::win32
