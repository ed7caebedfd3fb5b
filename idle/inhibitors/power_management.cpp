#include "idle/inhibitors/power_management.h"

#include "idle/inhibitors/desktop_query.h"

namespace idle {

std::unique_ptr<Inhibitor> PowerManagementInhibitor(Bus& session_bus, InhibitorChanged changed) {
    DesktopQuestion question;
    question.service = "org.freedesktop.PowerManagement";
    question.path = "/org/freedesktop/PowerManagement/Inhibit";
    question.interface = "org.freedesktop.PowerManagement.Inhibit";
    question.method = "HasInhibit";
    question.holders = [](sd_bus_message* reply) {
        int inhibited = 0;
        if (sd_bus_message_read(reply, "b", &inhibited) < 0 || !inhibited) return std::vector<std::string>();
        return std::vector<std::string>{"an application inhibits power management"};
    };
    question.changes = {{question.interface, "HasInhibitChanged"}};
    return std::make_unique<DesktopQuery>(session_bus, "org.freedesktop.PowerManagement", std::move(question),
                                          std::move(changed));
}

}  // namespace idle
