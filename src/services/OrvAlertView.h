#pragma once
// The bridge to the phone's own alert dialog. On Android a dialog is shown through the native
// alert-dialog library, here the interface toolkit's modal dialog (AlertDialog), and the
// pressed button comes back as (tag, button code), raised as AlertViewReturned; the positive
// button is -1. On other platforms the Android calls do nothing, and the iOS ones do nothing
// everywhere. One instance per run, on an object "OrvAlertView" that survives scene changes.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Engine;
}  // namespace engine

namespace velmora {

class AlertDialog;

class OrvAlertView : public engine::Component {
public:
    using AlertViewDelegate = engine::Event<int /*tag*/, int /*clickedIndex*/>;

    OrvAlertView() = default;
    std::unique_ptr<engine::Component> Clone() const override { return nullptr; }  // one per run

    // --- lifecycle ---
    // The first becomes the shared instance and survives scene changes; a later one's object
    // is destroyed.
    void Awake() override;
    void OnDestroy() override;

    // --- operations ---
    // The stored instance, else the first one in the scene (renamed "OrvAlertView"), else a
    // new object "OrvAlertView" carrying a new one.
    static OrvAlertView& sharedInstance(engine::Engine& engine);
    static OrvAlertView* existingInstance() { return _instance.Get(); }

    void ShowAlertViewCSAndroid(const std::string& title, const std::string& message,
                                const std::string& negativeButtonTitle, const std::string& positiveButtonTitle,
                                const std::string& neutralButtonTitle, int tag);
    void ShowAlertViewCSAndroid(const std::string& title, const std::string& message,
                                const std::string& negativeButtonTitle, const std::string& positiveButtonTitle,
                                int tag);
    void ShowAlertViewCSAndroid(const std::string& title, const std::vector<std::string>& buttons, int tag);
    // A result sent back as text, "<tag>_<index>" in decimal; anything else is logged and dropped.
    void AlertViewTapped(const std::string& resultString);
    void SetTitle(const std::string& title) { title_ = title; }
    void SetMessage(const std::string& message) { message_ = message; }
    void SetCancelButton(const std::string& cancelButton) { cancelButton_ = cancelButton; }
    void SetButtons(const std::vector<std::string>& buttons) { buttons_ = buttons; }
    void SetTag(int tag) { tag_ = tag; }
    void ShowAlertViewCS() {}  // iOS only: nothing in this system
    void ShowAlertView() {}    // iOS only: nothing in this system

    // The dialog open now, if any (for the state report and scripts).
    AlertDialog* openDialog() const { return dialog_.Get(); }
    int openTag() const { return openTag_; }

    // --- events ---
    AlertViewDelegate AlertViewReturned;

    // --- kept by the setters ---
    std::string title_, message_, cancelButton_;
    std::vector<std::string> buttons_;
    int tag_ = 0;

    static engine::Ref<OrvAlertView> _instance;

private:
    struct NativeButton {
        std::string title;
        int code;
    };
    // The native library's show: one dialog, reporting to onButtonPressed.
    void NativeShow(int tag, const std::string& title, const std::string& message, std::vector<NativeButton> buttons);
    // The native library's callback object.
    static void onButtonPressed(int tag, int index);

    engine::Ref<AlertDialog> dialog_;
    int openTag_ = 0;
};

}  // namespace velmora
