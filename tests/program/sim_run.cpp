/*
 * Runs the simulator as a child process through the shell and hands back its exit status and its
 * output split into lines. Both ways of running it go through RunCommand and ReadLines, and keep
 * their files in one temporary directory under names numbered by a shared counter, so that a later
 * run does not overwrite an earlier one's. RunSim folds standard error into the lines that the
 * SimResult queries search, while AskSim keeps the two streams apart.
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
        // Matches by prefix: "zone" finds "2000 zone 945,525 30x30" and gives 2000. The first
        // match wins.
        if (l.compare(space + 1, event.size(), event) == 0) return std::stoll(l.substr(0, space));
    }
    return -1;
}

std::string SimResult::SlideAt(long long ms) const {
    std::string seen;
    for (const auto& l : lines) {
        const auto space = l.find(' ');
        // Relies on lines in time order; a slide shown at exactly ms still counts.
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
        if (const char* made = mkdtemp(pattern)) path = made;
    }
    ~TemporaryDirectory() {
        // Taking an error code keeps a failed removal from throwing out of the destructor.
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

namespace {

int counter = 0;

void ReadLines(FILE* from, std::vector<std::string>& lines) {
    std::array<char, 4096> buffer{};
    std::string line;
    while (std::fgets(buffer.data(), buffer.size(), from)) {
        // A line longer than 4095 characters comes in pieces, joined here until its newline.
        line += buffer.data();
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
            lines.push_back(line);
            line.clear();
        }
    }
    if (!line.empty()) lines.push_back(line);
}

// Runs `command` through the shell; its standard output becomes `lines`.
int RunCommand(const std::string& command, std::vector<std::string>& lines) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    ReadLines(pipe, lines);
    const int raw = pclose(pipe);
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

}  // namespace

SimResult RunSim(const std::string& options, const std::string& script, const std::string& args) {
    const std::string script_file = TempDir() + "/script" + std::to_string(counter++) + ".txt";
    // The unnamed stream closes with this statement, so the script is written out before the
    // simulator starts.
    std::ofstream(script_file) << script;
    const std::string command =
        std::string(OMBRIVEL_SIM) + " " + options + " --script " + script_file + " -- " + args + " 2>&1";
    SimResult result;
    result.status = RunCommand(command, result.lines);
    return result;
}

SimAnswer AskSim(const std::string& command_line) {
    const std::string err_file = TempDir() + "/stderr" + std::to_string(counter++) + ".txt";
    SimAnswer answer;
    // A run still going after 30 seconds is ended by timeout, with status 124.
    answer.status =
        RunCommand("timeout 30 " + std::string(OMBRIVEL_SIM) + " " + command_line + " 2>" + err_file, answer.out);
    if (FILE* err = std::fopen(err_file.c_str(), "r")) {
        ReadLines(err, answer.err);
        std::fclose(err);
    }
    return answer;
}

}  // namespace test
