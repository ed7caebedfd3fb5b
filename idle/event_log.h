// What the watcher says: with --verbose one line for each event, with its
// time, on standard output; whatever goes wrong always, on standard error.
#pragma once

#include <functional>
#include <ostream>
#include <string>

namespace idle {

class EventLog {
public:
    // `time_text` gives the time each event line starts with.
    EventLog(bool verbose, std::ostream& events, std::ostream& errors, std::function<std::string()> time_text);

    bool verbose() const { return verbose_; }
    void Event(const std::string& line);
    void Error(const std::string& line);

    // The local time as event lines give it: "2027-01-02 10:04:05".
    static std::string LocalTime();

private:
    bool verbose_;
    std::ostream& events_;
    std::ostream& errors_;
    std::function<std::string()> time_text_;
};

}  // namespace idle
