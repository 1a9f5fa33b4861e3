/*
 * Keeps one bridge for the whole run and passes a shared text through SendToGateway to the
 * platform's clipboard. Awake has to run first, as it sets registered_, without which the gateway
 * only logs a warning.
 */
#include "services/ShareBunch.h"

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "services/ShareNotice.h"

namespace velmora {

engine::Ref<ShareBunch> ShareBunch::INSTANCE;

void ShareBunch::Awake() {
    // A duplicate leaves before registering, so it neither replaces INSTANCE nor sends anything.
    if (ShareBunch* shared = INSTANCE.Get(); shared && shared != this) {
        engine().Destroy(gameObject());
        return;
    }
    INSTANCE.Reset(this);
    registered_ = true;
    engine().DontDestroyOnLoad(gameObject());
}

void ShareBunch::OnDestroy() {
    // A duplicate's destruction comes through here too and must not clear the first one's
    // reference.
    if (INSTANCE.Get() == this) INSTANCE.Reset();
}

void ShareBunch::ShareText(const std::string& text) { SendToGateway(BUNCH, "shareText", {{"text", text}}); }

void ShareBunch::SendToGateway(const std::string& bridge, const std::string& message,
                               const std::map<std::string, std::string>& parameters) {
    if (!registered_ || bridge != BUNCH || message != "shareText") {
        spdlog::warn("ShareBunch - the gateway has no '{}' for '{}'; nothing shared", message, bridge);
        return;
    }
    auto text = parameters.find("text");
    if (text == parameters.end()) return;
    engine::Platform& platform = engine::Platform::Get();
    if (!platform.copyToClipboard || !platform.copyToClipboard(text->second)) {
        spdlog::warn("ShareBunch - the clipboard did not take the text; nothing shared");
        return;
    }
    ShareNotice::Show(engine(), kCopiedNotice);
}

}  // namespace velmora
