/*
 * Joins the process arguments into one string and prints errors to standard error.
 */
#include "ui/backends/posix/process.h"

#include <iostream>

#include "ui/command_line.h"

namespace ui::posix {

std::string ProcessArguments::CommandLine() const { return JoinCommandLine(arguments_); }

void ReportErrorLine(const std::string& caption, const std::string& text) {
    std::string line = caption + ": " + text;
    // Line breaks in the caption are replaced as well as those in the text.
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    std::cerr << line << std::endl;
}

}  // namespace ui::posix
