// An inhibitor that is a question to a service of the desktop's on a bus:
// asked when the service appears, and again whenever one of its signals
// says that something changed; the last answer is what holds the show off.
// Each desktop's question is a file of its own (gnome_session.cpp,
// powerdevil.cpp, power_management.cpp, logind.cpp).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "idle/bus.h"
#include "idle/inhibitor.h"

namespace idle {

struct DesktopQuestion {
    std::string service, path, interface, method;
    // Appends the method's arguments (none when empty).
    std::function<bool(sd_bus_message* call)> arguments;
    // The answer's holders (empty: nothing holds the show off).
    std::function<std::vector<std::string>(sd_bus_message* reply)> holders;
    // Signals on `path` after which the question is asked again: an
    // interface and a member each.
    struct Change {
        std::string interface, member;
    };
    std::vector<Change> changes;
};

// The question most desktops answer: a method with at most one number for
// its argument that says yes or no; yes means `holder` holds the show off.
// It is asked again after each of `changes`, signals of its interface.
struct YesOrNo {
    std::string service, path, interface, method;
    std::optional<std::uint32_t> argument;
    std::string holder;
    std::vector<std::string> changes;
};
DesktopQuestion YesOrNoQuestion(const YesOrNo& asked);

class DesktopQuery final : public Inhibitor {
public:
    DesktopQuery(Bus& bus, std::string name, DesktopQuestion question, InhibitorChanged changed);

    std::string Name() const override { return name_; }
    std::vector<std::string> Holders() const override { return holders_; }
    // The service's owner is known, and where there is one, its first answer came.
    bool Settled() const override { return owner_->answered() && (!owner_->owned() || answers_ > 0); }

    // Asks again now (an answer replaces the holders when it comes).
    void Ask();

private:
    void Take(sd_bus_message* reply);

    Bus& bus_;
    std::string name_;
    DesktopQuestion question_;
    InhibitorChanged changed_;
    std::vector<std::string> holders_;
    int answers_ = 0;
    std::function<void(sd_bus_message*)> answered_;
    BusSlot pending_;
    std::unique_ptr<NameWatch> owner_;
    std::vector<std::unique_ptr<SignalWatch>> changes_;
};

}  // namespace idle
