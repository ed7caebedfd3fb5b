/*
 * Splits a command line into tokens and joins arguments back into one line. Both directions share
 * IsSeparator, so whatever would split an argument also makes JoinCommandLine quote it. Quotes
 * have no escape, which is why joining drops those inside arguments.
 */
#include "ui/command_line.h"

namespace ui {
namespace {

bool IsSeparator(char c) {
    const auto code = static_cast<unsigned char>(c);
    // Zero is not a separator: it ends the text.
    return code >= 1 && code <= 32;
}

}  // namespace

CommandLine::CommandLine(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    for (;;) {
        // Skip separators, and pairs of double quotes between them.
        for (;;) {
            while (i < n && IsSeparator(text[i])) ++i;
            if (i + 1 < n && text[i] == '"' && text[i + 1] == '"') {
                i += 2;
                continue;
            }
            break;
        }
        if (i >= n || text[i] == '\0') break;
        std::string token;
        while (i < n && !IsSeparator(text[i]) && text[i] != '\0') {
            // A quoted part may sit inside a token: a"b c"d gives ab cd. Without a closing quote
            // it runs to the end of the text.
            if (text[i] == '"') {
                ++i;
                while (i < n && text[i] != '"' && text[i] != '\0') token += text[i++];
                if (i < n && text[i] == '"') ++i;
            } else {
                token += text[i++];
            }
        }
        tokens_.push_back(std::move(token));
    }
}

std::string CommandLine::ParamStr(int n) const {
    // An index outside the tokens, negative ones included, gives an empty string.
    if (n < 0 || static_cast<std::size_t>(n) >= tokens_.size()) return {};
    return tokens_[static_cast<std::size_t>(n)];
}

std::string JoinCommandLine(const std::vector<std::string>& arguments) {
    std::string out;
    for (const std::string& argument : arguments) {
        if (!out.empty()) out += ' ';
        bool quote = argument.empty();
        std::string plain;
        for (char c : argument) {
            if (c == '"') continue;
            if (IsSeparator(c)) quote = true;
            plain += c;
        }
        out += quote ? '"' + plain + '"' : plain;
    }
    return out;
}

}  // namespace ui
