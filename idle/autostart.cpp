/*
 * Finds the user's autostart folder, composes the desktop entry that starts the watcher at login,
 * and writes, reads or removes it there. EntryText and EntryWait are a pair: the first puts the
 * wait after --after on the Exec line and adds the X-Ombrivel-Written-By line, the second insists
 * on that line and reads the wait back. The functions share no state beyond the folder passed in
 * and kEntryName. Failed system calls come back as error values worded from errno.
 */
#include "idle/autostart.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "idle/options.h"

namespace idle {
namespace {

// Reads errno at the time of the call, so a caller that cleans up first has to put the saved value
// back, as WriteEntry does after its unlink.
std::string Failure(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// Makes `folder` and its missing parents (private to the user).
bool MakeFolders(const std::string& folder) {
    // Starts at 1 to skip the leading slash: /home/u/.config makes /home, then /home/u, then the
    // whole path when `at` reaches the end.
    for (std::size_t at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != '/') continue;
        const std::string part = folder.substr(0, at);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    // EEXIST also comes for a plain file of that name, so this decides whether the path is really
    // a folder.
    struct stat info {};
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

base::Result<std::string> AutostartFolder(const std::optional<std::string>& config_home,
                                          const std::optional<std::string>& home) {
    // A relative XDG_CONFIG_HOME is to be ignored, as the base directory rules say.
    if (config_home && !config_home->empty() && config_home->front() == '/') return *config_home + "/autostart";
    if (home && !home->empty() && home->front() == '/') return *home + "/.config/autostart";
    return base::make_error("HOME is not set (nor XDG_CONFIG_HOME): there is no folder for the autostart entry");
}

// Escapes in two layers: a$b becomes "a\$b" with its quotes, then "a\\$b" in the file. A single
// backslash ends up as four.
std::optional<std::string> ExecArgument(const std::string& argument) {
    static constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
    bool quote = argument.empty();
    std::string inner;
    for (const char c : argument) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return std::nullopt;
        if (kReserved.find(c) != std::string_view::npos) quote = true;
        if (c == '"' || c == '`' || c == '$' || c == '\\') inner += '\\';
        // A lone % would start a field code in an Exec line; it needs no quotes, so 50% becomes
        // 50%%.
        inner += c == '%' ? "%%" : std::string(1, c);
    }
    std::string exec = quote ? "\"" + inner + "\"" : inner;
    // The value is a string: its backslashes are escaped once more.
    std::string value;
    for (const char c : exec) value += c == '\\' ? "\\\\" : std::string(1, c);
    return value;
}

std::string EntryText(const std::string& program, ui::TimeMs after) {
    const std::string exec = ExecArgument(program).value_or("ombrivel-idle");
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Ombrivel idle watcher\n"
           "Comment=Starts the Ombrivel slideshow after " +
           DurationText(after) +
           " without input\n"
           "Exec=" +
           exec + " --after " + DurationArgument(after) +
           "\n"
           "Terminal=false\n"
           "NoDisplay=true\n"
           "X-GNOME-Autostart-enabled=true\n"
           "X-Ombrivel-Written-By=ombrivel-idle --enable\n";
}

std::optional<ui::TimeMs> EntryWait(const std::string& text) {
    if (text.find("X-Ombrivel-Written-By=") == std::string::npos) return std::nullopt;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.starts_with("Exec=")) continue;
        // The last match counts, since the program's path before it may hold the same words.
        const auto at = line.rfind(" --after ");
        if (at == std::string::npos) return kDefaultWait;
        auto wait = ParseDuration(line.substr(at + std::string_view(" --after ").size()));
        return wait ? std::optional<ui::TimeMs>(*wait) : std::nullopt;
    }
    return std::nullopt;
}

base::Result<void> WriteEntry(const std::string& folder, const std::string& text) {
    if (!MakeFolders(folder)) return base::make_error(Failure("cannot make the folder", folder));
    const std::string path = folder + "/" + kEntryName;
    // Made in the same folder because rename replaces a file in one step only within one file
    // system.
    std::string temporary = folder + "/.ombrivel-idle.desktop.XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return base::make_error(Failure("cannot write in", folder));
    // mkostemp makes the file 0600, hence the fchmod. A short write counts as a failure.
    bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && fchmod(fd, 0644) == 0 &&
              fsync(fd) == 0;
    int error = ok ? 0 : (errno != 0 ? errno : ENOSPC);
    // close can report a late write error; an earlier error is kept over it.
    if (close(fd) != 0 && ok) ok = false, error = errno;
    if (ok && rename(temporary.c_str(), path.c_str()) != 0) ok = false, error = errno;
    if (!ok) {
        unlink(temporary.c_str());
        errno = error;
        return base::make_error(Failure("cannot write", path));
    }
    return {};
}

base::Result<bool> RemoveEntry(const std::string& folder) {
    const std::string path = folder + "/" + kEntryName;
    if (unlink(path.c_str()) == 0) return true;
    // A missing file or folder means there was nothing to remove, which is no error.
    if (errno == ENOENT || errno == ENOTDIR) return false;
    return base::make_error(Failure("cannot remove", path));
}

std::optional<std::string> ReadEntry(const std::string& folder) {
    std::ifstream file(folder + "/" + kEntryName);
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace idle
