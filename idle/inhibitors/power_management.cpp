/*
 * Asks the power manager whether it has an inhibitor, through the same yes-or-no question and
 * DesktopQuery as other desktop services.
 */
#include "idle/inhibitors/power_management.h"

#include "idle/inhibitors/desktop_query.h"

namespace idle {

std::unique_ptr<Inhibitor> PowerManagementInhibitor(Bus& session_bus, InhibitorChanged changed) {
    // With std::nullopt for the argument, YesOrNoQuestion sets no arguments function and the call
    // goes out with an empty body.
    const YesOrNo question{"org.freedesktop.PowerManagement",
                           "/org/freedesktop/PowerManagement/Inhibit",
                           "org.freedesktop.PowerManagement.Inhibit",
                           "HasInhibit",
                           std::nullopt,
                           "an application inhibits power management",
                           {"HasInhibitChanged"}};
    return std::make_unique<DesktopQuery>(session_bus, question.service, YesOrNoQuestion(question), std::move(changed));
}

}  // namespace idle
