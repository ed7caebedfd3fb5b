/*
 * Joins two questions to logind into one inhibitor: who blocks idling, and whether this process's
 * session is locked. The first can be asked at once, but the second needs the session's object
 * path, so the constructor requests that path and FoundSession makes the lock query when it
 * arrives. Holders then lists the answers of both.
 */
#include "idle/inhibitors/logind.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace idle {
namespace {

constexpr const char* kService = "org.freedesktop.login1";
constexpr const char* kManagerPath = "/org/freedesktop/login1";
constexpr const char* kManager = "org.freedesktop.login1.Manager";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";

bool IdleIsAmong(const char* what) {
    // Colons at both ends let one search match whole entries only: "sleep:idle" becomes
    // ":sleep:idle:" and matches, while "idle" as part of a longer word does not. A null gives
    // "::", which never matches.
    const std::string list = std::string(":") + (what ? what : "") + ":";
    return list.find(":idle:") != std::string::npos;
}

// ListInhibitors: a(ssssuu) what, who, why, mode, uid, pid, of every user.
// Only the user's own blocking idle inhibitors count: a system service
// keeping the machine awake holds no screen saver off.
std::vector<std::string> IdleInhibitors(sd_bus_message* reply) {
    std::vector<std::string> holders;
    if (sd_bus_message_enter_container(reply, 'a', "(ssssuu)") < 0) return holders;
    const char *what = nullptr, *who = nullptr, *why = nullptr, *mode = nullptr;
    std::uint32_t uid = 0, pid = 0;
    // The read gives 0 at the end of the array and a negative number on failure, and both end the
    // loop with the holders found so far. The strings belong to the reply, so they are copied into
    // each holder.
    while (sd_bus_message_read(reply, "(ssssuu)", &what, &who, &why, &mode, &uid, &pid) > 0)
        if (IdleIsAmong(what) && mode && std::strcmp(mode, "block") == 0 && uid == getuid())
            holders.push_back(std::string(who ? who : "?") + ": " + (why ? why : ""));
    return holders;
}

DesktopQuestion InhibitorsQuestion() {
    DesktopQuestion question;
    question.service = kService;
    question.path = kManagerPath;
    question.interface = kManager;
    question.method = "ListInhibitors";
    question.holders = &IdleInhibitors;
    question.changes = {{kProperties, "PropertiesChanged"}};
    return question;
}

DesktopQuestion LockQuestion(const std::string& session_path) {
    DesktopQuestion question;
    question.service = kService;
    question.path = session_path;
    question.interface = kProperties;
    question.method = "Get";
    question.arguments = [](sd_bus_message* call) {
        return sd_bus_message_append(call, "ss", "org.freedesktop.login1.Session", "LockedHint") >= 0;
    };
    question.holders = [](sd_bus_message* reply) {
        int locked = 0;
        // Properties.Get wraps its value in a variant, hence "v" with the contents "b". A failed
        // read counts as not locked.
        if (sd_bus_message_read(reply, "v", "b", &locked) < 0 || !locked) return std::vector<std::string>();
        return std::vector<std::string>{"the session is locked"};
    };
    question.changes = {{kProperties, "PropertiesChanged"}};
    return question;
}

}  // namespace

LogindInhibitor::LogindInhibitor(Bus& system_bus, const InhibitorChanged& changed)
    : bus_(system_bus), changed_(changed), inhibitors_(system_bus, Name(), InhibitorsQuestion(), changed) {
    // This process's session: the one the desktop said, else the one logind
    // finds the process in.
    const char* id = std::getenv("XDG_SESSION_ID");
    // An empty XDG_SESSION_ID is treated like an unset one, and the process id is used instead.
    const bool by_id = id && *id;
    BusMessage call = NewCall(bus_, kService, kManagerPath, kManager, by_id ? "GetSession" : "GetSessionByPID");
    // Returning here or below leaves session_call_ empty, so Settled does not wait for an answer
    // that will never come.
    if (!call) return;
    const int appended = by_id ? sd_bus_message_append(call.get(), "s", id)
                               : sd_bus_message_append(call.get(), "u", static_cast<std::uint32_t>(getpid()));
    if (appended < 0) return;
    session_answer_ = [this](sd_bus_message* reply) { FoundSession(reply); };
    session_call_ = CallAsync(bus_, call.get(), &session_answer_);
}

std::vector<std::string> LogindInhibitor::Holders() const {
    std::vector<std::string> holders = inhibitors_.Holders();
    // Until the session is found there is no lock query, and the inhibitors alone count.
    if (lock_)
        for (std::string& holder : lock_->Holders()) holders.push_back(std::move(holder));
    return holders;
}

bool LogindInhibitor::Settled() const {
    // Once the path has come, the wait passes on to the lock query, which has its own first answer
    // to get.
    return inhibitors_.Settled() && (session_answered_ || !session_call_) && (!lock_ || lock_->Settled());
}

void LogindInhibitor::FoundSession(sd_bus_message* reply) {
    // Set before the reply is checked, so that an error also ends the wait in Settled.
    session_answered_ = true;
    const char* path = nullptr;
    // Outside any session (a watcher started over ssh, say) nothing is locked.
    if (sd_bus_message_is_method_error(reply, nullptr) || sd_bus_message_read(reply, "o", &path) < 0 || !path) return;
    lock_ = std::make_unique<DesktopQuery>(bus_, Name(), LockQuestion(path), changed_);
}

}  // namespace idle
