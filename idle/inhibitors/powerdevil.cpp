/*
 * Asks Plasma's policy agent whether the screen or the session is being held, as a yes-or-no
 * question that DesktopQuery repeats after each change signal.
 */
#include "idle/inhibitors/powerdevil.h"

#include "idle/inhibitors/desktop_query.h"

namespace idle {
namespace {

// PolicyAgent::RequiredPolicy: InterruptSession (1) | ChangeScreenSettings (4).
constexpr std::uint32_t kScreenPolicies = 5;

}  // namespace

std::unique_ptr<Inhibitor> PowerDevilInhibitor(Bus& session_bus, InhibitorChanged changed) {
    // The two policy bits, 1 | 4 = 5, go out as the method's single uint32 argument, and the reply
    // does not tell which of them was held.
    const YesOrNo question{"org.kde.Solid.PowerManagement.PolicyAgent",
                           "/org/kde/Solid/PowerManagement/PolicyAgent",
                           "org.kde.Solid.PowerManagement.PolicyAgent",
                           "HasInhibition",
                           kScreenPolicies,
                           "an application inhibits the screen's power management",
                           {"InhibitionsChanged"}};
    return std::make_unique<DesktopQuery>(session_bus, question.service, YesOrNoQuestion(question), std::move(changed));
}

}  // namespace idle
