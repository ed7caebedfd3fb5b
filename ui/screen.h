// The primary screen's size in device pixels, read from the platform at each use.
#pragma once

#include "ui/backend.h"

namespace ui {

class Screen {
public:
    explicit Screen(Backend& backend) : backend_(backend) {}
    int Width() const { return backend_.screen_size().width; }
    int Height() const { return backend_.screen_size().height; }

private:
    Backend& backend_;
};

}  // namespace ui
