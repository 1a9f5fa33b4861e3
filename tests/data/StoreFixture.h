#pragma once
// A real SQLite settings file in a fresh folder per test, made the current store; the
// progression store's run values are as at program start; the platform has a fixed screen and
// a clock the test sets. Everything is put back when the test ends.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/StoredSettings.h"
#include "support/TestDir.h"

class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Closes the store and opens the same file again with fresh run values: a new program run.
    void StartNewProgramRun();
    // The settings map as it sits under a physical key (nullopt when absent).
    std::optional<std::string> RawString(const std::string& physicalKey) const;
    void PutRaw(const std::string& physicalKey, const std::string& text);

    static constexpr int kScreenWidth = 1280;  // pixels the fake display reports
    static constexpr int kScreenHeight = 720;

    TestDir dir;
    std::unique_ptr<engine::StoredSettings> store;
    std::int64_t now = 1'700'000'000;  // what the platform clock answers, seconds since 1970 UTC

private:
    void OpenStore();
};
