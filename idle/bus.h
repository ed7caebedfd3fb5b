// A D-Bus connection (sd-bus) as one of the watcher's channels: polled in
// the one loop, its messages handled in Dispatch. Questions the start
// must have answered before it goes on (is GNOME's idle monitor there?)
// are asked with Call, which waits in the same poll, bounded in time and
// ended by a termination signal; everything later is asked asynchronously
// and answered through callbacks.
#pragma once

#include <systemd/sd-bus.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/result.h"
#include "idle/channel.h"
#include "ui/backends/posix/termination_signals.h"

namespace idle {

struct BusUnref {
    void operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }
    void operator()(sd_bus_slot* slot) const { sd_bus_slot_unref(slot); }
    void operator()(sd_bus_track* track) const { sd_bus_track_unref(track); }
};
using BusMessage = std::unique_ptr<sd_bus_message, BusUnref>;
// A registration (a match, a pending call, an object): dropped with it.
using BusSlot = std::unique_ptr<sd_bus_slot, BusUnref>;
using BusTrack = std::unique_ptr<sd_bus_track, BusUnref>;

// How long a question asked at start may go unanswered.
constexpr ui::TimeMs kBusAnswerLimitMs = 3000;

class Bus final : public Channel {
public:
    enum class Kind { Session, System };
    static base::Result<std::unique_ptr<Bus>> Open(Kind kind);
    ~Bus() override;
    Bus(const Bus&) = delete;
    Bus& operator=(const Bus&) = delete;

    sd_bus* get() const { return bus_; }
    Kind kind() const { return kind_; }

    int fd() const override { return sd_bus_get_fd(bus_); }
    bool Lost() const override { return sd_bus_is_open(bus_) <= 0; }
    Prepared PrepareToWait() override;
    void FinishWait(bool) override {}
    std::optional<ui::TimeMs> NextDue() const override;
    void Dispatch() override;

    // Sends `call` and waits for its answer, `limit_ms` at most: the reply,
    // or what went wrong (the peer's error, no answer, a signal came).
    base::Result<BusMessage> Call(sd_bus_message* call, ui::TimeMs limit_ms, ui::posix::TerminationSignals* signals);
    // Whether `name` has an owner now (asked with Call).
    bool HasOwner(const std::string& name, ui::posix::TerminationSignals* signals);

private:
    Bus(sd_bus* bus, Kind kind) : bus_(bus), kind_(kind) {}

    sd_bus* bus_;
    Kind kind_;
};

// Tells whenever `name` gets an owner or loses it (and once the bus has
// said who owns it at the start), asynchronously.
class NameWatch {
public:
    NameWatch(Bus& bus, std::string name, std::function<void(bool owned)> changed);
    NameWatch(const NameWatch&) = delete;
    NameWatch& operator=(const NameWatch&) = delete;

    bool owned() const { return owned_; }
    // The bus has said whether the name had an owner at the start.
    bool answered() const { return answered_; }
    const std::string& name() const { return name_; }

private:
    static int OnOwnerChanged(sd_bus_message* message, void* self, sd_bus_error* error);
    static int OnFirstAnswer(sd_bus_message* message, void* self, sd_bus_error* error);
    void Set(bool owned);

    std::string name_;
    std::function<void(bool)> changed_;
    bool owned_ = false;
    bool answered_ = false;
    BusSlot match_;
    BusSlot first_;
};

// A signal's handler that runs `handler`: for sd-bus's C callbacks.
struct BusSignal {
    static int Run(sd_bus_message* message, void* handler, sd_bus_error*) {
        (*static_cast<std::function<void(sd_bus_message*)>*>(handler))(message);
        return 0;
    }
};

// Listens to a signal (any sender) and runs `handler` for each.
class SignalWatch {
public:
    SignalWatch(Bus& bus, const char* path, const char* interface, const char* member,
                std::function<void(sd_bus_message*)> handler);
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

private:
    std::function<void(sd_bus_message*)> handler_;
    BusSlot slot_;
};

// Calls a method asynchronously; `answered` gets the reply (or the error
// reply: sd_bus_message_is_method_error). The call goes with the returned
// slot: dropping it forgets the answer.
BusSlot CallAsync(Bus& bus, sd_bus_message* call, std::function<void(sd_bus_message*)>* answered);

// A new method call message; null when it could not be made.
BusMessage NewCall(Bus& bus, const char* destination, const char* path, const char* interface, const char* member);

// What a negative errno from sd-bus means, as text.
std::string BusErrorText(int error);

}  // namespace idle
