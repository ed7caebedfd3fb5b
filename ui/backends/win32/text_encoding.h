// UTF-8 (the framework's text) to and from UTF-16 (the Win32 API's text).
#pragma once

#include <string>
#include <string_view>

namespace ui::win32 {

// Invalid sequences become U+FFFD, as MultiByteToWideChar does.
std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

}  // namespace ui::win32
