#include "idle/inhibitors/powerdevil.h"

#include "idle/inhibitors/desktop_query.h"

namespace idle {
namespace {

// PolicyAgent::RequiredPolicy: InterruptSession (1) | ChangeScreenSettings (4).
constexpr std::uint32_t kScreenPolicies = 5;

}  // namespace

std::unique_ptr<Inhibitor> PowerDevilInhibitor(Bus& session_bus, InhibitorChanged changed) {
    DesktopQuestion question;
    question.service = "org.kde.Solid.PowerManagement.PolicyAgent";
    question.path = "/org/kde/Solid/PowerManagement/PolicyAgent";
    question.interface = "org.kde.Solid.PowerManagement.PolicyAgent";
    question.method = "HasInhibition";
    question.arguments = [](sd_bus_message* call) { return sd_bus_message_append(call, "u", kScreenPolicies) >= 0; };
    question.holders = [](sd_bus_message* reply) {
        int inhibited = 0;
        if (sd_bus_message_read(reply, "b", &inhibited) < 0 || !inhibited) return std::vector<std::string>();
        return std::vector<std::string>{"an application inhibits the screen's power management"};
    };
    question.changes = {{question.interface, "InhibitionsChanged"}};
    return std::make_unique<DesktopQuery>(session_bus, "org.kde.Solid.PowerManagement.PolicyAgent", std::move(question),
                                          std::move(changed));
}

}  // namespace idle
