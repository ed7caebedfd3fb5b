/*
 * Turns a watcher's record into key=value lines and back, and works out which lock file belongs to
 * the session. RunningWatcher goes from the environment to the lock's path, then to the holder's
 * text and its parsed record. Watcher and reader find each other only through that name, so both
 * must see the same display and runtime directory variables. Text and Parse must be changed
 * together.
 */
#include "idle/watcher_record.h"

#include <charconv>
#include <cstdlib>
#include <sstream>

#include "Ombrivel/runtime_lock.h"
#include "Ombrivel/show_lock.h"

namespace idle {
namespace {

// A variable that is set but empty counts as not set.
std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? std::optional<std::string>(value) : std::nullopt;
}

// True only when the whole text is a number that fits T: "", " 12" and "12x" fail. "12x" still
// stores 12, so the value must not be used after false.
template <class T>
bool Number(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && at == end;
}

// A value as one line of the record.
std::string Value(std::string text) {
    // A line break inside a value would start a new line, which Parse could take for another key;
    // "a\nb" becomes "a b".
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

}  // namespace

std::string WatcherRecord::Text() const {
    std::string text =
        "pid=" + std::to_string(pid) + "\nafter=" + std::to_string(after) + "\nsource=" + Value(source) + "\n";
    for (const std::string& holder : holders) text += "holder=" + Value(holder) + "\n";
    // 0 is written too, as it means the user's timer was off; only a negative value means there is
    // none to tell.
    if (users_screen_saver >= 0) text += "x11-screen-saver=" + std::to_string(users_screen_saver) + "\n";
    return text;
}

std::optional<WatcherRecord> WatcherRecord::Parse(const std::string& text) {
    // Whole records only: each line ends, and the three first ones are there.
    if (text.empty() || text.back() != '\n') return std::nullopt;
    WatcherRecord record;
    bool pid = false, after = false, source = false;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const auto equals = line.find('=');
        // Lines without "=" and unknown keys are skipped, so a record may carry more than is read
        // here.
        if (equals == std::string::npos) continue;
        // Only the first "=" divides the line: "holder=a=b" gives the holder "a=b".
        const std::string key = line.substr(0, equals), value = line.substr(equals + 1);
        // The flag is set by the assignment inside the test, and a bad number rejects the whole
        // record. A repeated key keeps its last value, except holder, which adds one each time.
        if (key == "pid" && !(pid = Number(value, record.pid))) return std::nullopt;
        if (key == "after" && !(after = Number(value, record.after))) return std::nullopt;
        if (key == "x11-screen-saver" && !Number(value, record.users_screen_saver)) return std::nullopt;
        if (key == "source") {
            record.source = value;
            source = true;
        }
        if (key == "holder") record.holders.push_back(value);
    }
    // Since a parsed pid is above 0, pid 0 is left to mark a watcher whose record cannot be read
    // yet.
    if (!pid || !after || !source || record.pid <= 0) return std::nullopt;
    return record;
}

std::optional<std::string> RuntimeDir() { return Variable("XDG_RUNTIME_DIR"); }

std::string WatcherLockName() {
    // Wayland goes first: with both variables set, the X display plays no part in the name.
    const auto wayland = Variable("WAYLAND_DISPLAY");
    if (!wayland && !Variable("DISPLAY")) return "ombrivel-idle-no-display.lock";
    const std::string session = wayland ? ombrivel::WaylandDisplayKey(wayland, RuntimeDir())
                                        : ombrivel::X11DisplayKey(Variable("DISPLAY"), ombrivel::ThisHost());
    return "ombrivel-idle-" + ombrivel::FileNamePart(session) + ".lock";
}

std::string WatcherLockPath() {
    const auto dir = RuntimeDir();
    return dir ? *dir + "/" + WatcherLockName() : std::string();
}

// Nothing means that no record of a holder was found; a default record with pid 0 means that a
// watcher runs but cannot be named, so callers must check pid before using it.
std::optional<WatcherRecord> RunningWatcher() {
    const std::string path = WatcherLockPath();
    if (path.empty()) return std::nullopt;
    const auto record = ombrivel::RuntimeLock::HoldersRecord(path);
    if (!record) return std::nullopt;
    if (auto parsed = WatcherRecord::Parse(*record)) return parsed;
    // Held, but its record not written yet (it is starting): a watcher all the same.
    return WatcherRecord{};
}

}  // namespace idle
