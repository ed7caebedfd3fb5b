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
    if (!runtime_dir || runtime_dir->empty() || runtime_dir->front() != '/') return {State::Unavailable, -1, {}};
    std::string path = *runtime_dir + "/" + name;
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return {State::Unavailable, -1, {}};
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return {State::Taken, fd, std::move(path)};
    const bool held = errno == EWOULDBLOCK;
    close(fd);
    return {held ? State::HeldElsewhere : State::Unavailable, -1, held ? std::move(path) : std::string()};
}

RuntimeLock::RuntimeLock(RuntimeLock&& other) noexcept
    : state_(other.state_), fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

RuntimeLock& RuntimeLock::operator=(RuntimeLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) close(fd_);
        state_ = other.state_;
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

RuntimeLock::~RuntimeLock() {
    if (fd_ < 0) return;
    if (ftruncate(fd_, 0) != 0) {}  // an old record is ignored anyway once the lock is free
    close(fd_);
}

bool RuntimeLock::Write(const std::string& record) {
    if (fd_ < 0) return false;
    const std::string kept = record.substr(0, kRecordLimit);
    return ftruncate(fd_, 0) == 0 && pwrite(fd_, kept.data(), kept.size(), 0) == static_cast<ssize_t>(kept.size());
}

std::optional<std::string> RuntimeLock::HoldersRecord(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return std::nullopt;
    // A lock this process can take is held by nobody.
    if (flock(fd, LOCK_SH | LOCK_NB) == 0 || errno != EWOULDBLOCK) {
        close(fd);
        return std::nullopt;
    }
    std::string record(kRecordLimit, '\0');
    const ssize_t got = pread(fd, record.data(), record.size(), 0);
    close(fd);
    record.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return record;
}

}  // namespace ombrivel
