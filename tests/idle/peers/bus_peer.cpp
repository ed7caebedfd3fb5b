// The other side of ombrivel-idle's D-Bus conversations, for its end-to-end
// tests: a client that holds the screen saver off, and stand-ins for the
// desktop services that do not run headless here (GNOME's session manager,
// logind). Commands come on standard input, one a line; each is answered
// with one line once the bus has handled it:
//
//   inhibit APP REASON [PATH]   org.freedesktop.ScreenSaver.Inhibit (on PATH,
//                               default /org/freedesktop/ScreenSaver):
//                               "cookie N", or "error NAME"
//   uninhibit COOKIE [PATH]     UnInhibit: "ok" or "error NAME"
//   wrong-signature [PATH]      Inhibit with a number for its strings:
//                               "error NAME" (never "ok")
//   session-manager             owns org.gnome.SessionManager and answers
//                               IsInhibited(flags) with whether the idle
//                               flag (8) is held: "ok"
//   session-inhibit 1|0         holds the idle flag or lets it go, with
//                               InhibitorAdded / InhibitorRemoved: "ok"
//   logind                      owns org.freedesktop.login1 with one session
//                               (GetSession, GetSessionByPID, ListInhibitors,
//                               the session's LockedHint): "ok"
//   logind-lock 1|0             the session locked or not (PropertiesChanged)
//   logind-inhibit 1|0          an idle inhibitor ("block") or none
//
// At the end of its input it leaves the bus as it is, inhibitors and all:
// a caller that goes away. `--system` takes the system bus (its address in
// DBUS_SYSTEM_BUS_ADDRESS) instead of the session bus.
#include <poll.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kSessionPath = "/org/freedesktop/login1/session/c1";

struct Peer {
    sd_bus* bus = nullptr;
    bool idle_inhibited = false;
    bool locked = false;
    bool logind_inhibit = false;
    std::vector<sd_bus_slot*> slots;
};

std::string ErrorName(const sd_bus_error& error, int code) {
    if (error.name) return error.name;
    return std::string("errno ") + std::strerror(-code);
}

// --- the client side ---

std::string Call(Peer& peer, const std::string& path, const char* member, const char* types, ...) {
    sd_bus_message* call = nullptr;
    sd_bus_message* reply = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message_new_method_call(peer.bus, &call, "org.freedesktop.ScreenSaver", path.c_str(),
                                   "org.freedesktop.ScreenSaver", member);
    va_list arguments;
    va_start(arguments, types);
    sd_bus_message_appendv(call, types, arguments);
    va_end(arguments);
    const int called = sd_bus_call(peer.bus, call, 5 * 1000 * 1000, &error, &reply);
    std::string answer;
    if (called < 0) {
        answer = "error " + ErrorName(error, called);
    } else if (std::strcmp(member, "Inhibit") == 0) {
        std::uint32_t cookie = 0;
        answer = sd_bus_message_read(reply, "u", &cookie) >= 0 ? "cookie " + std::to_string(cookie) : "error reply";
    } else {
        answer = "ok";
    }
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    sd_bus_message_unref(call);
    return answer;
}

// --- GNOME's session manager ---

int IsInhibited(sd_bus_message* call, void* data, sd_bus_error*) {
    std::uint32_t flags = 0;
    if (const int read = sd_bus_message_read(call, "u", &flags); read < 0) return read;
    const auto* peer = static_cast<Peer*>(data);
    return sd_bus_reply_method_return(call, "b", static_cast<int>(peer->idle_inhibited && (flags & 8)));
}

const sd_bus_vtable kSessionManager[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("IsInhibited", "u", "b", &IsInhibited, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_SIGNAL("InhibitorAdded", "o", 0),
    SD_BUS_SIGNAL("InhibitorRemoved", "o", 0),
    SD_BUS_VTABLE_END,
};

// --- logind ---

int GetSession(sd_bus_message* call, void*, sd_bus_error*) {
    return sd_bus_reply_method_return(call, "o", kSessionPath);
}

int ListInhibitors(sd_bus_message* call, void* data, sd_bus_error*) {
    const auto* peer = static_cast<Peer*>(data);
    sd_bus_message* reply = nullptr;
    sd_bus_message_new_method_return(call, &reply);
    sd_bus_message_open_container(reply, 'a', "(ssssuu)");
    if (peer->logind_inhibit)
        sd_bus_message_append(reply, "(ssssuu)", "idle:sleep", "a video player", "playing", "block", getuid(),
                              static_cast<std::uint32_t>(getpid()));
    sd_bus_message_append(reply, "(ssssuu)", "sleep", "a download", "downloading", "block", getuid(), 1u);
    sd_bus_message_close_container(reply);
    const int sent = sd_bus_send(nullptr, reply, nullptr);
    sd_bus_message_unref(reply);
    return sent;
}

int BlockInhibited(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* data, sd_bus_error*) {
    return sd_bus_message_append(reply, "s", static_cast<Peer*>(data)->logind_inhibit ? "idle:sleep" : "sleep");
}

int LockedHint(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* data, sd_bus_error*) {
    return sd_bus_message_append(reply, "b", static_cast<int>(static_cast<Peer*>(data)->locked));
}

const sd_bus_vtable kManager[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("GetSession", "s", "o", &GetSession, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetSessionByPID", "u", "o", &GetSession, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("ListInhibitors", "", "a(ssssuu)", &ListInhibitors, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_PROPERTY("BlockInhibited", "s", &BlockInhibited, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_VTABLE_END,
};

const sd_bus_vtable kSession[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("LockedHint", "b", &LockedHint, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_VTABLE_END,
};

std::string Serve(Peer& peer, const char* name, const char* path, const char* interface, const sd_bus_vtable* vtable) {
    sd_bus_slot* slot = nullptr;
    if (sd_bus_add_object_vtable(peer.bus, &slot, path, interface, vtable, &peer) < 0) return "error vtable";
    peer.slots.push_back(slot);
    if (name && sd_bus_request_name(peer.bus, name, 0) < 0) return std::string("error cannot own ") + name;
    return "ok";
}

std::string Handle(Peer& peer, const std::string& line) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command == "inhibit") {
        std::string application, reason, path = "/org/freedesktop/ScreenSaver";
        words >> application >> reason >> path;
        return Call(peer, path, "Inhibit", "ss", application.c_str(), reason.c_str());
    }
    if (command == "uninhibit") {
        std::uint32_t cookie = 0;
        std::string path = "/org/freedesktop/ScreenSaver";
        words >> cookie >> path;
        return Call(peer, path, "UnInhibit", "u", cookie);
    }
    if (command == "wrong-signature") {
        std::string path = "/org/freedesktop/ScreenSaver";
        words >> path;
        const std::string answer = Call(peer, path, "Inhibit", "u", 7u);
        return answer.starts_with("error") ? answer : "unexpected " + answer;
    }
    if (command == "session-manager")
        return Serve(peer, "org.gnome.SessionManager", "/org/gnome/SessionManager", "org.gnome.SessionManager",
                     kSessionManager);
    if (command == "session-inhibit") {
        int held = 0;
        words >> held;
        peer.idle_inhibited = held != 0;
        sd_bus_emit_signal(peer.bus, "/org/gnome/SessionManager", "org.gnome.SessionManager",
                           held ? "InhibitorAdded" : "InhibitorRemoved", "o", "/org/gnome/SessionManager/Inhibitor1");
        return "ok";
    }
    if (command == "logind") {
        const std::string managed =
            Serve(peer, nullptr, "/org/freedesktop/login1", "org.freedesktop.login1.Manager", kManager);
        if (managed != "ok") return managed;
        return Serve(peer, "org.freedesktop.login1", kSessionPath, "org.freedesktop.login1.Session", kSession);
    }
    if (command == "logind-lock") {
        int locked = 0;
        words >> locked;
        peer.locked = locked != 0;
        sd_bus_emit_properties_changed(peer.bus, kSessionPath, "org.freedesktop.login1.Session", "LockedHint", nullptr);
        return "ok";
    }
    if (command == "logind-inhibit") {
        int held = 0;
        words >> held;
        peer.logind_inhibit = held != 0;
        sd_bus_emit_properties_changed(peer.bus, "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                                       "BlockInhibited", nullptr);
        return "ok";
    }
    return "error unknown command";
}

}  // namespace

int main(int argc, char** argv) {
    Peer peer;
    const bool system = argc > 1 && std::strcmp(argv[1], "--system") == 0;
    if ((system ? sd_bus_open_system(&peer.bus) : sd_bus_open_user(&peer.bus)) < 0) {
        std::fprintf(stderr, "idle_bus_peer: no %s bus\n", system ? "system" : "session");
        return 1;
    }
    std::string pending;
    for (;;) {
        while (sd_bus_process(peer.bus, nullptr) > 0) {}
        sd_bus_flush(peer.bus);
        pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {sd_bus_get_fd(peer.bus), POLLIN, 0}};
        if (poll(watched, 2, -1) < 0) continue;
        if (!(watched[0].revents & (POLLIN | POLLHUP))) continue;
        char buffer[512];
        const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) break;  // leaves the bus as it is
        pending.append(buffer, static_cast<std::size_t>(got));
        for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            const std::string answer = Handle(peer, pending.substr(0, end));
            pending.erase(0, end + 1);
            std::cout << answer << std::endl;
        }
    }
    for (sd_bus_slot* slot : peer.slots) sd_bus_slot_unref(slot);
    sd_bus_flush_close_unref(peer.bus);
    return 0;
}
