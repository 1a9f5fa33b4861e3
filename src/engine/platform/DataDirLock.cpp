#include "engine/platform/DataDirLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

namespace {

// The holder's process id as written in the lock file; empty when it cannot be read (the
// holder may be between taking the lock and writing its id).
std::string HolderOf(int fd) {
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return {};
    std::string id(text, static_cast<std::size_t>(n));
    while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
    for (char c : id)
        if (c < '0' || c > '9') return {};
    return id;
}

}  // namespace

std::unique_ptr<DataDirLock> DataDirLock::Acquire(const std::filesystem::path& folder, Outcome* outcome,
                                                  std::string* error) {
    auto fail = [&](Outcome why, const std::string& message) -> std::unique_ptr<DataDirLock> {
        if (outcome) *outcome = why;
        if (error) *error = message;
        return nullptr;
    };
    std::unique_ptr<DataDirLock> lock(new DataDirLock());
    lock->path_ = folder / kFileName;
    // No O_TRUNC: the file may belong to the game that holds the folder.
    lock->fd_ = ::open(lock->path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock->fd_ < 0)
        return fail(Outcome::Failed, "cannot open the lock file '" + lock->path_.string() + "': " + std::strerror(errno));
    if (::flock(lock->fd_, LOCK_EX | LOCK_NB) != 0) {
        const int code = errno;
        if (code != EWOULDBLOCK)
            return fail(Outcome::Failed,
                        "cannot lock '" + lock->path_.string() + "': " + std::strerror(code));
        const std::string holder = HolderOf(lock->fd_);
        return fail(Outcome::InUse, "the data folder '" + folder.string() + "' is in use by another copy of the game (" +
                                        (holder.empty() ? std::string("process id unknown") : "process " + holder) +
                                        "); quit that one first, or choose another folder with --data-dir or "
                                        "VELMORA_DATA_DIR");
    }
    const std::string id = std::to_string(::getpid()) + "\n";
    // Only a hint for the message above: the flock is what counts, so a failed write is no failure.
    const bool noted = ::ftruncate(lock->fd_, 0) == 0 &&
                       ::pwrite(lock->fd_, id.data(), id.size(), 0) == static_cast<ssize_t>(id.size());
    static_cast<void>(noted);
    if (outcome) *outcome = Outcome::Held;
    return lock;
}

DataDirLock::~DataDirLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the flock
}

}  // namespace engine
