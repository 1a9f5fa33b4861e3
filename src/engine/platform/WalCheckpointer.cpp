#include "engine/platform/WalCheckpointer.h"

#include <sqlite3.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>

namespace engine {

std::unique_ptr<WalCheckpointer> WalCheckpointer::Start(const std::filesystem::path& file, sqlite3* writer,
                                                        std::string* error) {
    std::unique_ptr<WalCheckpointer> checkpointer(new WalCheckpointer());
    checkpointer->path_ = file;
    checkpointer->writer_ = writer;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    if (sqlite3_open_v2(file.c_str(), &checkpointer->db_, flags, nullptr) != SQLITE_OK) {
        if (error) *error = checkpointer->db_ ? sqlite3_errmsg(checkpointer->db_) : "out of memory";
        return nullptr;
    }
    sqlite3_busy_timeout(checkpointer->db_, 1000);
    // NORMAL in WAL mode: the log is synced before it is copied and the file after.
    sqlite3_exec(checkpointer->db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    checkpointer->worker_ = std::thread([raw = checkpointer.get()] { raw->Run(); });
    sqlite3_wal_hook(writer, &WalCheckpointer::OnCommit, checkpointer.get());
    return checkpointer;
}

WalCheckpointer::~WalCheckpointer() {
    sqlite3_wal_autocheckpoint(writer_, kPassivePages);  // also removes our hook
    {
        std::lock_guard<std::mutex> lock(state_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (worker_.joinable()) worker_.join();
    sqlite3_close_v2(db_);
}

// On the writer's thread, after each commit.
int WalCheckpointer::OnCommit(void* self, sqlite3* db, const char*, int logPages) {
    auto* checkpointer = static_cast<WalCheckpointer*>(self);
    checkpointer->commits_.fetch_add(1, std::memory_order_relaxed);
    if (logPages < checkpointer->nextRequestPages_ - kPassivePages) {
        checkpointer->nextRequestPages_ = kPassivePages;  // the log was reused from its start
    }
    if (logPages >= kForegroundPages) {
        // Nothing is appended while this runs, so it catches up and the next commit reuses the log.
        checkpointer->Exclusive([&] { return sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr); });
        checkpointer->nextRequestPages_ = kPassivePages;
    } else if (logPages >= checkpointer->nextRequestPages_) {
        // Once per kPassivePages of growth: each checkpoint costs two fsyncs even when it copies little.
        checkpointer->Request();
        checkpointer->nextRequestPages_ = logPages + kPassivePages;
    }
    return SQLITE_OK;
}

void WalCheckpointer::Request() {
    {
        std::lock_guard<std::mutex> lock(state_);
        if (requested_) return;
        requested_ = true;
    }
    wake_.notify_one();
}

std::uint64_t WalCheckpointer::Completed() const {
    std::lock_guard<std::mutex> lock(state_);
    return completed_;
}

void WalCheckpointer::Run() {
    // The log is reused only once a checkpoint has copied all of it. One that ends behind
    // (the writer added pages meanwhile) is run again after a growing wait, so a short pause
    // in writing is enough to catch up without spending fsyncs on a busy writer.
    constexpr auto kFirstRetry = std::chrono::milliseconds(2);
    constexpr auto kLastRetry = std::chrono::milliseconds(200);
    std::chrono::milliseconds retry{0};  // 0: caught up, wait for a request
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(state_);
            auto ready = [&] { return requested_ || stopping_; };
            if (retry.count() == 0) wake_.wait(lock, ready);
            else wake_.wait_for(lock, retry, ready);
            if (stopping_) return;
            requested_ = false;
        }
        int rc = SQLITE_OK;
        int logPages = 0;
        int copiedPages = 0;
        const std::uint64_t commitsBefore = commits_.load(std::memory_order_relaxed);
        {
            std::lock_guard<std::mutex> hold(working_);
            rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logPages, &copiedPages);
        }
        // Pages committed while it ran are not in logPages, so a commit since the start also
        // means behind.
        const bool behind = rc != SQLITE_OK || copiedPages < logPages ||
                            commits_.load(std::memory_order_relaxed) != commitsBefore;
        retry = behind ? std::clamp(retry * 2, kFirstRetry, kLastRetry) : std::chrono::milliseconds(0);

        std::lock_guard<std::mutex> lock(state_);
        if (rc == SQLITE_OK) {
            ++completed_;
            failing_ = false;
        } else if (!failing_ && (rc & 0xff) != SQLITE_BUSY) {
            // BUSY: another copy of the game holds the file; the log is merely longer a while.
            spdlog::warn("Stored settings at '{}': background checkpoint failed ({}); the log keeps every write.",
                         path_.string(), sqlite3_errmsg(db_));
            failing_ = true;
        }
    }
}

}  // namespace engine
