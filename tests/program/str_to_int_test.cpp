/*
 * Checks how _StrToInt reads blanks, hex prefixes, trailing characters and values beyond 32 bits.
 */
#include <gtest/gtest.h>

#include "Unit5/Unit5.h"

namespace {

TEST(StrToInt, ReadsTheHostHandleLeniently) {
    struct Case {
        const char* text;
        std::int32_t value;
    };
    // The minus holds only if the digits run to the end: "-12" gives -12, "-12a" gives 12.
    const Case cases[] = {
        {"526", 526},
        {"  526", 526},
        {"\t526", 0},
        {"$1A", 26},
        {"0x1a", 26},
        {"12ab", 12},
        {"-12a", 12},
        {"-12", -12},
        {"abc", 0},
        {"9999999999", 999999999},
        {"2147483648", -2147483647 - 1},
        {"-2147483648", -2147483647 - 1},
        {"-2147483649", 2147483647},
        {"", 0},
        {"0x3a00007", 0x3a00007},
    };
    for (const Case& c : cases) EXPECT_EQ(_StrToInt(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
