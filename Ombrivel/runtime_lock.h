// A lock held for as long as a process lives: a file in XDG_RUNTIME_DIR
// (the user's own folder) held with flock. The kernel lets it go when the
// process ends however it ends, so a crash leaves nothing stale. The
// holder may keep a short record of itself beside it (its process id, what
// it does: NAME.record, replaced whole each time) for the others to read
// while it holds the lock.
//
// One show a display (show_lock.h) and one idle watcher a session take
// one each. Without XDG_RUNTIME_DIR, or where the file cannot be made,
// there is no lock (Unavailable) and the caller runs as it would have.
#pragma once

#include <optional>
#include <string>

namespace ombrivel {

class RuntimeLock {
public:
    enum class State {
        Taken,          // this process holds it
        HeldElsewhere,  // another process holds it
        Unavailable,    // no lock could be had here
    };

    // The lock file `name` (a plain file name, see FileNamePart) in `runtime_dir`.
    static RuntimeLock Take(const std::optional<std::string>& runtime_dir, const std::string& name);
    RuntimeLock(RuntimeLock&& other) noexcept;
    RuntimeLock& operator=(RuntimeLock&& other) noexcept;
    RuntimeLock(const RuntimeLock&) = delete;
    RuntimeLock& operator=(const RuntimeLock&) = delete;
    // Lets the lock go (the file stays, for the next taker; the record goes).
    ~RuntimeLock();

    State state() const { return state_; }
    // The lock file's path ("" when there is none).
    const std::string& path() const { return path_; }

    // Replaces the record (Taken only); false when it could not be written.
    bool Write(const std::string& record);

    // The record of the process that holds the lock at `path` ("" before
    // it wrote one); nothing when no process holds it (whatever an ended
    // one left behind).
    static std::optional<std::string> HoldersRecord(const std::string& path);

private:
    RuntimeLock(State state, int fd, std::string path) : state_(state), fd_(fd), path_(std::move(path)) {}
    static std::string RecordPath(const std::string& path);
    void Release();

    State state_;
    int fd_;
    std::string path_;
    bool wrote_ = false;
};

// Any text as part of a file name: letters, digits, '.', '-' kept,
// anything else (a path's slashes, X's colon) as '_'.
std::string FileNamePart(const std::string& text);

}  // namespace ombrivel
