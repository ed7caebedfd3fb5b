// ombrivel-sim: runs the real program on the headless backend, driven by a
// script in virtual time, and traces what it does. For tests, for
// debugging, and for watching the show without a screen.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "Ombrivel/gnu_questions.h"
#include "Ombrivel/ombrivel.h"
#include "held_memory.h"
#include "options.h"
#include "script.h"
#include "snapshot_file.h"
#include "trace.h"
#include "ui/backends/headless/headless_backend.h"
#include "ui/command_line.h"

namespace {

// Bad options, unreadable or invalid scripts and a failed contact sheet all exit with 2; a failed
// snapshot gives 1 instead.
int Fail(const std::string& message) {
    std::fprintf(stderr, "ombrivel-sim: %s\n", message.c_str());
    return 2;
}

// The script's text, from the file named or from standard input ("-"),
// read alike: a folder is no script either way.
base::Result<std::string> ReadScript(const std::string& name) {
    std::FILE* file = name == "-" ? stdin : std::fopen(name.c_str(), "rb");
    if (!file) return base::make_error("cannot read script " + name + ": " + std::strerror(errno));
    std::string text;
    std::array<char, 65536> buffer{};
    for (std::size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), file)) > 0;)
        text.append(buffer.data(), got);
    const int error = std::ferror(file) ? errno : 0;
    if (file != stdin) std::fclose(file);
    if (error) return base::make_error("cannot read script " + name + ": " + std::strerror(error));
    return text;
}

// A name that is only ".png" is kept whole, since stripping it would leave nothing.
std::string WithoutPng(const std::string& file) {
    return file.size() > 4 && file.compare(file.size() - 4, 4, ".png") == 0 ? file.substr(0, file.size() - 4) : file;
}

}  // namespace

namespace {

int Run(int argc, char** argv) {
    auto options = sim::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!options) return Fail(options.error().message);
    if (const auto status = ombrivel::AnswerIfAsked("ombrivel-sim", options->asked, sim::kUsage)) return *status;

    ui::headless::Config config;
    config.screen = options->screen;
    config.dpi = options->dpi;
    config.pointer = options->pointer;
    config.program_path = argv[0];
    config.start_state = options->start;
    ui::headless::HeadlessBackend runner(config);

    // The host window exists before the program starts; its handle replaces HOST.
    ui::WindowHandle host = 0;
    if (options->host)
        host = runner.CreateHostWindow(ui::Rect::XYWH(0, 0, options->host->width, options->host->height));
    std::vector<std::string> args{"ombrivel-sim"};
    for (const std::string& a : options->program_args) args.push_back(a == "HOST" ? std::to_string(host) : a);
    runner.SetCommandLine(ui::JoinCommandLine(args));

    sim::Script script;
    if (!options->script.empty()) {
        auto text = ReadScript(options->script);
        if (!text) return Fail(text.error().message);
        auto parsed = sim::ParseScript(*text, runner.Pointer());
        if (!parsed) return Fail(parsed.error().message);
        script = std::move(parsed).value();
    }

    sim::Trace trace(runner, stdout);
    bool write_failed = false;
    auto snapshot = [&](const std::string& file) {
        if (auto r = sim::WritePng(file, runner.Snapshot()); !r) {
            std::fprintf(stderr, "ombrivel-sim: %s: %s\n", file.c_str(), r.error().message.c_str());
            write_failed = true;
        }
        if (host && runner.Exists(host)) {
            const std::string host_file = WithoutPng(file) + "-host.png";
            if (auto r = sim::WritePng(host_file, runner.SnapshotWindow(host)); !r) write_failed = true;
        }
    };
    for (const sim::Command& c : script.commands) {
        switch (c.kind) {
        case sim::Command::Kind::Move: runner.MovePointer(c.at, c.point); break;
        case sim::Command::Kind::Key: runner.PressKey(c.at, c.key, c.shift); break;
        case sim::Command::Kind::Down: runner.PressButton(c.at, ui::MouseButton::Left); break;
        case sim::Command::Kind::Up: runner.ReleaseButton(c.at, ui::MouseButton::Left); break;
        case sim::Command::Kind::Busy: runner.Busy(c.at, c.duration); break;
        case sim::Command::Kind::Snapshot: runner.At(c.at, [&, file = c.file] { snapshot(file); }); break;
        case sim::Command::Kind::DestroyHost: runner.DestroyHostWindow(c.at, host); break;
        case sim::Command::Kind::Restore: runner.RestoreFromTaskbar(c.at); break;
        case sim::Command::Kind::Memory: runner.At(c.at, [&] { trace.Memory(sim::HeldBytes()); }); break;
        case sim::Command::Kind::Wait: break;
        }
    }

    // The contact sheet: the splash, then one frame in the middle of each
    // slide's ten seconds. A run that ends sooner has a frame of each part of
    // the show it reached, the last one taken at its end.
    std::vector<ui::Bitmap> frames;
    ui::TimeMs end = options->until.value_or(script.end);
    if (!options->contact_sheet.empty()) {
        if (!options->until) end = std::max<ui::TimeMs>(end, 75001);
        struct Part {
            ui::TimeMs from, middle;
        };
        std::vector<Part> parts{{0, 500}, {1000, 5000}};  // the splash's second, then Image8 until 10 s
        for (ui::TimeMs from = 10000; from < 80000; from += 10000) parts.push_back({from, from + 5000});
        for (const Part& part : parts)
            if (part.from < end) runner.At(std::min(part.middle, end), [&] { frames.push_back(runner.Snapshot()); });
    }
    runner.Stop(end);

    const int status = RunOmbrivel(runner, &trace);
    trace.Exit(status);

    if (!options->contact_sheet.empty()) {
        if (frames.empty())
            return Fail(options->contact_sheet + ": no contact sheet: the run ended at " +
                        std::to_string(runner.now()) + " ms, before its first frame");
        if (auto r = sim::WritePng(options->contact_sheet, sim::ContactSheet(frames, 3, 480)); !r)
            return Fail(options->contact_sheet + ": " + r.error().message);
    }
    return write_failed ? 1 : status;
}

}  // namespace

// Whatever is thrown (memory running out, say) ends the program with one line.
int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", "ombrivel-sim", e.what());
        return 1;
    }
}
