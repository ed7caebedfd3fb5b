// Command-line options of the scenario runner.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Ombrivel/gnu_questions.h"
#include "base/result.h"
#include "ui/geometry.h"
#include "ui/types.h"

namespace sim {

struct Options {
    ui::Size screen{1920, 1080};
    int dpi = 96;
    std::optional<ui::Point> pointer;
    std::optional<ui::Size> host;
    ui::TWindowState start = ui::wsNormal;  // how the process is asked to show its main window
    std::string script;                     // a file name, "-" for standard input, empty for none
    std::optional<ui::TimeMs> until;
    std::string contact_sheet;                            // write a contact sheet of the show here
    std::vector<std::string> program_args;                // after "--"
    ombrivel::Question asked = ombrivel::Question::None;  // Help for --help: the usage, and nothing else
};

// An error's message is one line, saying what was wrong.
base::Result<Options> ParseOptions(const std::vector<std::string>& args);

// The usage, and the longest run (kLongestRun).
extern const char* const kUsage;

}  // namespace sim
