#pragma once
// The iOS share bridge. Its share sheet does nothing in this system.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace velmora {

class ShareController : public engine::Component {
public:
    ShareController() = default;
    std::unique_ptr<engine::Component> Clone() const override { return nullptr; }  // one per run

    void Awake() override;  // becomes the shared instance when there is none
    void OnDestroy() override;

    static ShareController* SharedController() { return sharedInstance.Get(); }
    void ShowView(const std::string& /*message*/) {}

    static engine::Ref<ShareController> sharedInstance;
};

}  // namespace velmora
