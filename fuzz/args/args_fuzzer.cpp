// libFuzzer target: command-line splitting, the lenient number reader, and
// the host handle as the slideshow window reads it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Unit5/Unit5.h"
#include "ui/command_line.h"
#include "ui/val.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    int err = 0;
    (void)ui::Val(text, err);
    if (err < 0 || static_cast<std::size_t>(err) > size + 1) std::abort();

    const ui::CommandLine line(text);
    (void)_StrToInt(line.ParamStr(2));
    std::vector<std::string> tokens;
    bool all_nonempty = true;
    for (int i = 0; i <= line.ParamCount(); ++i) {
        tokens.push_back(line.ParamStr(i));
        all_nonempty = all_nonempty && !tokens.back().empty();
        if (tokens.back().find('"') != std::string::npos) std::abort();  // quotes are always dropped
    }
    // Arguments joined into a command line split back into the same arguments.
    if (line.ParamCount() > 0 && all_nonempty && text.find('\0') == std::string_view::npos) {
        const ui::CommandLine again(ui::JoinCommandLine(tokens));
        if (again.ParamCount() != line.ParamCount()) std::abort();
        for (int i = 0; i <= line.ParamCount(); ++i)
            if (again.ParamStr(i) != line.ParamStr(i)) std::abort();
    }
    return 0;
}
