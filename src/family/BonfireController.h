#pragma once
// The home base: the horse's fence and, for each of the four family members, a bonfire and a
// fence, with the logs lying out in the world that put the fence pieces up. At the start of a
// run it sets itself up from the stored records: touched logs are gone and their pieces stand;
// a member's bonfire, logs and pieces exist only once that member is found, and appear the
// moment it is (ActivateItemsForFamily). Piece i of a fence goes with log i of the same owner.

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace velmora {

class Log;

class BonfireController : public engine::Cloneable<BonfireController> {
public:
    static constexpr int kFamilyCount = 4;

    // --- lifecycle ---
    void Start() override;  // the base set up from the records

    // --- called by a family member when found ---
    // Sets up member `familyNum`'s bonfire, logs and fence; other numbers do nothing.
    void ActivateItemsForFamily(int familyNum);

    // The fence rule: puts up the piece that goes with `log`.
    void LogTouched(Log& log);

    // --- queries ---
    int FencesUp() const;    // fence pieces standing, of all owners
    int BonfiresLit() const;

    // --- settings, set by the scene ---
    std::array<engine::Ref<engine::GameObject>, kFamilyCount> clanBonefireObjects;  // member 1 to 4's bonfire
    std::vector<engine::Ref<Log>> playerLogs;
    std::vector<engine::Ref<engine::GameObject>> playerFences;  // piece i goes with playerLogs[i]
    // Each family member's logs and fence pieces ([0] is member 1's); piece i goes with log i.
    std::array<std::vector<engine::Ref<Log>>, kFamilyCount> clanLogs;
    std::array<std::vector<engine::Ref<engine::GameObject>>, kFamilyCount> clanFences;

private:
    void CheckFamilyScenario(int familyNum, const std::vector<engine::Ref<Log>>& familyLogs,
                             const std::vector<engine::Ref<engine::GameObject>>& familyFences);
    void Subscribe(Log& log);
};

}  // namespace velmora
