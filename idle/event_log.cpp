/*
 * Writes one line per call to one of two streams: events with a time in front and only when
 * verbose, errors with a fixed prefix and always. Line breaks in the text become spaces first, so
 * one call never spreads over several lines.
 */
#include "idle/event_log.h"

#include <ctime>

namespace idle {
namespace {

// One line, whatever the text holds.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

}  // namespace

EventLog::EventLog(bool verbose, std::ostream& events, std::ostream& errors, std::function<std::string()> time_text)
    : verbose_(verbose), events_(events), errors_(errors), time_text_(std::move(time_text)) {}

void EventLog::Event(const std::string& line) {
    if (verbose_) events_ << time_text_() << ' ' << OneLine(line) << std::endl;
}

void EventLog::Error(const std::string& line) { errors_ << "ombrivel-idle: " << OneLine(line) << std::endl; }

std::string EventLog::LocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    // The result, such as "2027-01-02 10:04:05", takes 19 characters and a terminator, which fits
    // the 32 bytes.
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

}  // namespace idle
