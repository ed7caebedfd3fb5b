// The process's command line, cut into arguments:
//
//  1. Characters with codes 1 to 32 separate arguments and are skipped; a
//     pair of double quotes met while skipping is skipped too.
//  2. An argument runs to the next character with a code of 32 or less, or
//     to the end. A double quote opens a quoted stretch that runs to the next
//     double quote or to the end; inside it blanks belong to the argument.
//     The quotes are dropped, and quoted and unquoted stretches join.
//  3. There is no escape for a double quote.
//
// Argument 0 is the program name as written; an argument that is not there
// reads as the empty string.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ui {

class CommandLine {
public:
    explicit CommandLine(std::string_view text);

    std::string ParamStr(int n) const;
    int ParamCount() const { return tokens_.empty() ? 0 : static_cast<int>(tokens_.size()) - 1; }

private:
    std::vector<std::string> tokens_;
};

// Joins arguments (program name first) into one command line that cuts back
// into the same arguments: arguments that are empty or hold characters of
// code 32 or less are put in double quotes. Double quotes inside an
// argument cannot be carried and are dropped, and an empty argument reads
// back as absent.
std::string JoinCommandLine(const std::vector<std::string>& arguments);

}  // namespace ui
