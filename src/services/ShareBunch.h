#pragma once
// The share bridge of the Android build: hands a text to the phone's share sheet through the
// native message gateway, registered there as "ShareBunch". On this machine the gateway puts
// the text on the desktop's clipboard and shows a short notice that it was copied. One
// bridge per run, on an object that survives scene changes.

#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace velmora {

class ShareBunch : public engine::Component {
public:
    static constexpr const char* BUNCH = "ShareBunch";
    static constexpr const char* kCopiedNotice = "Copied to the clipboard";

    ShareBunch() = default;
    std::unique_ptr<engine::Component> Clone() const override { return nullptr; }  // one per run

    // --- lifecycle ---
    // The first becomes INSTANCE and survives scene changes; a later one's object is destroyed.
    void Awake() override;
    void OnDestroy() override;

    // --- operations ---
    static ShareBunch* GetInstance() { return INSTANCE.Get(); }
    // Sends "shareText" with the parameter "text" to the gateway for this bridge.
    void ShareText(const std::string& text);

    static engine::Ref<ShareBunch> INSTANCE;

private:
    // The native message gateway: a message for a registered bridge, with its parameters.
    void SendToGateway(const std::string& bridge, const std::string& message,
                       const std::map<std::string, std::string>& parameters);
    bool registered_ = false;  // BUNCH is registered with the gateway
};

}  // namespace velmora
