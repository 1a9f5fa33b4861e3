// The hold of one game on its data folder: a second holder is refused with the first one's
// process id, and the folder is free again once the holder is gone, however it ended.

#include "engine/platform/DataDirLock.h"

#include "support/TestDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using engine::DataDirLock;

namespace {

using Outcome = DataDirLock::Outcome;

// A child process that takes the folder, reports through a pipe, and then waits to be killed.
pid_t HoldInAnotherProcess(const fs::path& folder) {
    int ready[2];
    if (pipe(ready) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        Outcome outcome{};
        auto lock = DataDirLock::Acquire(folder, &outcome, nullptr);
        const char held = lock ? 'y' : 'n';
        if (write(ready[1], &held, 1) != 1) _exit(3);
        for (;;) pause();
    }
    close(ready[1]);
    char held = 0;
    const bool reported = read(ready[0], &held, 1) == 1;
    close(ready[0]);
    if (!reported || held != 'y') {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        return -1;
    }
    return child;
}

TEST(DataDirLock, ASecondHolderIsRefusedUntilTheFirstIsKilled) {
    TestDir dir;
    const pid_t holder = HoldInAnotherProcess(dir.Path());
    ASSERT_GT(holder, 0);
    const std::string lockBytes = TestDir::ReadFile(dir / DataDirLock::kFileName);
    EXPECT_EQ(lockBytes, std::to_string(holder) + "\n");

    Outcome outcome = Outcome::Held;
    std::string error;
    EXPECT_EQ(DataDirLock::Acquire(dir.Path(), &outcome, &error), nullptr);
    EXPECT_EQ(outcome, Outcome::InUse);
    EXPECT_NE(error.find("'" + dir.Path().string() + "'"), std::string::npos) << error;
    EXPECT_NE(error.find("process " + std::to_string(holder)), std::string::npos) << error;
    EXPECT_EQ(TestDir::ReadFile(dir / DataDirLock::kFileName), lockBytes) << "the refused one writes nothing";

    kill(holder, SIGKILL);  // no clean-up of its own: the kernel lets go
    waitpid(holder, nullptr, 0);
    auto lock = DataDirLock::Acquire(dir.Path(), &outcome, &error);
    ASSERT_NE(lock, nullptr) << error;
    EXPECT_EQ(outcome, Outcome::Held);
    EXPECT_EQ(TestDir::ReadFile(lock->Path()), std::to_string(getpid()) + "\n");
}

TEST(DataDirLock, TheFolderIsFreeAgainOnceTheHolderLetsGo) {
    TestDir dir;
    Outcome outcome{};
    auto first = DataDirLock::Acquire(dir.Path(), &outcome, nullptr);
    ASSERT_NE(first, nullptr);
    // A second hold from the same process is refused too (the lock is per open file).
    EXPECT_EQ(DataDirLock::Acquire(dir.Path(), &outcome, nullptr), nullptr);
    EXPECT_EQ(outcome, Outcome::InUse);
    first.reset();
    EXPECT_NE(DataDirLock::Acquire(dir.Path(), &outcome, nullptr), nullptr);
}

TEST(DataDirLock, AFolderThatCannotTakeTheLockFileFails) {
    TestDir dir;
    dir.WriteFile("plain", "not a folder");
    Outcome outcome = Outcome::Held;
    std::string error;
    EXPECT_EQ(DataDirLock::Acquire(dir / "plain", &outcome, &error), nullptr);
    EXPECT_EQ(outcome, Outcome::Failed);
    EXPECT_NE(error.find((dir / "plain").string()), std::string::npos) << error;
    EXPECT_EQ(TestDir::ReadFile(dir / "plain"), "not a folder");
}

}  // namespace
