// The lenient integer reader: reads a signed 32-bit integer from the start
// of a string and never fails; `error` is set to the 1-based position where
// reading stopped early (0 when the whole string was read).
//
//  1. An empty string gives 0.
//  2. Leading blanks (U+0020 only; not tabs) are skipped.
//  3. One optional sign, "-" or "+", follows.
//  4. "$", "x" or "X", or "0" followed by "x" or "X", starts hexadecimal
//     digits (either case); otherwise decimal digits follow.
//  5. Before each hexadecimal digit the value so far must not exceed
//     0x0FFFFFFF (values above 0x7FFFFFFF come out negative: $FFFFFFFF is
//     -1). Before each decimal digit it must not exceed 214748364; a
//     positive result above 2147483647 is an error that still gives the
//     32-bit value read, and after "-" a value above 2147483648 is an
//     error that gives the 32-bit negation (so -2147483649 gives 2147483647).
//  6. On success the value, negated after a "-".
//  7. On an invalid character, a digit that would break the limit, or an
//     end right after the sign or prefix: the value of the digits before
//     that point, without the sign.
#pragma once

#include <cstdint>
#include <string_view>

namespace ui {

std::int32_t Val(std::string_view s, int& error);

}  // namespace ui
