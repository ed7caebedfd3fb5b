/*
 * Asks the session manager whether idling is inhibited, by filling in a yes-or-no question and
 * leaving the calls, signals and holders to DesktopQuery.
 */
#include "idle/inhibitors/gnome_session.h"

#include "idle/inhibitors/desktop_query.h"

namespace idle {
namespace {

// GsmInhibitorFlag: the session is not to be marked idle.
constexpr std::uint32_t kInhibitIdle = 8;

}  // namespace

std::unique_ptr<Inhibitor> GnomeSessionInhibitor(Bus& session_bus, InhibitorChanged changed) {
    // The answer is only yes or no, so the holder is a fixed text that names no application. The
    // service string also serves as the inhibitor's name.
    const YesOrNo question{"org.gnome.SessionManager",
                           "/org/gnome/SessionManager",
                           "org.gnome.SessionManager",
                           "IsInhibited",
                           kInhibitIdle,
                           "an application inhibits idle",
                           {"InhibitorAdded", "InhibitorRemoved"}};
    return std::make_unique<DesktopQuery>(session_bus, question.service, YesOrNoQuestion(question), std::move(changed));
}

}  // namespace idle
