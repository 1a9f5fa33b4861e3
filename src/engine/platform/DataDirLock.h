#pragma once
// The exclusive hold of one game on its data folder, for the life of the process: two games
// on one folder would each keep their own copy of the saves and overwrite the other's
// progress. An advisory lock (flock) on "prefs.db.lock" beside prefs.db; the kernel drops it
// when the process ends in any way (kill -9 included), so a crash never leaves the folder
// locked. The file holds the holder's process id, for the message the next one gives.

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class DataDirLock {
public:
    static constexpr const char* kFileName = "prefs.db.lock";

    enum class Outcome {
        Held,     // this process holds the folder
        InUse,    // another process holds it
        Failed,   // the lock file cannot be made or locked
    };

    // --- Lifecycle ---------------------------------------------------------------------
    // Takes the folder. On InUse or Failed: nullptr, `*error` names the folder, the other
    // process (InUse) or the reason (Failed), and nothing in the folder was changed.
    static std::unique_ptr<DataDirLock> Acquire(const std::filesystem::path& folder, Outcome* outcome,
                                                std::string* error);
    ~DataDirLock();  // releases the folder
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    DataDirLock() = default;

    std::filesystem::path path_;  // the lock file
    int fd_ = -1;                 // open, with the flock on it
};

}  // namespace engine
