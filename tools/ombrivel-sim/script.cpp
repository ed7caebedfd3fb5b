/*
 * Turns a scenario text into a flat list of commands stamped with virtual time. ParseScript goes
 * line by line and carries two things along: the clock, which only wait and busy advance, and the
 * pointer position, which move and glide update. One line may become several commands with the
 * same time stamp, and a wait becomes none. The first bad line ends the parse with an error that
 * carries its number.
 */
#include "script.h"

#include <cctype>
#include <charconv>
#include <sstream>

#include "ui/keys.h"

namespace sim {
namespace {

bool ToInt(const std::string& word, long long& out) {
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && ptr == word.data() + word.size();
}

std::string Lower(std::string s) {
    // tolower is undefined for negative values other than EOF, hence the cast to unsigned char
    // first.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

std::string LongestRunText() {
    // The division is whole-number: 604800000 / 86400000 gives 7, and a limit that is not a whole
    // number of days would be rounded down.
    return std::to_string(kLongestRun) + " ms (" + std::to_string(kLongestRun / (24LL * 60 * 60 * 1000)) + " days)";
}

int KeyByName(const std::string& name) {
    const std::string n = Lower(name);
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') return ui::vk::KeyA + (n[0] - 'a');
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9') return ui::vk::Key0 + (n[0] - '0');
    // A lone "f" was already taken as a letter above. "F10" gives F1 + 9, while "f25" falls
    // through to the table and ends as 0.
    if (n.size() >= 2 && n.size() <= 3 && n[0] == 'f') {
        long long f = 0;
        if (ToInt(n.substr(1), f) && f >= 1 && f <= 24) return ui::vk::F1 + static_cast<int>(f) - 1;
    }
    static const std::pair<const char*, int> names[] = {
        {"tab", ui::vk::Tab},         {"shift", ui::vk::Shift},    {"ctrl", ui::vk::Control},
        {"control", ui::vk::Control}, {"alt", ui::vk::Menu},       {"esc", ui::vk::Escape},
        {"escape", ui::vk::Escape},   {"enter", ui::vk::Return},   {"return", ui::vk::Return},
        {"space", ui::vk::Space},     {"backspace", ui::vk::Back}, {"left", ui::vk::Left},
        {"right", ui::vk::Right},     {"up", ui::vk::Up},          {"down", ui::vk::Down},
        {"home", ui::vk::Home},       {"end", ui::vk::End},        {"pageup", ui::vk::Prior},
        {"pagedown", ui::vk::Next},   {"insert", ui::vk::Insert},  {"delete", ui::vk::Delete},
        {"win", ui::vk::LWin},        {"pause", ui::vk::Pause},    {"capslock", ui::vk::Capital},
    };
    for (const auto& [key, vk] : names)
        if (n == key) return vk;
    return 0;
}

base::Result<Script> ParseScript(std::string_view text, ui::Point start_pointer) {
    Script out;
    ui::TimeMs t = 0;
    ui::Point pointer = start_pointer;
    std::istringstream lines{std::string(text)};
    std::string line;
    int line_no = 0;
    while (std::getline(lines, line)) {
        ++line_no;
        // The cut applies anywhere in the line, even inside a file name. The line was counted
        // before this, so error numbers match the text.
        if (const auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream in(line);
        std::vector<std::string> w;
        // Splitting on white space also drops the carriage return of a CRLF line, and means that a
        // file name can't contain spaces.
        for (std::string word; in >> word;) w.push_back(word);
        if (w.empty()) continue;
        auto fail = [&](const std::string& what) {
            return base::make_error("script line " + std::to_string(line_no) + ": " + what);
        };
        auto number = [&](std::size_t i, long long& v) { return i < w.size() && ToInt(w[i], v); };
        const std::string& cmd = w[0];
        long long a = 0, b = 0, c = 0;
        Command command;
        // Taken before the line moves the clock, so a busy command carries the time at which it
        // starts.
        command.at = t;
        if (cmd == "wait" || cmd == "busy") {
            if (w.size() != 2 || !number(1, a) || a < 0) return fail(cmd + " expects milliseconds");
            // Compared by subtraction because t + a could overflow for a huge a; t itself stays
            // between 0 and kLongestRun.
            if (a > kLongestRun - t) return fail(cmd + " ends past " + LongestRunText() + ", the longest run");
            // After "wait 100", "busy 50" is stored at 100 with duration 50, and the clock goes on
            // to 150.
            if (cmd == "busy") {
                command.kind = Command::Kind::Busy;
                command.duration = a;
                out.commands.push_back(command);
            }
            t += a;
        } else if (cmd == "move") {
            if (w.size() != 3 || !number(1, a) || !number(2, b)) return fail("move expects X Y");
            pointer = {static_cast<int>(a), static_cast<int>(b)};
            command.kind = Command::Kind::Move;
            command.point = pointer;
            out.commands.push_back(command);
        } else if (cmd == "glide") {
            if (w.size() != 4 || !number(1, a) || !number(2, b) || !number(3, c) || c < 1 || c > 100000)
                return fail("glide expects X Y STEPS");
            const ui::Point from = pointer;
            for (long long i = 1; i <= c; ++i) {
                command.kind = Command::Kind::Move;
                // Multiplying before dividing keeps the rounding from adding up: 0 to 10 in 4
                // steps gives 2, 5, 7, 10, and the last step lands exactly on the target.
                command.point = {static_cast<int>(from.x + (a - from.x) * i / c),
                                 static_cast<int>(from.y + (b - from.y) * i / c)};
                out.commands.push_back(command);
            }
            pointer = {static_cast<int>(a), static_cast<int>(b)};
        } else if (cmd == "key") {
            if (w.size() != 2) return fail("key expects a name");
            std::vector<std::string> parts;
            std::string part;
            for (std::istringstream keys(w[1]); std::getline(keys, part, '+');) parts.push_back(part);
            ui::ShiftState held;
            for (std::size_t i = 0; i < parts.size(); ++i) {
                const int vk = KeyByName(parts[i]);
                if (!vk) return fail("unknown key " + parts[i]);
                // Modifiers pile up from left to right and count for their own press too: "Ctrl+A"
                // gives Control with Ctrl held, then A with Ctrl held.
                if (vk == ui::vk::Shift) held.bits |= ui::ShiftState::Shift;
                if (vk == ui::vk::Control) held.bits |= ui::ShiftState::Ctrl;
                if (vk == ui::vk::Menu) held.bits |= ui::ShiftState::Alt;
                command.kind = Command::Kind::Key;
                command.key = vk;
                command.shift = held;
                out.commands.push_back(command);
            }
        } else if (cmd == "down" || cmd == "up" || cmd == "click") {
            if (w.size() != 1) return fail(cmd + " takes no arguments");
            // A click starts as Down here; the same command is then stored again as Up.
            command.kind = cmd == "up" ? Command::Kind::Up : Command::Kind::Down;
            out.commands.push_back(command);
            if (cmd == "click") {
                command.kind = Command::Kind::Up;
                out.commands.push_back(command);
            }
        } else if (cmd == "snapshot") {
            if (w.size() != 2) return fail("snapshot expects a file name");
            command.kind = Command::Kind::Snapshot;
            command.file = w[1];
            out.commands.push_back(command);
        } else if (cmd == "destroy-host" || cmd == "restore" || cmd == "memory") {
            if (w.size() != 1) return fail(cmd + " takes no arguments");
            // DestroyHost is what remains after the other two names, so a new name in the
            // condition above needs its own case here.
            command.kind = cmd == "restore"  ? Command::Kind::Restore
                           : cmd == "memory" ? Command::Kind::Memory
                                             : Command::Kind::DestroyHost;
            out.commands.push_back(command);
        } else {
            return fail("unknown command " + cmd);
        }
    }
    // Includes waits after the last command: "move 5 5" followed by "wait 200" ends at 200.
    out.end = t;
    return out;
}

}  // namespace sim
