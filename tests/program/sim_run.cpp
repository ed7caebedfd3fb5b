/*
 * Runs the scenario runner as a child process through the shell and turns its output into a
 * SimResult. RunSim writes the script to a file in a directory that lasts as long as the test
 * process, then splits what the command prints into lines. The lookups scan those lines from the
 * front and count on each being a decimal time, one space and the event.
 */
#include "sim_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace test {

bool SimResult::Has(const std::string& line) const {
    for (const auto& l : lines)
        if (l == line) return true;
    return false;
}

long long SimResult::TimeOf(const std::string& event) const {
    for (const auto& l : lines) {
        const auto space = l.find(' ');
        if (l.compare(space + 1, event.size(), event) == 0) return std::stoll(l.substr(0, space));
    }
    return -1;
}

std::string SimResult::SlideAt(long long ms) const {
    std::string seen;
    for (const auto& l : lines) {
        const auto space = l.find(' ');
        // Relies on lines in time order; a slide at exactly `ms` still counts.
        if (std::stoll(l.substr(0, space)) > ms) break;
        if (l.compare(space + 1, 6, "slide ") == 0) seen = l.substr(space + 7);
    }
    return seen;
}

namespace {

// A directory of the test process's own, removed when the process ends.
struct TemporaryDirectory {
    TemporaryDirectory() {
        char pattern[] = "/tmp/ombrivel-test-XXXXXX";
        // mkdtemp fills in the X's in place; on failure `path` stays empty, which the destructor
        // checks before removing anything.
        if (const char* made = mkdtemp(pattern)) path = made;
    }
    ~TemporaryDirectory() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

}  // namespace

std::string TempDir() {
    static const TemporaryDirectory dir;
    return dir.path;
}

SimResult RunSim(const std::string& options, const std::string& script, const std::string& args) {
    static int counter = 0;
    const std::string script_file = TempDir() + "/script" + std::to_string(counter++) + ".txt";
    // The unnamed stream closes at the end of this statement, so the script is on disk before the
    // command starts.
    std::ofstream(script_file) << script;
    // `args` goes in unquoted, so the shell splits "/p 526" into two arguments.
    const std::string command =
        std::string(OMBRIVEL_SIM) + " " + options + " --script " + script_file + " -- " + args + " 2>&1";
    SimResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer{};
    std::string line;
    while (std::fgets(buffer.data(), buffer.size(), pipe)) {
        // A line longer than the buffer arrives in pieces, joined here until its newline.
        line += buffer.data();
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
            result.lines.push_back(line);
            line.clear();
        }
    }
    const int raw = pclose(pipe);
    // A runner ended by a signal gives -1, as does a failed popen.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

}  // namespace test
