// The application object: creates the windows in order, runs the event
// loop, and ends it when asked to.
//
//   Application.Initialize();
//   Application.SetMainFormOnTaskBar(true);
//   Application.CreateForm(Form5);   // the first window becomes the main window
//   Application.CreateForm(Form1);   // later windows are owned by it
//   Application.Run();
//
// The run loop shows and activates the main window, then handles one event
// at a time: queued input first, then due timer ticks, else it waits for the
// next input or the next timer's due time. Terminate() posts a quit request;
// once the loop takes it, nothing more is handled. On destruction the
// windows are released, last created first.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "ui/backend.h"
#include "ui/command_line.h"
#include "ui/form.h"
#include "ui/observer.h"
#include "ui/screen.h"

namespace ui {

class Timer;

// Finds a raw-data resource of the program by name (a packed layout).
using ResourceFinder = std::function<std::span<const std::uint8_t>(std::string_view name)>;

// Where layouts come from: `find`, and optionally `release`, called once a
// layout has been loaded, so that memory holding its compressed pictures
// can be given back (the bytes stay readable).
struct ResourceSource {
    template <class F>
    requires std::is_invocable_r_v<std::span<const std::uint8_t>, F, std::string_view> ResourceSource(F finder)
        : find(std::move(finder)) {}
    ResourceSource(ResourceFinder finder, std::function<void(std::string_view)> releaser)
        : find(std::move(finder)), release(std::move(releaser)) {}
    ResourceFinder find;
    std::function<void(std::string_view)> release;
};

class Application {
public:
    Application(Backend& backend, ResourceSource resources, Observer* observer = nullptr);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    void Initialize() {}
    bool MainFormOnTaskBar() const { return main_form_on_taskbar_; }
    void SetMainFormOnTaskBar(bool value) { main_form_on_taskbar_ = value; }

    // Creates a window of class F into `form`: `form` is set before the
    // window's layout is loaded, so its own creation handler can use it.
    template <class F>
    void CreateForm(F*& form) {
        auto owned = std::make_unique<F>(*this);
        form = owned.get();
        forms_.push_back(std::move(owned));
        FinishCreate(*form);
    }

    void Run();
    void Terminate();
    bool Terminated() const { return quit_posted_; }

    Form* MainForm() const { return main_form_; }
    Form* ActiveForm() const { return active_form_; }
    Screen& GetScreen() { return screen_; }
    const CommandLine& GetCommandLine() const { return command_line_; }
    Backend& backend() { return backend_; }
    TimeMs Now() { return backend_.now(); }

    // Shows an error to the user with the program's caption; the program goes on.
    void ShowException(const std::string& message);
    // Runs a handler; an error it raises is shown, and the program goes on.
    template <class Fn>
    void Guarded(Fn&& fn) {
        try {
            fn();
        } catch (const std::exception& e) { ShowException(e.what()); }
    }

    std::span<const std::uint8_t> FindResource(std::string_view name) const { return resources_.find(name); }
    void ReleaseResource(std::string_view name) const {
        if (resources_.release) resources_.release(name);
    }
    Observer* GetObserver() const { return observer_; }

    // --- used by windows and timers ---
    void AddTimer(Timer& timer) { timers_.push_back(&timer); }
    void RemoveTimer(Timer& timer);
    void SetActiveForm(Form* form) { active_form_ = form; }
    void FormHidden(Form& form);
    WindowHandle OwnerForNewWindow() const;
    Form* FormOf(WindowHandle handle) const;

private:
    void FinishCreate(Form& form);
    void Dispatch(const NativeEvent& event);
    Timer* DueTimer(TimeMs now) const;
    std::optional<TimeMs> NextDeadline() const;
    void RepaintAll();
    void Settled();

    Backend& backend_;
    ResourceSource resources_;
    Observer* observer_;
    Screen screen_;
    CommandLine command_line_;
    bool main_form_on_taskbar_ = false;
    std::vector<std::unique_ptr<Form>> forms_;
    Form* main_form_ = nullptr;
    Form* active_form_ = nullptr;
    std::vector<Timer*> timers_;
    std::deque<NativeEvent> queue_;
    bool quit_posted_ = false;
    bool running_ = false;
};

}  // namespace ui
