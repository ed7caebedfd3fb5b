/*
 * Wraps an sd-bus connection for the watcher's poll loop, and builds on it a question that waits
 * for its answer, a watch on a name's owner and a watch on a signal. Callbacks run from
 * sd_bus_process in Dispatch, which Call also runs while it waits, so a watch may fire in the
 * middle of a Call. sd-bus keeps raw pointers to the watches and handlers as user data: these must
 * stay at their address for as long as the slot lives. Both watches declare their slots last, so
 * the slots are dropped first.
 */
#include "idle/bus.h"

#include <poll.h>

#include <climits>
#include <cstring>

#include "ui/backends/posix/clock.h"
#include "ui/backends/posix/wait_once.h"

namespace idle {

base::Result<std::unique_ptr<Bus>> Bus::Open(Kind kind) {
    sd_bus* bus = nullptr;
    const int opened = kind == Kind::Session ? sd_bus_open_user(&bus) : sd_bus_open_system(&bus);
    if (opened < 0)
        return base::make_error(std::string(kind == Kind::Session ? "no session bus" : "no system bus") + " (" +
                                BusErrorText(opened) + ")");
    return std::unique_ptr<Bus>(new Bus(bus, kind));
}

// Flushes first, so that messages still queued go out before the connection closes.
Bus::~Bus() { sd_bus_flush_close_unref(bus_); }

ui::posix::Pollable::Prepared Bus::PrepareToWait() {
    const int events = sd_bus_get_events(bus_);
    // A negative result is an error, and its bits must not be taken for poll flags. POLLOUT is
    // asked for while output is still unsent.
    return events > 0 && (events & POLLOUT) ? Prepared::WaitToWrite : Prepared::Wait;
}

std::optional<ui::TimeMs> Bus::NextDue() const {
    std::uint64_t usec = 0;
    // The time is absolute, and UINT64_MAX means nothing is due. Rounding 1500 microseconds down
    // to 1 ms would wake the loop before sd-bus has anything to do; it gives 2.
    if (sd_bus_get_timeout(bus_, &usec) < 0 || usec == UINT64_MAX) return std::nullopt;
    // sd-bus counts on CLOCK_MONOTONIC, as MonotonicNow does; round up.
    return static_cast<ui::TimeMs>((usec + 999) / 1000);
}

void Bus::Dispatch() {
    // One call handles at most one message, so it repeats until nothing is left (0) or an error
    // comes (negative).
    while (sd_bus_process(bus_, nullptr) > 0) {}
}

base::Result<BusMessage> Bus::Call(sd_bus_message* call, ui::TimeMs limit_ms, ui::posix::TerminationSignals* signals) {
    BusMessage reply;
    bool answered = false;
    std::function<void(sd_bus_message*)> take = [&](sd_bus_message* message) {
        // The message is only lent to the callback; the extra reference keeps it for after
        // Dispatch.
        reply.reset(sd_bus_message_ref(message));
        answered = true;
    };
    if (!call) return base::make_error("no message could be made");
    // Declared after `reply`, `answered` and `take`, so each early return drops the pending call
    // before the things its callback writes to.
    BusSlot pending = CallAsync(*this, call, &take);
    if (!pending) return base::make_error("the call could not be sent");
    const ui::TimeMs deadline = ui::posix::MonotonicNow() + limit_ms;
    for (;;) {
        // Runs before the first wait, so that work already queued is handled before the poll can
        // sleep.
        Dispatch();
        if (answered) break;
        if (signals && signals->Came()) return base::make_error("asked to end");
        if (Lost()) return base::make_error("the bus went away");
        if (ui::posix::MonotonicNow() >= deadline) return base::make_error("no answer");
        // Only this bus is polled here: the other channels stand still until Call returns.
        ui::posix::Pollable* const sources[] = {this};
        ui::posix::WaitOnce(sources, signals, deadline);
    }
    if (sd_bus_message_is_method_error(reply.get(), nullptr)) {
        const sd_bus_error* error = sd_bus_message_get_error(reply.get());
        return base::make_error(error && error->message ? error->message : "an error");
    }
    return reply;
}

bool Bus::HasOwner(const std::string& name, ui::posix::TerminationSignals* signals) {
    BusMessage call =
        NewCall(*this, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner");
    if (!call || sd_bus_message_append(call.get(), "s", name.c_str()) < 0) return false;
    auto reply = Call(call.get(), kBusAnswerLimitMs, signals);
    // sd-bus stores a "b" as an int, so a bool would be too small. Any failure on the way reads as
    // no owner.
    int owned = 0;
    return reply && sd_bus_message_read(reply->get(), "b", &owned) >= 0 && owned;
}

NameWatch::NameWatch(Bus& bus, std::string name, std::function<void(bool)> changed)
    : name_(std::move(name)), changed_(std::move(changed)) {
    // The match goes out before the question, so a change of owner that comes after the bus has
    // answered is still signalled.
    const std::string rule =
        "type='signal',sender='org.freedesktop.DBus',path='/org/freedesktop/DBus',"
        "interface='org.freedesktop.DBus',member='NameOwnerChanged',arg0='" +
        name_ + "'";
    sd_bus_slot* slot = nullptr;
    if (sd_bus_add_match_async(bus.get(), &slot, rule.c_str(), &NameWatch::OnOwnerChanged, nullptr, this) >= 0)
        match_.reset(slot);
    slot = nullptr;
    if (sd_bus_call_method_async(bus.get(), &slot, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                 "org.freedesktop.DBus", "NameHasOwner", &NameWatch::OnFirstAnswer, this, "s",
                                 name_.c_str()) >= 0)
        first_.reset(slot);
}

int NameWatch::OnOwnerChanged(sd_bus_message* message, void* self, sd_bus_error*) {
    const char *name = nullptr, *old_owner = nullptr, *new_owner = nullptr;
    if (sd_bus_message_read(message, "sss", &name, &old_owner, &new_owner) < 0) return 0;
    auto* watch = static_cast<NameWatch*>(self);
    // The new owner is an empty string when the name was given up.
    if (watch->name_ == name) watch->Set(new_owner && *new_owner);
    return 0;
}

int NameWatch::OnFirstAnswer(sd_bus_message* message, void* self, sd_bus_error*) {
    auto* watch = static_cast<NameWatch*>(self);
    // Set before Set runs, so the callback already sees answered() as true. An error reply also
    // counts as answered, but leaves owned_ alone and runs no callback.
    watch->answered_ = true;
    int owned = 0;
    if (!sd_bus_message_is_method_error(message, nullptr) && sd_bus_message_read(message, "b", &owned) >= 0)
        watch->Set(owned);
    return 0;
}

void NameWatch::Set(bool owned) {
    // Runs the callback even when the value is the same as before, so it must bear repeats, such
    // as a signal and the first answer both saying true.
    owned_ = owned;
    if (changed_) changed_(owned);
}

SignalWatch::SignalWatch(Bus& bus, const char* path, const char* interface, const char* member,
                         std::function<void(sd_bus_message*)> handler)
    : handler_(std::move(handler)) {
    sd_bus_slot* slot = nullptr;
    if (sd_bus_match_signal_async(bus.get(), &slot, nullptr, path, interface, member, &BusSignal::Run, nullptr,
                                  &handler_) >= 0)
        slot_.reset(slot);
}

BusSlot CallAsync(Bus& bus, sd_bus_message* call, std::function<void(sd_bus_message*)>* answered) {
    sd_bus_slot* slot = nullptr;
    // The limit is in microseconds: 3000 ms become 3000000. After it sd-bus itself delivers an
    // error reply, so a longer limit_ms in Call gains nothing. A null `call` is accepted, so
    // NewCall's result can be passed on unchecked.
    if (!call || sd_bus_call_async(bus.get(), &slot, call, &BusSignal::Run, answered, kBusAnswerLimitMs * 1000) < 0)
        return nullptr;
    return BusSlot(slot);
}

BusMessage NewCall(Bus& bus, const char* destination, const char* path, const char* interface, const char* member) {
    sd_bus_message* call = nullptr;
    if (sd_bus_message_new_method_call(bus.get(), &call, destination, path, interface, member) < 0) return nullptr;
    return BusMessage(call);
}

std::string BusErrorText(int error) { return std::strerror(error < 0 ? -error : error); }

}  // namespace idle
