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

// A temporary directory for snapshots, removed at exit.
std::string TempDir();

}  // namespace test
