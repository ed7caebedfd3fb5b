// A top-level window whose controls, settings and event bindings come from
// its layout, and whose behaviour lives in the handlers of its subclass.
//
// A subclass (TForm5, TForm1) declares fields for its controls and lists
// them with its handlers in Publish(). Application::CreateForm then loads
// the layout named after the class ("TFORM5" for TForm5): the controls are
// created in table order, design values scaled to the screen's density,
// pictures decoded, events bound by handler name and timers started, and
// then the OnCreate handler runs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/bitmap.h"
#include "ui/control.h"
#include "ui/object.h"
#include "ui/pointer_tracker.h"
#include "ui/published.h"
#include "ui/timer.h"

namespace ui {

class Application;
class Screen;

class Form : public Object {
public:
    Form(Application& app, std::string class_name);
    ~Form() override;

    const std::string& ClassName() const { return class_name_; }

    // --- bounds, in device pixels (screen coordinates, or the parent's client
    //     coordinates once the window has a parent) ---
    int Left() const { return bounds_.left; }
    int Top() const { return bounds_.top; }
    int Width() const { return bounds_.Width(); }
    int Height() const { return bounds_.Height(); }
    int ClientWidth() const { return Width(); }
    int ClientHeight() const { return Height(); }
    void SetLeft(int value);
    void SetTop(int value);
    void SetWidth(int value);
    void SetHeight(int value);
    void SetBounds(int left, int top, int width, int height);

    // --- appearance ---
    bool Visible() const { return visible_; }
    void SetVisible(bool value);
    void Show();
    void Hide();
    BorderStyle GetBorderStyle() const { return border_style_; }
    void SetBorderStyle(BorderStyle style) { border_style_ = style; }
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption) { caption_ = caption; }
    TCursor Cursor() const { return cursor_; }
    // The shape the pointer takes over this window from its next update
    // there (a move, or the window appearing under it); crNone hides it.
    void SetCursor(TCursor cursor);
    // Normal, minimized or maximized. Set before the window is shown, it is
    // how the window shows; set while it is shown, it changes it at once.
    TWindowState WindowState() const { return window_state_; }
    void SetWindowState(TWindowState state);
    int FontHeight() const { return font_height_; }

    WindowHandle Handle() const { return handle_; }
    bool Active() const;
    // Embedded in a window of another program (see SetParent).
    bool Embedded() const { return embedded_; }

    // Asks the window to close: OnClose runs with caHide; the main window
    // ends the application, any other window is hidden.
    void Close();

    TNotifyEvent OnCreate;
    TCloseEvent OnClose;
    TKeyEvent OnKeyDown;
    bool BindEvent(std::string_view event, const AnyHandler& handler) override;

    // --- the platform's functions, as the program's handlers call them ---
    bool GetCursorPos(Point& P) const;
    bool GetWindowRect(WindowHandle hWnd, Rect& rect) const;
    // Makes `new_parent` the parent of `child` (one of our windows). A window
    // placed in a parent that does not exist, or whose parent later goes
    // away, ends the application: a preview whose host is gone has nothing
    // left to show. Returns the old parent (0), or 0 on failure.
    WindowHandle SetParent(WindowHandle child, WindowHandle new_parent);
    // Command-line argument n (0: the program name); "" when not there.
    std::string ParamStr(int n) const;
    Application& application() const { return app_; }
    Screen& screen() const;

    // --- used by the framework ---
    // The packed layout named after the class ("TFORM5" for TForm5), and
    // the fields and handlers it binds by name.
    std::string ResourceName() const;
    Published PublishedNames();
    // The layout is loaded: the creation handler runs, and a window visible
    // by layout is shown.
    void Loaded(bool visible_by_layout);
    // While the layout loads: the native window, for the bounds and caption
    // set so far (hidden; owned by the main window once there is one); the
    // density of the monitor it is on; the window's font height; and the
    // controls and timers the layout makes, which the form keeps.
    void CreateNativeWindow();
    int Density() const;
    void SetFontHeight(int height) { font_height_ = height; }
    Object& Adopt(std::unique_ptr<Control> control);
    Object& Adopt(std::unique_ptr<Timer> timer);
    const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }
    void InvalidateRect(const Rect& rect);
    void NoteControlChanged(Control& control);
    void Repaint();
    void Expose(const Rect& area);
    void HandleKeyDown(int key, ShiftState shift);
    PointerTracker& Pointer() { return pointer_; }
    void HandleDestroyed();
    // The platform maximized, minimized or restored the window; `bounds` are
    // its bounds now (unchanged while minimized).
    void HandleStateChanged(TWindowState state, const Rect& bounds);

protected:
    // Lists the fields and handlers that the layout binds by name.
    virtual void Publish(Published& published) = 0;

private:
    void ApplyBounds(const Rect& bounds);
    // The new bounds, without telling the platform (which made them).
    void TakeBounds(const Rect& bounds);
    void Compose(const Rect& area);
    std::uint32_t BackgroundPixel() const;

    Application& app_;
    std::string class_name_;
    WindowHandle handle_ = 0;
    Rect bounds_;
    bool visible_ = false;
    bool embedded_ = false;
    BorderStyle border_style_ = bsNone;
    TColor color_ = clBtnFace;
    std::string caption_;
    TCursor cursor_ = crDefault;
    TWindowState window_state_ = wsNormal;
    int font_height_ = -11;
    std::vector<std::unique_ptr<Control>> controls_;
    std::vector<std::unique_ptr<Timer>> timers_;
    Bitmap frame_;
    Size unpaintable_;  // a size whose frame could not be allocated
    Rect dirty_;
    PointerTracker pointer_;
};

}  // namespace ui
