// How an error raised in a handler is shown to the user: a message box with
// the error icon, whose text is the error's message (a full stop added when
// its last character has a code above that of the full stop) and whose
// caption is the program's file name without folder, cut at its first full
// stop, every character after the first in lower case.
#pragma once

#include <string>

namespace ui {

std::string ErrorText(const std::string& message);
std::string ErrorCaption(const std::string& program_path);

}  // namespace ui
