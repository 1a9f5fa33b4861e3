// Cost of one stored-settings write as the store grows, beside the usual alternative of
// rewriting the whole settings file (temp file + rename) on every write.
//
// Files live under $VELMORA_BENCH_TMP, else the system temp folder; run it on the disk the
// game would use. Besides the mean time per write, each run reports p50_us, p99_us and max_us
// of single writes (of the first 65536); a checkpoint on the game's thread shows up in max_us.

#include "engine/platform/StoredSettings.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path FreshFolder(const std::string& name) {
    const char* base = std::getenv("VELMORA_BENCH_TMP");
    const fs::path root = base && *base ? fs::path(base) : fs::temp_directory_path();
    const fs::path folder = root / ("velmora-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

std::string KeyOf(std::int64_t i) { return "Kkalsdklasdkasl" + std::to_string(i * 7919 % 1000003); }

// The store creates its file; a plain connection then fills it in one transaction, since
// the set-up is not what is measured.
void Prefill(const fs::path& file, std::int64_t count) {
    std::string error;
    engine::StoredSettings::Open(file, &error);
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO prefs VALUES(?1, ?2)", -1, &insert, nullptr);
    for (std::int64_t i = 0; i < count; ++i) {
        const std::string key = KeyOf(i);
        sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 2, i);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT; PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Up to `wanted` stored keys spread evenly over the whole store; the writes cycle through them.
std::vector<std::string> SpreadKeys(std::int64_t count, std::int64_t wanted) {
    const std::int64_t n = std::min<std::int64_t>(count, wanted);
    std::vector<std::string> keys;
    for (std::int64_t i = 0; i < n; ++i) keys.push_back(KeyOf(i * (count / n)));
    return keys;
}

void ReportSpread(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["max_us"] = micros.back();
}

// How the writes arrive. Burst: the game's pattern, a kill or an upgrade writes a handful of
// counters at once, and the next event comes later (here 8 writes, then 3 ms that are not
// timed; real events are far rarer). Stream: back-to-back writes without end, a load the game
// never makes, which leaves the background checkpoint no pause to catch up in.
enum class Pattern { Burst, Stream };
constexpr int kBurstWrites = 8;
constexpr auto kBurstPause = std::chrono::milliseconds(3);

// `written`: how many different keys the writes cycle through. 16 is the game's case (its
// counters); 1000 keys spread over the store is the worst case, every write on another page.
void BM_StoredSettingsSetInt(benchmark::State& state, Pattern pattern, std::int64_t written) {
    const std::int64_t count = state.range(0);
    const fs::path folder = FreshFolder("settings-bench");
    const fs::path file = folder / "prefs.db";
    Prefill(file, count);
    std::string error;
    auto store = engine::StoredSettings::Open(file, &error);
    if (!store) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::vector<std::string> keys = SpreadKeys(count, written);
    std::vector<double> micros;
    micros.reserve(1 << 16);
    int value = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        store->SetInt(keys[static_cast<std::size_t>(value) % keys.size()], value);
        const auto end = std::chrono::steady_clock::now();
        const double spent = std::chrono::duration<double, std::micro>(end - start).count();
        state.SetIterationTime(spent * 1e-6);
        if (micros.size() < micros.capacity()) micros.push_back(spent);
        ++value;
        if (pattern == Pattern::Burst && value % kBurstWrites == 0) std::this_thread::sleep_for(kBurstPause);
    }
    if (!store->LastError().empty()) state.SkipWithError(store->LastError().c_str());
    ReportSpread(state, micros);
    store.reset();
    fs::remove_all(folder);
}

// A store of 10 entries and one of 100,000 written in turn in one loop (a write to each per
// iteration), so that whatever else a shared machine is doing falls on both alike. Reports the
// median single write of each and their ratio, the flatness check.
void BM_StoredSettingsSmallAndLargeInTurn(benchmark::State& state, Pattern pattern) {
    const std::int64_t counts[2] = {10, 100000};
    const fs::path folder = FreshFolder("settings-turn-bench");
    std::unique_ptr<engine::StoredSettings> stores[2];
    std::vector<std::string> keys[2];
    std::vector<double> micros[2];
    for (int s = 0; s < 2; ++s) {
        const fs::path file = folder / ("prefs" + std::to_string(counts[s]) + ".db");
        Prefill(file, counts[s]);
        std::string error;
        stores[s] = engine::StoredSettings::Open(file, &error);
        if (!stores[s]) {
            state.SkipWithError(error.c_str());
            return;
        }
        keys[s] = SpreadKeys(counts[s], 16);
        micros[s].reserve(1 << 16);
    }
    int value = 0;
    for (auto _ : state) {
        double spent = 0.0;
        for (int s = 0; s < 2; ++s) {
            const auto start = std::chrono::steady_clock::now();
            stores[s]->SetInt(keys[s][static_cast<std::size_t>(value) % keys[s].size()], value);
            const auto end = std::chrono::steady_clock::now();
            const double us = std::chrono::duration<double, std::micro>(end - start).count();
            spent += us;
            if (micros[s].size() < micros[s].capacity()) micros[s].push_back(us);
        }
        state.SetIterationTime(spent * 1e-6);
        ++value;
        if (pattern == Pattern::Burst && value % kBurstWrites == 0) std::this_thread::sleep_for(kBurstPause);
    }
    for (int s = 0; s < 2; ++s) {
        if (!stores[s]->LastError().empty()) state.SkipWithError(stores[s]->LastError().c_str());
        if (micros[s].empty()) return;
        std::sort(micros[s].begin(), micros[s].end());
    }
    const double small = micros[0][micros[0].size() / 2];
    const double large = micros[1][micros[1].size() / 2];
    state.counters["p50_10_us"] = small;
    state.counters["p50_100000_us"] = large;
    state.counters["ratio"] = large / small;
    for (auto& store : stores) store.reset();
    fs::remove_all(folder);
}

// What many engines do: the whole map as key=value lines, written to a temp file and renamed
// over the old one on every write, without fsync.
class RewriteWholeFile {
public:
    explicit RewriteWholeFile(fs::path file) : file_(std::move(file)), temp_(file_.string() + ".tmp") {}
    void SetInt(const std::string& key, int value) {
        entries_[key] = std::to_string(value);
        text_.clear();
        for (const auto& [k, v] : entries_) {
            text_ += k;
            text_ += '=';
            text_ += v;
            text_ += '\n';
        }
        FILE* out = std::fopen(temp_.c_str(), "wb");
        std::fwrite(text_.data(), 1, text_.size(), out);
        std::fclose(out);
        std::rename(temp_.c_str(), file_.c_str());
    }
    std::map<std::string, std::string> entries_;

private:
    fs::path file_;
    fs::path temp_;
    std::string text_;
};

void BM_RewriteWholeFileSetInt(benchmark::State& state, std::int64_t written) {
    const std::int64_t count = state.range(0);
    const fs::path folder = FreshFolder("rewrite-bench");
    RewriteWholeFile store(folder / "prefs.txt");
    for (std::int64_t i = 0; i < count; ++i) store.entries_[KeyOf(i)] = std::to_string(i);
    const std::vector<std::string> keys = SpreadKeys(count, written);
    std::vector<double> micros;
    micros.reserve(1 << 16);
    int value = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        store.SetInt(keys[static_cast<std::size_t>(value) % keys.size()], value);
        const auto end = std::chrono::steady_clock::now();
        if (micros.size() < micros.capacity())
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        ++value;
    }
    ReportSpread(state, micros);
    fs::remove_all(folder);
}

}  // namespace

// Burst runs a fixed number of writes: at 8 writes per 3 ms pause, time-based runs would take minutes.
BENCHMARK_CAPTURE(BM_StoredSettingsSetInt, burst_hot16, Pattern::Burst, 16)
    ->Arg(10)->Arg(1000)->Arg(100000)->Iterations(4000)->UseManualTime()
    ->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_StoredSettingsSetInt, burst_spread1000, Pattern::Burst, 1000)
    ->Arg(10)->Arg(1000)->Arg(100000)->Iterations(4000)->UseManualTime()
    ->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_StoredSettingsSetInt, stream_hot16, Pattern::Stream, 16)
    ->Arg(10)->Arg(1000)->Arg(100000)->UseManualTime()
    ->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_StoredSettingsSetInt, stream_spread1000, Pattern::Stream, 1000)
    ->Arg(10)->Arg(1000)->Arg(100000)->UseManualTime()
    ->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_StoredSettingsSmallAndLargeInTurn, burst_hot16, Pattern::Burst)
    ->Iterations(4000)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_StoredSettingsSmallAndLargeInTurn, stream_hot16, Pattern::Stream)
    ->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_RewriteWholeFileSetInt, hot16, 16)
    ->Arg(10)->Arg(1000)->Arg(100000)
    ->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
