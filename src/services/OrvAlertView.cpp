/*
 * Keeps one shared object that turns a request for an alert into an AlertDialog and the pressed
 * button into an AlertViewReturned event. The three show overloads differ in the text and button
 * codes they pass; off Android they return at once, otherwise they end in NativeShow, whose
 * callback goes through onButtonPressed. AlertViewTapped raises the same event from a text result.
 * All listeners share that event, so the tag given at show time tells them whose dialog was
 * answered.
 */
#include "services/OrvAlertView.h"

#include <charconv>

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "services/AlertDialog.h"

namespace velmora {

engine::Ref<OrvAlertView> OrvAlertView::_instance;

namespace {

bool OnAndroid() { return engine::Platform::Get().kind == engine::PlatformKind::Android; }

// True only when the whole text is one decimal int: "-1" passes, while "12a", " 5", "+5", an empty
// text or a number too big for int fails. Use *out only after true.
bool ParseInt(std::string_view text, int* out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, *out);
    return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

void OrvAlertView::Awake() {
    // sharedInstance may have stored this very component before its Awake ran, so only a different
    // holder makes this one a duplicate.
    if (OrvAlertView* shared = _instance.Get(); shared && shared != this) {
        engine().Destroy(gameObject());
        return;
    }
    _instance.Reset(this);
    engine().DontDestroyOnLoad(gameObject());
}

void OrvAlertView::OnDestroy() {
    // A duplicate destroyed by Awake must not clear the real instance.
    if (_instance.Get() == this) _instance.Reset();
}

OrvAlertView& OrvAlertView::sharedInstance(engine::Engine& engine) {
    if (OrvAlertView* shared = _instance.Get()) return *shared;
    if (OrvAlertView* found = engine.FindObjectOfType<OrvAlertView>()) {
        found->gameObject().SetName("OrvAlertView");
        _instance.Reset(found);
        return *found;
    }
    return engine.CreateObject("OrvAlertView").AddComponent<OrvAlertView>();
}

void OrvAlertView::ShowAlertViewCSAndroid(const std::string& title, const std::string& message,
                                          const std::string& negativeButtonTitle,
                                          const std::string& positiveButtonTitle,
                                          const std::string& neutralButtonTitle, int tag) {
    if (!OnAndroid()) return;
    NativeShow(tag, title, message,
               {{negativeButtonTitle, AlertDialog::kNegative},
                {positiveButtonTitle, AlertDialog::kPositive},
                {neutralButtonTitle, AlertDialog::kNeutral}});
}

void OrvAlertView::ShowAlertViewCSAndroid(const std::string& title, const std::string& message,
                                          const std::string& negativeButtonTitle,
                                          const std::string& positiveButtonTitle, int tag) {
    if (!OnAndroid()) return;
    NativeShow(tag, title, message,
               {{negativeButtonTitle, AlertDialog::kNegative}, {positiveButtonTitle, AlertDialog::kPositive}});
}

void OrvAlertView::ShowAlertViewCSAndroid(const std::string& title, const std::vector<std::string>& buttons, int tag) {
    if (!OnAndroid()) return;
    std::vector<NativeButton> list;
    // The code reported for a press is the button's place in the list: the third button gives 2.
    for (std::size_t i = 0; i < buttons.size(); ++i) list.push_back({buttons[i], static_cast<int>(i)});
    NativeShow(tag, title, "", std::move(list));
}

void OrvAlertView::NativeShow(int tag, const std::string& title, const std::string& message,
                              std::vector<NativeButton> buttons) {
    // One dialog at a time, as on the phone: a new one replaces what is open without a report.
    if (AlertDialog* open = dialog_.Get()) engine().Destroy(open->gameObject());
    std::vector<AlertDialog::Button> list;
    for (NativeButton& b : buttons) list.push_back({std::move(b.title), b.code, {}});
    // The callback holds just the tag, by value, and onButtonPressed looks the instance up at
    // press time, so the dialog keeps no pointer to this component.
    AlertDialog& dialog = AlertDialog::Show(engine(), title, message, std::move(list),
                                            [tag](int code) { onButtonPressed(tag, code); });
    dialog_.Reset(&dialog);
    // Stays set after the dialog closes, so it has meaning only while openDialog() is not null.
    openTag_ = tag;
}

void OrvAlertView::onButtonPressed(int tag, int index) {
    OrvAlertView* shared = _instance.Get();
    if (shared && shared->AlertViewReturned.HasSubscribers()) shared->AlertViewReturned.Raise(tag, index);
}

void OrvAlertView::AlertViewTapped(const std::string& resultString) {
    const std::size_t split = resultString.find('_');
    int tag = 0, index = 0;
    // The split is at the first underscore: "888_-1" gives tag 888 and index -1, while "1_2_3"
    // fails because "2_3" is not an int.
    if (split == std::string::npos || !ParseInt(std::string_view(resultString).substr(0, split), &tag) ||
        !ParseInt(std::string_view(resultString).substr(split + 1), &index)) {
        spdlog::warn("OrvAlertView - result '{}' is not <tag>_<index>; ignored", resultString);
        return;
    }
    if (AlertViewReturned.HasSubscribers()) AlertViewReturned.Raise(tag, index);
}

}  // namespace velmora
