#include "idle/inhibitors/gnome_session.h"

#include "idle/inhibitors/desktop_query.h"

namespace idle {
namespace {

// GsmInhibitorFlag: the session is not to be marked idle.
constexpr std::uint32_t kInhibitIdle = 8;

}  // namespace

std::unique_ptr<Inhibitor> GnomeSessionInhibitor(Bus& session_bus, InhibitorChanged changed) {
    DesktopQuestion question;
    question.service = "org.gnome.SessionManager";
    question.path = "/org/gnome/SessionManager";
    question.interface = "org.gnome.SessionManager";
    question.method = "IsInhibited";
    question.arguments = [](sd_bus_message* call) { return sd_bus_message_append(call, "u", kInhibitIdle) >= 0; };
    question.holders = [](sd_bus_message* reply) {
        int inhibited = 0;
        if (sd_bus_message_read(reply, "b", &inhibited) < 0 || !inhibited) return std::vector<std::string>();
        return std::vector<std::string>{"an application inhibits idle"};
    };
    question.changes = {{question.interface, "InhibitorAdded"}, {question.interface, "InhibitorRemoved"}};
    return std::make_unique<DesktopQuery>(session_bus, "org.gnome.SessionManager", std::move(question),
                                          std::move(changed));
}

}  // namespace idle
