// Looks up a function of a system DLL at run time, for functions that only
// newer Windows versions have: the program imports nothing that Windows
// Vista lacks, and uses the newer function where it exists.
#pragma once

#include <windows.h>

namespace ui::win32 {

// The function `name` of `module` as a pointer of type Fn, or nullptr.
template <class Fn>
Fn LookUpFunction(HMODULE module, const char* name) {
    if (!module) return nullptr;
    // Through the generic function pointer type, which converts to any other.
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

}  // namespace ui::win32
