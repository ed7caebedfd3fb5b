/*
 * Runs the program's event loop and keeps track of its forms, timers and active window. Each pass
 * of the loop does one thing, in this order of preference: quit, handle one queued event, fire one
 * due timer, or wait for the backend. After an event or a tick all forms are repainted and the
 * observer is told that things have settled. A form must have gone through FinishCreate before
 * Run, since the first one to do so becomes the main form and Run returns at once without it.
 */
#include "ui/application.h"

#include <algorithm>

#include "ui/error_report.h"
#include "ui/layout_loader.h"
#include "ui/timer.h"

namespace ui {

Application::Application(Backend& backend, ResourceSource resources, Observer* observer)
    : backend_(backend),
      resources_(std::move(resources)),
      observer_(observer),
      screen_(backend),
      command_line_(backend.command_line()) {}

// Windows are released last created first.
Application::~Application() {
    while (!forms_.empty()) forms_.pop_back();
}

// The layout is loaded before Loaded() runs, which receives the visibility the layout asked for.
// main_form_ is set only afterwards, so while the first form loads, OwnerForNewWindow still
// returns 0.
void Application::FinishCreate(Form& form) {
    const bool visible_by_layout = LayoutLoader(form, form.PublishedNames()).Load(form.ResourceName());
    form.Loaded(visible_by_layout);
    if (!main_form_) main_form_ = &form;
    if (observer_) observer_->FormCreated(form);
    RepaintAll();
}

WindowHandle Application::OwnerForNewWindow() const { return main_form_ ? main_form_->Handle() : 0; }

Form* Application::FormOf(WindowHandle handle) const {
    for (const auto& form : forms_)
        if (form->Handle() == handle) return form.get();
    return nullptr;
}

// Drops only the pointer from the list; the timer itself is not deleted here, and one that is not
// listed changes nothing.
void Application::RemoveTimer(Timer& timer) { std::erase(timers_, &timer); }

// Only sets a flag. The handler that called it runs to its end and the loop leaves on its next
// pass, before any event still queued.
void Application::Terminate() { quit_posted_ = true; }

void Application::ShowException(const std::string& message) {
    const std::string caption = ErrorCaption(backend_.program_path());
    const std::string text = ErrorText(message);
    backend_.report_error(caption, text);
    if (observer_) observer_->ErrorReported(caption, text);
}

// A hidden window that was active hands activation to the main window, as
// long as that is a visible top-level window of ours.
void Application::FormHidden(Form& form) {
    if (active_form_ != &form) return;
    // Cleared first, so no form counts as active when the main window cannot take over.
    active_form_ = nullptr;
    if (main_form_ && main_form_ != &form && main_form_->Visible() && !main_form_->Embedded() &&
        main_form_->WindowState() != wsMinimized) {
        backend_.activate_window(main_form_->Handle());
        active_form_ = main_form_;
    }
}

// Picks the earliest deadline that has passed: with now = 100 and deadlines 90, 80 and 120 it
// returns the one at 80. On a tie the timer listed first wins, and timers without a deadline are
// skipped.
Timer* Application::DueTimer(TimeMs now) const {
    Timer* due = nullptr;
    for (Timer* timer : timers_) {
        const auto next = timer->NextDue();
        if (next && *next <= now && (!due || *next < *due->NextDue())) due = timer;
    }
    return due;
}

// Empty when no timer has a deadline; otherwise the earliest one, even if it has already passed.
std::optional<TimeMs> Application::NextDeadline() const {
    std::optional<TimeMs> deadline;
    for (const Timer* timer : timers_) {
        const auto next = timer->NextDue();
        if (next && (!deadline || *next < *deadline)) deadline = next;
    }
    return deadline;
}

void Application::RepaintAll() {
    for (const auto& form : forms_) form->Repaint();
}

void Application::Settled() {
    // Painting comes first, so the observer is called after the forms have been asked to repaint.
    RepaintAll();
    if (observer_) observer_->Settled();
}

void Application::Run() {
    // The running_ test also makes a nested call from a handler return without starting a second
    // loop.
    if (!main_form_ || running_) return;
    running_ = true;
    // A start maximized or minimized (without activation) that the process
    // was asked for applies to the main window.
    if (const TWindowState asked = backend_.requested_window_state(); asked != wsNormal)
        main_form_->SetWindowState(asked);
    main_form_->Show();
    Settled();

    std::vector<NativeEvent> incoming;
    for (;;) {
        if (quit_posted_) {
            if (observer_) observer_->QuitTaken();
            break;
        }
        if (!queue_.empty()) {
            // Copied before the pop, which destroys the queued element.
            const NativeEvent event = queue_.front();
            queue_.pop_front();
            // Shutdown leaves the loop directly, without the QuitTaken call that Terminate leads
            // to.
            if (event.kind == EventKind::Shutdown) break;
            Dispatch(event);
            Settled();
            continue;
        }
        // Reached only with an empty queue, so pending events go ahead of timers. One tick fires
        // per pass, and the queue and quit flag are looked at again before the next.
        if (Timer* timer = DueTimer(Now())) {
            // The tick is taken before the handler runs, because the timer may no longer exist
            // afterwards.
            timer->TakeTick(Now());
            const TNotifyEvent handler = timer->OnTimer();  // the handler may rebind or free it
            Guarded([&] { handler(timer); });
            Settled();
            continue;
        }
        incoming.clear();
        backend_.wait_events(NextDeadline(), incoming);
        // Appended at the back to keep arrival order; the next pass starts again from the quit
        // check.
        queue_.insert(queue_.end(), incoming.begin(), incoming.end());
    }
    running_ = false;
}

void Application::Dispatch(const NativeEvent& event) {
    Form* form = FormOf(event.window);
    // Events whose handle matches no form are dropped.
    if (!form) return;
    switch (event.kind) {
    case EventKind::PointerMove:
        Guarded([&] { form->Pointer().Move(event.position, event.shift.Has(ShiftState::Left)); });
        break;
    case EventKind::PointerLeave: Guarded([&] { form->Pointer().LeftWindow(); }); break;
    case EventKind::ButtonDown: form->Pointer().ButtonDown(event.button, event.position); break;
    case EventKind::ButtonUp: form->Pointer().ButtonUp(event.button); break;
    case EventKind::KeyDown: Guarded([&] { form->HandleKeyDown(event.key, event.shift); }); break;
    case EventKind::Activated: active_form_ = form; break;
    case EventKind::Expose: form->Expose(event.area); break;
    case EventKind::Destroyed: form->HandleDestroyed(); break;
    case EventKind::StateChanged: form->HandleStateChanged(event.state, event.area); break;
    // Run takes Shutdown off the queue itself, so nothing is left to do for it here.
    case EventKind::Shutdown: break;
    }
}

}  // namespace ui
