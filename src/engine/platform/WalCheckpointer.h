#pragma once
// Copies a SQLite write-ahead log back into its database on a worker thread, with a
// connection of its own, so that the copy and its fsync stay off the writer's thread.
//
// Start() takes over the writer connection's commit hook (this replaces SQLite's automatic
// checkpoint). Once the log passes kPassivePages the worker runs a passive checkpoint, which
// never blocks the writer; the log is reused from its start once a checkpoint has caught up,
// which needs a pause in writing as long as one checkpoint (a few ms). A writer that never
// pauses that long would grow the log without end, so past kForegroundPages the writer's own
// commit runs the checkpoint, as SQLite's automatic one would, and pays one fsync.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace engine {

class WalCheckpointer {
public:
    static constexpr int kPassivePages = 1000;      // SQLite's own automatic-checkpoint length
    static constexpr int kForegroundPages = 2000;   // about 8 MB of log with 4 KiB pages

    // --- Lifecycle ---------------------------------------------------------------------
    // Opens the worker's connection to the database `file`, which `writer` has open in WAL
    // mode, and hooks into the writer's commits. nullptr, with the reason in `error`, when the
    // second connection cannot be opened (the writer then keeps SQLite's own checkpoints).
    static std::unique_ptr<WalCheckpointer> Start(const std::filesystem::path& file, sqlite3* writer,
                                                  std::string* error);
    // Finishes a checkpoint in progress, stops the worker, closes its connection and gives
    // the writer its automatic checkpoints back. Must run before the writer is closed.
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // --- Operations --------------------------------------------------------------------
    // Runs `work` while no background checkpoint is running (SQLite refuses a second
    // checkpointer outright instead of waiting for it).
    template <typename Work>
    auto Exclusive(Work&& work) {
        std::lock_guard<std::mutex> hold(working_);
        return work();
    }
    // Checkpoints finished so far (tests and diagnostics).
    std::uint64_t Completed() const;

private:
    WalCheckpointer() = default;
    static int OnCommit(void* self, sqlite3* db, const char* schema, int logPages);
    void Request();
    void Run();

    sqlite3* db_ = nullptr;               // the worker's own connection
    sqlite3* writer_ = nullptr;           // the owner's connection, hooked
    int nextRequestPages_ = kPassivePages;  // log length that wakes the worker next; writer's thread only
    std::atomic<std::uint64_t> commits_{0};  // counts the writer's commits, so the worker can tell
                                             // whether one landed during its checkpoint
    std::filesystem::path path_;
    std::mutex working_;                  // held for the length of each checkpoint
    mutable std::mutex state_;            // guards the fields below, up to worker_
    std::condition_variable wake_;
    bool requested_ = false;
    bool stopping_ = false;
    bool failing_ = false;                // a failure was logged and nothing has worked since
    std::uint64_t completed_ = 0;
    std::thread worker_;
};

}  // namespace engine
