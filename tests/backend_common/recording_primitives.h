// WindowPrimitives that do nothing but write down what they were asked, in
// order, for tests of the window rules and of the input translation built
// on them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "ui/backends/common/window_rules.h"

namespace ui::common {

// Most requests become a "verb handle" string in calls, so a test can compare a whole sequence at
// once. The answers given back, the host's size and the success of focusing, come from fields the
// test sets beforehand.
class RecordingPrimitives final : public WindowPrimitives {
public:
    std::vector<std::string> calls;
    // Only the latest order is kept, bottom window first; the "restack" entry in calls names no
    // windows.
    std::vector<WindowHandle> last_stack;
    // The last rectangle per window, which the "move" entry leaves out.
    std::map<WindowHandle, Rect> moved_to;
    std::map<WindowHandle, Size> host_sizes;
    bool focus_in_host_works = true;

    void Map(WindowHandle w) override { Note("map", w); }
    void Unmap(WindowHandle w) override { Note("unmap", w); }
    void Move(WindowHandle w, const Rect& r) override {
        moved_to[w] = r;
        Note("move", w);
    }
    void Restack(const std::vector<WindowHandle>& bottom_first) override {
        last_stack = bottom_first;
        calls.push_back("restack");
    }
    void RaiseInHost(WindowHandle w) override { Note("raise-in-host", w); }
    void TakeKeyboard(WindowHandle w) override { Note("keyboard", w); }
    // Noted even when the answer is set to false.
    bool FocusInHost(WindowHandle w) override {
        Note("focus-in-host", w);
        return focus_in_host_works;
    }
    void ReleaseKeyboard(WindowHandle w) override { Note("release", w); }
    // A host without an entry has no known size. The question itself is not noted in calls.
    std::optional<Size> HostSize(WindowHandle host) override {
        auto it = host_sizes.find(host);
        return it == host_sizes.end() ? std::nullopt : std::optional<Size>(it->second);
    }

private:
    void Note(const char* what, WindowHandle w) { calls.push_back(std::string(what) + " " + std::to_string(w)); }
};

}  // namespace ui::common
