// Runs the scenario runner and reads its trace.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace test {

struct SimResult {
    std::vector<std::string> lines;  // the trace, "MS event"
    int status = -1;                 // the runner's exit status

    bool Has(const std::string& line) const;
    // The time of the first line whose event starts with `event`, or -1.
    long long TimeOf(const std::string& event) const;
    // The slide seen at `ms`, from the trace's slide lines.
    std::string SlideAt(long long ms) const;
};

// `options` go before "--", `args` after it; `script` is fed on standard input.
SimResult RunSim(const std::string& options, const std::string& script, const std::string& args = "");

// The runner's answer to a command line of its own, given as a shell reads
// it after the program's name ("--script - < DIR" redirects): what it
// printed on each stream and its status, 124 when it was still running
// after 30 seconds.
struct SimAnswer {
    std::vector<std::string> out, err;
    int status = -1;
};
SimAnswer AskSim(const std::string& command_line);

// A temporary directory for snapshots, removed at exit.
std::string TempDir();

}  // namespace test
