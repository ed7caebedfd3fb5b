/*
 * Works out the text and the caption of an error box from the message and the program's path.
 */
#include "ui/error_report.h"

#include <cctype>

namespace ui {

std::string ErrorText(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + '.';
    return message;
}

std::string ErrorCaption(const std::string& program_path) {
    const std::size_t slash = program_path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? program_path : program_path.substr(slash + 1);
    // "bin/MyApp.v2.exe" has become "MyApp.v2.exe" by now; the cut gives "MyApp" and the loop
    // below "Myapp".
    name = name.substr(0, name.find('.'));
    for (std::size_t i = 1; i < name.size(); ++i)
        name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    return name;
}

}  // namespace ui
