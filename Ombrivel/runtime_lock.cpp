/*
 * Holds a lock file through flock and keeps a record file beside it. Take tries the lock without
 * waiting; on success the object owns the descriptor, and an fd_ of -1 means there is nothing to
 * write for or release. Write publishes a record, which HoldersRecord reads from another process
 * after probing that the lock is held. Release, run by the destructor and by move assignment,
 * undoes both.
 */
#include "Ombrivel/runtime_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace ombrivel {
namespace {

// The most of a record anyone reads: a few short lines.
constexpr std::size_t kRecordLimit = 4096;

}  // namespace

std::string FileNamePart(const std::string& text) {
    std::string part = text;
    for (char& c : part) {
        const bool kept =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
        if (!kept) c = '_';
    }
    return part;
}

RuntimeLock RuntimeLock::Take(const std::optional<std::string>& runtime_dir, const std::string& name) {
    // A relative folder would depend on the working directory, and two processes could then lock
    // different files.
    if (!runtime_dir || runtime_dir->empty() || runtime_dir->front() != '/') return {State::Unavailable, -1, {}};
    std::string path = *runtime_dir + "/" + name;
    // An flock belongs to the open file description, so without O_CLOEXEC a program started from
    // here could keep the lock after this process ended.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return {State::Unavailable, -1, {}};
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return {State::Taken, fd, std::move(path)};
    // Read before close, which may change errno.
    const bool held = errno == EWOULDBLOCK;
    close(fd);
    return {held ? State::HeldElsewhere : State::Unavailable, -1, held ? std::move(path) : std::string()};
}

RuntimeLock::RuntimeLock(RuntimeLock&& other) noexcept
    : state_(other.state_),
      fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      wrote_(std::exchange(other.wrote_, false)) {}

RuntimeLock& RuntimeLock::operator=(RuntimeLock&& other) noexcept {
    if (this != &other) {
        // Let go first: overwriting fd_ would leave the old descriptor open and its lock held.
        Release();
        state_ = other.state_;
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
        wrote_ = std::exchange(other.wrote_, false);
    }
    return *this;
}

RuntimeLock::~RuntimeLock() { Release(); }

void RuntimeLock::Release() {
    if (fd_ < 0) return;
    // Removed while the lock is still held: after close, a new holder may have written its own
    // record under this name.
    if (wrote_) unlink(RecordPath(path_).c_str());  // a record left behind is ignored anyway once the lock is free
    close(fd_);
    fd_ = -1;
    wrote_ = false;
}

std::string RuntimeLock::RecordPath(const std::string& path) { return path + ".record"; }

bool RuntimeLock::Write(const std::string& record) {
    if (fd_ < 0) return false;
    // A new file renamed over the old one: a reader sees one record whole,
    // never a part of one.
    const std::string kept = record.substr(0, kRecordLimit);
    // In the same folder as the record, so that rename stays within one file system.
    std::string temporary = RecordPath(path_) + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = write(fd, kept.data(), kept.size()) == static_cast<ssize_t>(kept.size());
    const bool closed = close(fd) == 0;
    if (!written || !closed || rename(temporary.c_str(), RecordPath(path_).c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    wrote_ = true;
    return true;
}

std::optional<std::string> RuntimeLock::HoldersRecord(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return std::nullopt;
    // A lock this process can take is held by nobody.
    const bool held = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    // This also drops the shared lock the probe may have obtained.
    close(fd);
    if (!held) return std::nullopt;
    std::string record;
    const int record_fd = open(RecordPath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (record_fd < 0) return record;  // held, its record not written yet
    record.resize(kRecordLimit);
    const ssize_t got = read(record_fd, record.data(), record.size());
    close(record_fd);
    // A failed read returns -1 and ends as an empty record, like one not written yet.
    record.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return record;
}

}  // namespace ombrivel
