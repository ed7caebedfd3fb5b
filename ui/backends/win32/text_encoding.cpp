/*
 * Converts in two calls each way: the first, without a buffer, measures the result, and the second
 * fills a string of that size.
 */
#include "ui/backends/win32/text_encoding.h"

#include <windows.h>

namespace ui::win32 {

std::wstring WideFromUtf8(std::string_view text) {
    // The API treats a length of 0 as an error, so empty text is answered here.
    if (text.empty()) return {};
    const int length = static_cast<int>(text.size());
    const int needed = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    if (needed <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), needed);
    return wide;
}

std::string Utf8FromWide(std::wstring_view text) {
    if (text.empty()) return {};
    const int length = static_cast<int>(text.size());
    // With an explicit length no terminator is counted. The last two arguments must be null for
    // CP_UTF8.
    const int needed = WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) return {};
    std::string utf8(static_cast<std::size_t>(needed), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, utf8.data(), needed, nullptr, nullptr);
    return utf8;
}

}  // namespace ui::win32
