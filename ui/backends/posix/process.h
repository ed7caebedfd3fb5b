// What a Unix backend tells of its process: the command line it was given
// (program path first) and errors, each as one line on standard error,
// which may be anything or nothing at all: a pipe whose reader is gone (the
// daemon that started the show went away), or closed (standard_streams.h).
#pragma once

#include <string>
#include <vector>

namespace ui::posix {

class ProcessArguments {
public:
    explicit ProcessArguments(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {}
    // As one string, program name first, quoted where an argument needs it.
    std::string CommandLine() const;
    std::string ProgramPath() const { return arguments_.empty() ? std::string() : arguments_.front(); }

private:
    std::vector<std::string> arguments_;
};

// "CAPTION: TEXT" as one line, whatever the text holds.
void ReportErrorLine(const std::string& caption, const std::string& text);

}  // namespace ui::posix
