/*
 * Recognises a request for help or version in the first argument and writes the reply. AskedOf
 * classifies the command line, and AnswerIfAsked turns that into text and an exit status; when it
 * returns nothing, the caller carries on with its normal work. A reply counts as delivered once
 * the stream has been flushed without error.
 */
#include "Ombrivel/gnu_questions.h"

#include <cerrno>
#include <csignal>
#include <cstring>

#include "Ombrivel/version.h"

namespace ombrivel {

Question AskedOf(const std::vector<std::string>& options) {
    if (options.empty()) return Question::None;
    // Only the front is compared: "/s" followed by "--help" gives None.
    if (options.front() == "--help") return Question::Help;
    if (options.front() == "--version") return Question::Version;
    return Question::None;
}

std::string VersionAnswer(std::string_view program) { return std::string(program) + " (Ombrivel) " + kVersion + "\n"; }

const char* const kShowHelp =
    "Usage: ombrivel [/s | /c]\n"
    "   or: ombrivel /p WINDOW\n"
    "The Ombrivel slideshow over the screen, on Wayland or X11, until a key\n"
    "press or a pointer movement out of a small zone round the pointer.\n"
    "\n"
    "  /s, /c, or anything else  the show\n"
    "  /p WINDOW                 a still preview inside that X window\n"
    "                            (decimal, or hexadecimal after 0x or $)\n"
    "  --help                    this text, and nothing else\n"
    "  --version                 the version, and nothing else\n"
    "\n"
    "OMBRIVEL_BACKEND=wayland or x11 forces a window system. One show runs\n"
    "at a time on a display. For screensaver daemons: ombrivel-saver.\n"
    "Exit status: 0 when the show ends; 1 when nothing could show it; 2 for\n"
    "a wrong OMBRIVEL_BACKEND. See man ombrivel.\n";

std::optional<int> AnswerIfAsked(std::string_view program, Question asked, std::string_view help, std::FILE* out,
                                 std::FILE* errors) {
    if (asked == Question::None) return std::nullopt;
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
    const std::string answer = asked == Question::Version ? VersionAnswer(program) : std::string(help);
    // Cleared so that a failure which sets no errno is reported without a reason, not with one
    // left by an earlier call.
    errno = 0;
    // fwrite may do no more than fill the stdio buffer, so a full disk can first show at fflush.
    const bool written = std::fwrite(answer.data(), 1, answer.size(), out) == answer.size() && std::fflush(out) == 0;
    if (written) return 0;
    const int error = errno;
    std::fprintf(errors, "%.*s: write error%s%s\n", static_cast<int>(program.size()), program.data(), error ? ": " : "",
                 error ? std::strerror(error) : "");
    return 1;
}

}  // namespace ombrivel
