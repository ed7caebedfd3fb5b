// logind, on the system bus where it runs: the user's idle inhibitors
// (`systemd-inhibit --what=idle`, and what desktops take through it) from
// ListInhibitors, asked again when the manager's properties change
// (BlockInhibited); and the lock of this process's session (its
// LockedHint), which holds the show off too: no show over a lock screen.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "idle/bus.h"
#include "idle/inhibitor.h"
#include "idle/inhibitors/desktop_query.h"

namespace idle {

class LogindInhibitor final : public Inhibitor {
public:
    LogindInhibitor(Bus& system_bus, const InhibitorChanged& changed);

    std::string Name() const override { return "logind"; }
    std::vector<std::string> Holders() const override;
    bool Settled() const override;

private:
    void FoundSession(sd_bus_message* reply);

    Bus& bus_;
    InhibitorChanged changed_;
    DesktopQuery inhibitors_;
    std::unique_ptr<DesktopQuery> lock_;  // once the session's object is known
    bool session_answered_ = false;
    std::function<void(sd_bus_message*)> session_answer_;
    BusSlot session_call_;
};

}  // namespace idle
