/*
 * Reads a signed 32-bit integer, decimal or hexadecimal, after optional blanks, sign and prefix.
 * `error` ends as 0 on success, otherwise as a position counted from 1: "12a" returns 12 with
 * error 3.
 */
#include "ui/val.h"

namespace ui {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::int32_t Val(std::string_view s, int& error) {
    error = 0;
    if (s.empty()) return 0;
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    bool hex = false;
    if (i < s.size() && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    std::uint32_t value = 0;
    auto stop = [&] {  // rule 7: the digits so far, without the sign
        error = static_cast<int>(i) + 1;
        return static_cast<std::int32_t>(value);
    };
    if (i >= s.size()) return stop();  // nothing after the sign or prefix
    for (; i < s.size(); ++i) {
        if (hex) {
            const int d = HexDigit(s[i]);
            // Another digit would push the top one out of 32 bits. Eight digits fit, so
            // "$FFFFFFFF" gives -1 without error.
            if (d < 0 || value > 0x0FFFFFFFu) return stop();
            value = value * 16 + static_cast<std::uint32_t>(d);
        } else {
            if (s[i] < '0' || s[i] > '9' || value > 214748364u) return stop();
            value = value * 10 + static_cast<std::uint32_t>(s[i] - '0');
        }
    }
    // The digit loop lets values slightly past the signed range through. 2147483648 is accepted
    // after a minus; without one, error becomes 10, the text's length.
    if (!hex && value > (negative ? 0x80000000u : 0x7FFFFFFFu)) error = static_cast<int>(s.size());
    return static_cast<std::int32_t>(negative ? 0u - value : value);
}

}  // namespace ui
