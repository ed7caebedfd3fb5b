/*
 * Exercises png::PixelBuffer on its own, with no image decoded: the contents of a fresh buffer,
 * access up to its last byte, transfer by move, and the zero size. The tests look at an
 * allocation's result before they use the buffer in it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "png/pixel_buffer.h"

namespace {

TEST(PixelBuffer, SmallAndLargeBuffersStartZeroedAndAreWritableToTheEnd) {
    // Besides two small sizes this takes the threshold itself and a length that ends 17 bytes past
    // a multiple of it.
    for (std::size_t size : {std::size_t{1}, std::size_t{4096}, png::PixelBuffer::kHugePageThreshold,
                             png::PixelBuffer::kHugePageThreshold * 3 + 17}) {
        auto buffer = png::PixelBuffer::allocate(size);
        ASSERT_TRUE(buffer.ok()) << buffer.error().message;
        ASSERT_EQ(buffer->size(), size);
        EXPECT_TRUE(std::all_of(buffer->data(), buffer->data() + size, [](std::uint8_t b) { return b == 0; }));
        buffer->data()[0] = 1;
        buffer->data()[size - 1] = 2;
        EXPECT_EQ(buffer->span().back(), 2);
    }
}

TEST(PixelBuffer, MoveTransfersOwnershipAndEmptiesTheSource) {
    auto made = png::PixelBuffer::allocate(png::PixelBuffer::kHugePageThreshold);
    ASSERT_TRUE(made.ok());
    png::PixelBuffer a = std::move(made.value());
    a.data()[5] = 42;
    // Kept to show that the move hands over the same memory and not a copy of it.
    const std::uint8_t* where = a.data();

    png::PixelBuffer b(std::move(a));
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(a.data(), nullptr);
    EXPECT_EQ(b.data(), where);
    EXPECT_EQ(b.data()[5], 42);

    auto other = png::PixelBuffer::allocate(10);
    ASSERT_TRUE(other.ok());
    b = std::move(other.value());  // the large buffer is given back here
    EXPECT_EQ(b.size(), 10u);
}

TEST(PixelBuffer, ZeroSizeIsEmpty) {
    auto buffer = png::PixelBuffer::allocate(0);
    ASSERT_TRUE(buffer.ok());
    EXPECT_TRUE(buffer->empty());
}

}  // namespace
