// Small helpers of the static checks: running a tool and taking its
// output, reading a file whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace program_files {

struct ToolRun {
    int status = -1;     // the exit status; -1 when it could not be run
    std::string output;  // its standard output, bytes as they came
};

// Runs `command` through the shell; standard error is dropped.
ToolRun Run(const std::string& command);

// `text` quoted for the shell.
std::string Quote(const std::string& text);

bool Exists(const std::string& path);
// The file's bytes; empty when it cannot be read.
std::vector<std::uint8_t> ReadWhole(const std::string& path);

}  // namespace program_files
