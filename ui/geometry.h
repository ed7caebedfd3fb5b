// Points, sizes and rectangles in device pixels.
#pragma once

#include <algorithm>

namespace ui {

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    int width = 0, height = 0;
    bool operator==(const Size&) const = default;
};

// A half-open rectangle: left and top inside, right and bottom outside.
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;

    // From its top-left corner and its size (the braces take the four edges).
    static Rect XYWH(int left, int top, int width, int height) { return {left, top, left + width, top + height}; }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Empty() const { return right <= left || bottom <= top; }
    bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    bool Covers(const Rect& r) const {
        return r.Empty() || (left <= r.left && top <= r.top && right >= r.right && bottom >= r.bottom);
    }
    Rect Intersect(const Rect& r) const {
        Rect out{std::max(left, r.left), std::max(top, r.top), std::min(right, r.right), std::min(bottom, r.bottom)};
        return out.Empty() ? Rect{} : out;
    }
    Rect Union(const Rect& r) const {
        if (Empty()) return r;
        if (r.Empty()) return *this;
        return {std::min(left, r.left), std::min(top, r.top), std::max(right, r.right), std::max(bottom, r.bottom)};
    }
    Rect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    bool operator==(const Rect&) const = default;
};

}  // namespace ui
