/*
 * Resets the process-wide state around each test: the current store, the announcer, the
 * progression run values and the platform. The fixture owns the store through `store`, while the
 * current-store pointer only refers to it, so it is cleared before the store is destroyed.
 */
#include "StoreFixture.h"

#include "data/Controller.h"
#include "data/ProgressAnnouncer.h"
#include "engine/platform/Platform.h"

using namespace velmora;

void StoreFixture::SetUp() {
    OpenStore();
    Controller::ResetRunValuesForTests();
    ProgressAnnouncer::SetCurrent(nullptr);
    engine::Platform& platform = engine::Platform::Get();
    platform.ResetToDefaults();
    platform.screenWidth = kScreenWidth;
    platform.screenHeight = kScreenHeight;
    // Reads `now` at each call, so a test moves the clock by assigning it; TearDown's reset drops
    // this capture of the fixture.
    platform.utcNow = [this] { return now; };
}

void StoreFixture::TearDown() {
    ProgressAnnouncer::SetCurrent(nullptr);
    engine::StoredSettings::SetCurrent(nullptr);
    store.reset();
    Controller::ResetRunValuesForTests();
    engine::Platform::Get().ResetToDefaults();
}

void StoreFixture::OpenStore() {
    std::string error;
    store = engine::StoredSettings::Open(dir / "prefs.db", &error);
    ASSERT_NE(store, nullptr) << error;
    engine::StoredSettings::SetCurrent(store.get());
}

void StoreFixture::StartNewProgramRun() {
    engine::StoredSettings::SetCurrent(nullptr);
    store.reset();
    OpenStore();
    Controller::ResetRunValuesForTests();
}

std::optional<std::string> StoreFixture::RawString(const std::string& physicalKey) const {
    if (!store->HasKey(physicalKey)) return std::nullopt;
    return store->GetString(physicalKey);
}

void StoreFixture::PutRaw(const std::string& physicalKey, const std::string& text) {
    store->SetString(physicalKey, text);
}
