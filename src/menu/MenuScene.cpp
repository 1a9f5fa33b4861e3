/*
 * Builds the whole menu scene in code: background, panels, AP badge, popup and key bindings. A
 * Builder carries the Menu, the click handler and a growing list of bindings through one function
 * per panel; each creates its objects, stores references to them in the Menu and adds the keys
 * that work there. Keys mostly click the same on-screen buttons by name, and only while their
 * panel is the one on screen. The menu object stays inactive until everything is wired, and the
 * finished list of bindings is handed to its component just before the menu is switched on.
 */
#include "menu/MenuScene.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "data/Controller.h"
#include "engine/animation/Animation.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Interface.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "gameplay/GameplayScene.h"
#include "menu/ClanMenu.h"
#include "menu/EditPanel.h"
#include "menu/FamilyPanel.h"
#include "menu/Menu.h"
#include "menu/MenuAvatar.h"
#include "menu/MenuClickHandler.h"
#include "menu/MenuEnemy.h"
#include "menu/MenuPlayer.h"
#include "ui/QualityButton.h"
#include "ui/widgets/InterfaceBindings.h"
#include "ui/widgets/InterfaceKit.h"
#include "ui/widgets/Popup.h"
#include "world/models/HorseSkins.h"
#include "world/models/ModelKit.h"

namespace velmora {

using engine::GameObject;
using engine::Key;
using engine::Ref;
using engine::ui::TextAnchor;
using glm::vec2;
using glm::vec3;
using pad = engine::GamepadButton;
using namespace interface_kit;

namespace {

// Twenty presses cross the whole range.
constexpr float kVolumeKeyStep = 0.05f;  // fraction of a volume slider's range per key press
constexpr const char* kHorseRun = "Run";
constexpr const char* kHorseIdle = "Idle";
constexpr const char* kHorseDeath = "Death";   // the clans' and the horse's
constexpr const char* kFamilyDeath = "Dying";  // the family's
constexpr float kPlayerHorseScale = 0.3f;      // the horse's model is made for the world's distances

// The scene makes three of these: order 0 for the panels, 10 for the AP badge and 20 for the
// popup, so that the badge lies over the panels and the popup over both.
GameObject& MakeCanvas(engine::Engine& engine, const std::string& name, int sortOrder) {
    GameObject& canvas = engine.CreateObject(name);
    canvas.AddComponent<engine::ui::RectTransform>();  // lays the tree out in canvas units
    canvas.AddComponent<engine::ui::Canvas>().sortOrder = sortOrder;
    return canvas;
}

// A model of the shared kit standing on `stage` at `position`, facing the camera (+Z).
GameObject& Model(engine::Engine& engine, GameObject& stage, ModelId id, vec3 position, int skin = -1) {
    ModelKit::Options options;
    options.parent = &stage;
    // Stays -1 when the caller names no skin; in this scene only the background horse is given
    // one.
    options.skin = skin;
    options.colliders = false;
    options.effects = false;
    GameObject& model = GameplayScene::Models().Build(engine, id, options);
    // Only the position is replaced. Whatever scale Build gave the model is kept, which is why the
    // horses are resized later by multiplying their scale instead of setting it.
    model.transform().SetLocalPosition(position);
    return model;
}

// Where one builder's buttons send their presses.
using Press = void (MenuClickHandler::*)();

// Collects what the panel functions share. It holds plain references to objects of
// MenuScene::Build and lives only as long as that call, so the callbacks made here capture
// handles, values or the engine pointer and never the Builder itself; keep to that when adding
// one. It is filled by position in braces, so the order of its fields matters.
struct Builder {
    engine::Engine& engine;
    Menu& menu;
    Ref<MenuClickHandler> click;
    GameObject& canvas;
    std::vector<InterfaceBindings::Binding> bindings;

    engine::ui::Button& Button(const std::string& name, GameObject& parent, const std::string& caption, vec2 anchor,
                               vec2 position, vec2 size, Press press) {
        auto& button = MakeButton(engine, name, &parent, caption, anchor, anchor, position, size);
        // The handle and the member function are stored by value and put together at the click. A
        // handler that no longer exists makes the click do nothing.
        button.onClick.Subscribe([handler = click, press] {
            if (MenuClickHandler* h = handler.Get()) (h->*press)();
        });
        return button;
    }
    // A key or pad button that clicks `button` while `panel` is the one on screen.
    void Bind(const std::string& panel, const std::string& button, std::vector<Key> keys, std::vector<pad> pads,
              const std::string& help) {
        // One key can serve several panels because each action checks which panel is on screen. C,
        // for example, opens the clans on the main panel, buys magic on the upgrades panel and
        // picks High in the settings. The key lists are moved into the binding, while the panel
        // and button names are copied into the action, which runs long after this call.
        const Ref<Menu> menuRef(menu);
        engine::Engine* world = &engine;
        bindings.push_back({"", InterfaceBindings::Kind::Tap, std::move(keys), std::move(pads), help,
                            [menuRef, world, panel, button] {
                                const Menu* m = menuRef.Get();
                                // PanelOnScreen gives the object's name, so `panel` must be
                                // spelled exactly as it was given to Panel(). During a slide it
                                // gives no panel's name, which makes the keys bound here idle
                                // until the move has ended.
                                if (!m || m->PanelOnScreen() != panel) return false;
                                // The button is found by its object name, so renaming one means
                                // changing the name bound here as well.
                                return engine::ui::Interface::Of(*world).Click(button);
                            }});
    }
    GameObject& Panel(const std::string& name, vec2 at, bool box) {
        // The panel fills the canvas and is then shifted as a whole by `at`. With the Menu's
        // defaults, {0, YNegValue} puts it 1600 units below the screen and {XPosValue, 0} puts it
        // 2600 units to the right. The offsets are read while building, so a change to the Menu's
        // values must be made before the panels are built.
        GameObject& panel = FillNode(engine, name, &canvas);
        if (box) panel.AddComponent<engine::ui::Panel>().color = kBoxColor;
        panel.transform().SetLocalPosition({at.x, at.y, 0.0f});
        return panel;
    }
    GameObject& Stage(GameObject& panel) { return engine.CreateObject(panel.name() + "Stage", &panel); }
    void Title(GameObject& panel, const std::string& text) {
        Label(engine, panel.name() + "Title", &panel, text, 64.0f, kTop, kTop, {0.0f, -40.0f}, {1200.0f, 90.0f},
              TextAnchor::MiddleCenter, kGold, true);
    }
    void BackButton(GameObject& panel, Press press) {
        // The name is derived from the panel, such as "settingsMenuBackButton", so Backspace and
        // the pad's East button can be bound once per panel and still click the right button.
        const std::string name = panel.name() + "BackButton";
        Button(name, panel, "Back [Backspace]", kBottomLeft, {40.0f, 40.0f}, {360.0f, 90.0f}, press);
        Bind(panel.name(), name, {Key::Backspace}, {pad::East}, panel.name() + ": back");
    }

    void BuildMainPanel();
    void BuildUpgradesPanel();
    void BuildAdventurePointsPanel();
    void BuildSettingsPanel();
    void BuildMyClanPanel();
    void BuildEnemyClanPanel();
    void BuildEditPanel();
    void BuildLoadingPanel();
    void BuildPopup();
};

void Builder::BuildMainPanel() {
    GameObject& main = Panel("mainMenu", {0.0f, 0.0f}, false);
    menu.mainMenuTransform = Ref<engine::Transform>(main.transform());
    Label(engine, "menuTitle", &main, "Velmora", 110.0f, kTop, kTop, {0.0f, -60.0f}, {1200.0f, 140.0f},
          TextAnchor::MiddleCenter, kGold, true);
    menu.levelText = Ref<engine::ui::Text>(Label(engine, "menuLevelText", &main, "Level 1", 40.0f, kTop, kTop,
                                                 {0.0f, -200.0f}, {800.0f, 60.0f}, TextAnchor::MiddleCenter, kSoftWhite));
    struct Entry {
        const char* name;
        const char* caption;
        Press press;
        std::vector<Key> keys;
        std::vector<pad> pads;
        const char* help;
    };
    // The order of the entries sets the layout: the first is the large Play button, and the rest
    // fill the rows in pairs, left then right. Inserting one shifts every button after it.
    const Entry entries[] = {
        {"playButton", "Play [Enter]", &MenuClickHandler::StartGame, {Key::Enter}, {pad::South}, "Play"},
        {"upgradesButton", "Upgrades [U]", &MenuClickHandler::ShowUpgradesMenu, {Key::U}, {pad::West}, "Upgrades"},
        {"getAPButton", "Get AP [V]", &MenuClickHandler::ShowAdventurePointsFromMainMenu, {Key::V}, {pad::North},
         "Get Adventure Points"},
        {"myClanButton", "Family [F]", &MenuClickHandler::ShowMyClan, {Key::F}, {pad::DpadLeft}, "Your family"},
        {"enemyClanButton", "Clans [C]", &MenuClickHandler::ShowEnemyClan, {Key::C}, {pad::DpadRight}, "Enemy clans"},
        {"editButton", "Horse [H]", &MenuClickHandler::ShowEditPanel, {Key::H}, {pad::DpadUp}, "Colour the horse"},
        {"settingsButton", "Settings [S]", &MenuClickHandler::ShowSettings, {Key::S}, {pad::Start}, "Settings"},
        {"moreGamesButton", "More Games [G]", &MenuClickHandler::ShowMoreGames, {Key::G}, {pad::DpadDown},
         "More games"},
    };
    for (std::size_t i = 0; i < std::size(entries); ++i) {
        const Entry& e = entries[i];
        const bool big = i == 0;
        // Play in the middle; the rest in two columns either side, clear of the horse behind.
        const float column = i == 0 ? 0.0f : (i % 2 == 1 ? -620.0f : 620.0f);
        // Integer division gives both buttons of a pair the same row: entries 1 and 2 have (i - 1)
        // / 2 = 0 and stand at y = 180, entries 3 and 4 at 50, and entry 7 alone at -210.
        const float row = i == 0 ? -120.0f : 180.0f - 130.0f * static_cast<float>((i - 1) / 2);
        auto& button = Button(e.name, main, e.caption, kCentre, {column, row}, big ? vec2{440.0f, 120.0f}
                                                                                  : vec2{420.0f, 100.0f}, e.press);
        if (big) button.gameObject().GetComponent<engine::ui::Image>()->color = kHoldButtonColor;
        Bind("mainMenu", e.name, e.keys, e.pads, std::string("Main: ") + e.help);
    }
    auto& quit = MakeButton(engine, "quitButton", &main, "Quit [Esc]", kBottomRight, kBottomRight, {-40.0f, 40.0f},
                            {300.0f, 90.0f});
    engine::Engine* world = &engine;
    quit.onClick.Subscribe([world] { world->RequestQuit(); });
    // The list of keys is empty because Escape is handled by Menu::Update; only the pad's Back
    // button needs a binding here.
    Bind("mainMenu", "quitButton", {}, {pad::Back}, "Main: quit the game");
}

void Builder::BuildUpgradesPanel() {
    GameObject& upgrades = Panel("upgradesMenu", {0.0f, menu.YNegValue}, true);
    menu.upgradesMenuTransform = Ref<engine::Transform>(upgrades.transform());
    Title(upgrades, "Upgrades");
    struct Row {
        const char* stat;
        const char* caption;
        const char* buy;
        Ref<engine::ui::Slider>* slider;
        Ref<engine::ui::Text>* price;
        Press press;
        Key key;
        pad padButton;
    };
    // The slider and price columns point at the Menu's own fields, so one loop can build a stat's
    // row and store its references in the right place. A wrong pointer here would show one stat's
    // points on another stat's bar.
    const Row rows[] = {
        {"strength", "Strength", "Upgrade [Z]", &menu.strengthSlider, &menu.strengthUpgradeText,
         &MenuClickHandler::UpgradeStrength, Key::Z, pad::West},
        {"attack", "Attack", "Upgrade [X]", &menu.attackSlider, &menu.attackUpgradeText,
         &MenuClickHandler::UpgradeAttack, Key::X, pad::North},
        {"magic", "Magic", "Upgrade [C]", &menu.magicSlider, &menu.magicUpgradeText, &MenuClickHandler::UpgradeMagic,
         Key::C, pad::South},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        const std::string stat = row.stat;
        // Rows stand 160 units apart: strength at 200, attack at 40 and magic at -120.
        const float y = 200.0f - 160.0f * static_cast<float>(i);
        Label(engine, stat + "Caption", &upgrades, row.caption, 40.0f, kCentre, kCentre, {-620.0f, y}, {300.0f, 70.0f});
        GameObject& bar = Node(engine, stat + "Slider", &upgrades, kCentre, kCentre, {-60.0f, y}, {560.0f, 44.0f});
        auto& slider = bar.AddComponent<engine::ui::Slider>();
        slider.interactable = false;  // a gauge of the stat's points
        slider.fillColor = {0.35f, 0.75f, 0.4f, 1.0f};
        slider.backgroundColor = {0.05f, 0.05f, 0.08f, 0.7f};
        slider.SetMinValue(0.0f);
        // The end of the bar and the point at which UpdateData hides the price share this
        // constant, so the tag goes just as the bar is full.
        slider.SetMaxValue(static_cast<float>(Menu::kMaxPoints));
        slider.SetWholeNumbers(true);
        *row.slider = Ref<engine::ui::Slider>(slider);
        // The price tag is the buy button: at 10 points it goes, and the way to pay with it.
        const std::string buttonName = stat + "UpgradeButton";
        auto& buy = Button(buttonName, upgrades, "", kCentre, {520.0f, y}, {380.0f, 90.0f}, row.press);
        // The button's own caption is left empty because two labels share its face: the key hint
        // on the left and the price on the right. The price reads "100" only until UpdateData
        // writes the real one.
        Label(engine, stat + "UpgradeCaption", &buy.gameObject(), row.buy, 30.0f, {0.0f, 0.5f}, {0.0f, 0.5f},
              {16.0f, 0.0f}, {210.0f, 70.0f}, TextAnchor::MiddleLeft, kWhite, true);
        *row.price = Ref<engine::ui::Text>(Label(engine, stat + "UpgradeText", &buy.gameObject(), "100", 32.0f,
                                                 {1.0f, 0.5f}, {1.0f, 0.5f}, {-16.0f, 0.0f}, {140.0f, 70.0f},
                                                 TextAnchor::MiddleRight, kGold, true));
        Bind("upgradesMenu", buttonName, {row.key}, {row.padButton}, std::string("Upgrades: ") + row.caption);
    }
    // This uses a different press from the main panel's AP button: it tells the Menu that the
    // upgrades panel was the origin, which isAdventuresShownFromMain keeps for the way back.
    Button("upgradesGetAPButton", upgrades, "Get AP [V]", kBottomRight, {-40.0f, 40.0f}, {360.0f, 90.0f},
           &MenuClickHandler::ShowAdventurePointsFromUpgradesMenu);
    Bind("upgradesMenu", "upgradesGetAPButton", {Key::V}, {pad::DpadUp}, "Upgrades: get Adventure Points");
    BackButton(upgrades, &MenuClickHandler::HideUpgradesMenu);
}

void Builder::BuildAdventurePointsPanel() {
    GameObject& ap = Panel("adventurePointsMenu", {0.0f, menu.YNegValue}, true);
    menu.adventurePointsMenuTransform = Ref<engine::Transform>(ap.transform());
    Title(ap, "Adventure Points");
    Label(engine, "rewardVideoCaption", &ap, "Watch a video to earn Adventure Points", 40.0f, kCentre, kCentre,
          {0.0f, 120.0f}, {1400.0f, 70.0f}, TextAnchor::MiddleCenter, kSoftWhite);
    // The video button asks the menu directly; without a video ready it does nothing.
    auto& watch = MakeButton(engine, "watchVideoButton", &ap, "Watch [Enter]", kCentre, kCentre, {0.0f, -40.0f},
                             {420.0f, 110.0f}, kHoldButtonColor, 36.0f);
    const Ref<Menu> menuRef(menu);
    watch.onClick.Subscribe([menuRef] {
        if (Menu* m = menuRef.Get()) m->ShowRewardedVideo();
    });
    // V is also the key that opens this panel from the main and upgrades panels, so pressing it
    // again once the slide has ended asks for the video.
    Bind("adventurePointsMenu", "watchVideoButton", {Key::Enter, Key::V}, {pad::South}, "Get AP: watch a video");
    BackButton(ap, &MenuClickHandler::HideAdventurePoints);
}

void Builder::BuildSettingsPanel() {
    // Settings wait on the left, at XNegValue, while the clan panels and the skin editor wait on
    // the right.
    GameObject& settings = Panel("settingsMenu", {menu.XNegValue, 0.0f}, true);
    menu.settingsMenuTransform = Ref<engine::Transform>(settings.transform());
    Title(settings, "Settings");
    struct Volume {
        const char* name;
        const char* caption;
        float (*get)();
        void (*set)(float);
        Key down, up;
        pad padDown, padUp;
    };
    // Each row pairs a stored volume's getter and setter as plain function pointers with the keys
    // and pad buttons that lower and raise it. Another volume needs only a row here, with keys not
    // yet used on this panel.
    const Volume volumes[] = {
        {"music", "Music [-/=]", &Controller::GetMusicValue, &Controller::SetMusicValue, Key::Minus, Key::Equals,
         pad::DpadLeft, pad::DpadRight},
        {"sfx", "Effects [,/.]", &Controller::GetSFXValue, &Controller::SetSFXValue, Key::Comma, Key::Period,
         pad::DpadDown, pad::DpadUp},
    };
    for (std::size_t i = 0; i < std::size(volumes); ++i) {
        const Volume& v = volumes[i];
        const float y = 220.0f - 130.0f * static_cast<float>(i);
        const std::string name = v.name;
        Label(engine, name + "Caption", &settings, v.caption, 36.0f, kCentre, kCentre, {-560.0f, y}, {320.0f, 70.0f});
        GameObject& object = Node(engine, name + "Slider", &settings, kCentre, kCentre, {100.0f, y}, {700.0f, 50.0f});
        auto& slider = object.AddComponent<engine::ui::Slider>();
        slider.showHandle = true;
        slider.fillColor = {0.35f, 0.65f, 0.95f, 1.0f};
        // The stored volume is shown without notice and before the listener below is attached, so
        // building the panel does not write the value straight back to the store.
        slider.SetValueWithoutNotify(v.get());
        slider.onValueChanged.Subscribe([set = v.set](float value) { set(value); });
        const Ref<engine::ui::Slider> sliderRef(slider);
        // Two bindings per slider, one for each direction. They cannot go through Bind, which
        // clicks a button, so they repeat its check of the panel on screen themselves.
        for (const auto& [key, padButton, step, what] :
             {std::tuple{v.down, v.padDown, -1.0f, " down"}, std::tuple{v.up, v.padUp, 1.0f, " up"}}) {
            const Ref<Menu> menuRef(menu);
            bindings.push_back({"", InterfaceBindings::Kind::Tap, {key}, {padButton},
                                std::string("Settings: ") + v.name + what, [menuRef, sliderRef, step = step] {
                                    engine::ui::Slider* s = sliderRef.Get();
                                    const Menu* m = menuRef.Get();
                                    if (!s || !m || m->PanelOnScreen() != "settingsMenu") return false;
                                    // The value is first rounded to a whole step, so one left
                                    // between steps by the mouse falls back into line: 0.43 is 8.6
                                    // steps and rounds to 9, after which a press gives 0.5 upwards
                                    // or 0.4 downwards.
                                    const float steps = std::round(s->normalizedValue() / kVolumeKeyStep) + step;
                                    // The clamp holds the ends: a press at full volume makes 21
                                    // steps, or 1.05, and is cut to 1.
                                    return engine::ui::Interface::Of(s->engine())
                                        .DragSlider(*s, std::clamp(steps * kVolumeKeyStep, 0.0f, 1.0f));
                                }});
        }
    }
    Label(engine, "qualityCaption", &settings, "Graphics", 36.0f, kCentre, kCentre, {-560.0f, -60.0f},
          {320.0f, 70.0f});
    GameObject& qualityObject = Node(engine, "qualityButton", &settings, kCentre, kCentre, {100.0f, -60.0f},
                                     {760.0f, 60.0f});
    auto& quality = qualityObject.AddComponent<QualityButton>();
    menu.qualityButton = Ref<QualityButton>(quality);
    struct QualityToggle {
        const char* name;
        const char* caption;
        Ref<engine::ui::Toggle>* field;
        void (QualityButton::*press)();
        Key key;
        pad padButton;
    };
    const QualityToggle toggles[] = {
        {"lowToggle", "Low [Z]", &quality.lowToggle, &QualityButton::LowPressed, Key::Z, pad::West},
        {"mediumToggle", "Medium [X]", &quality.mediumToggle, &QualityButton::MediumPressed, Key::X, pad::North},
        {"highToggle", "High [C]", &quality.highToggle, &QualityButton::HighPressed, Key::C, pad::South},
    };
    const Ref<QualityButton> qualityRef(quality);
    for (std::size_t i = 0; i < std::size(toggles); ++i) {
        const QualityToggle& t = toggles[i];
        // Toggles 240 wide set 250 apart start at 0, 250 and 500 and end at 740, inside the 760 of
        // their parent.
        GameObject& object = Node(engine, t.name, &qualityObject, {0.0f, 0.5f}, {0.0f, 0.5f},
                                  {250.0f * static_cast<float>(i), 0.0f}, {240.0f, 60.0f});
        auto& toggle = object.AddComponent<engine::ui::Toggle>();
        Label(engine, std::string(t.name) + "Label", &object, t.caption, 30.0f, {0.0f, 0.5f}, {0.0f, 0.5f},
              {60.0f, 0.0f}, {180.0f, 56.0f});
        // The same setter as the in-game toggles: any press picks that quality.
        toggle.onValueChanged.Subscribe([qualityRef, press = t.press](bool) {
            if (QualityButton* q = qualityRef.Get()) (q->*press)();
        });
        *t.field = Ref<engine::ui::Toggle>(toggle);
        // Bind clicks by name, so a toggle is handled just like a button and the key ends in the
        // same listener as the mouse.
        Bind("settingsMenu", t.name, {t.key}, {t.padButton}, std::string("Settings: ") + t.caption);
    }
    BackButton(settings, &MenuClickHandler::HideSettings);
}

void Builder::BuildMyClanPanel() {
    GameObject& panel = Panel("myClanMenu", {menu.XPosValue, 0.0f}, false);
    Title(panel, "Your Family");
    GameObject& stage = Stage(panel);
    auto& clan = panel.AddComponent<ClanMenu>();
    clan.idleAnimName = kHorseIdle;
    clan.deathAnimName = kFamilyDeath;
    // The two mates must stay first: FamilyPanel takes its members from built[0] and built[1]
    // below, while ClanMenu gets all four in this order. Each entry stands at the spot with the
    // same index.
    const ModelId members[] = {ModelId::Mate1, ModelId::Mate2, ModelId::Foal3, ModelId::Foal4};
    const vec3 spots[] = {{-3.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, -2.0f}, {1.0f, 0.0f, -2.0f}};
    std::vector<GameObject*> built;
    for (std::size_t i = 0; i < 4; ++i) {
        GameObject& member = Model(engine, stage, members[i], spots[i]);
        clan.clanMembers.push_back(Ref<GameObject>(member));
        built.push_back(&member);
    }
    menu.myClanMenu = Ref<ClanMenu>(clan);

    // The mates' eggs before them, a countdown under each, the young where the eggs were.
    auto& family = panel.AddComponent<FamilyPanel>();
    family.familyMember1 = Ref<GameObject>(*built[0]);
    family.familyMember2 = Ref<GameObject>(*built[1]);
    family.normalAnim = kHorseIdle;
    family.deathAnim = kFamilyDeath;
    const ModelId eggs[] = {ModelId::Egg1, ModelId::Egg2, ModelId::Egg3, ModelId::Egg4};
    const ModelId young[] = {ModelId::Young1, ModelId::Young2, ModelId::Young3, ModelId::Young4};
    const float eggX[] = {-4.4f, -1.6f, 1.6f, 4.4f};
    for (std::size_t e = 0; e < 4; ++e) {
        // Eggs 0 and 1 belong to the first mate, 2 and 3 to the second. For e = 2 this gives mate
        // 1 and slot 0, so the egg at x = 1.6 becomes the second family's first.
        const std::size_t mate = e / 2, i = e % 2;
        const vec3 at{eggX[e], 0.0f, 2.0f};
        auto& eggRefs = mate == 0 ? family.family1Eggs : family.family2Eggs;
        auto& youngRefs = mate == 0 ? family.family1Babbies : family.family2Babbies;
        auto& labelRefs = mate == 0 ? family.family1TimeLabels : family.family2TimeLabels;
        eggRefs[i] = Ref<GameObject>(Model(engine, stage, eggs[e], at));
        youngRefs[i] = Ref<GameObject>(Model(engine, stage, young[e], at));
        const std::string name = "egg" + std::to_string(e + 1) + "TimeText";
        // The factor 135 turns a distance on the stage into canvas units, so each countdown sits
        // below its egg: x = -4.4 becomes -594 and 1.6 becomes 216. Moving the camera or resizing
        // the stage would call for another factor.
        labelRefs[i] = Ref<engine::ui::Text>(Label(engine, name, &panel, "", 40.0f, kCentre, kCentre,
                                                   {eggX[e] * 135.0f, -380.0f}, {260.0f, 60.0f},
                                                   TextAnchor::MiddleCenter, kGold, true));
    }
    // Mates, eggs and young not there yet stay hidden even before the panel first opens.
    family.DoFamily1Calculations();
    family.DoFamily2Calculations();
    // Comes after the loops because clanMembers, the eggs, the young and the labels have to be in
    // place before the two components work on them.
    clan.UpdateMembersState();
    // ShowMyClan and HideMyClan reach the clocks through this reference; without it the presses
    // would only move the panel.
    click->familyPanel = Ref<FamilyPanel>(family);
    BackButton(panel, &MenuClickHandler::HideMyClan);
}

void Builder::BuildEnemyClanPanel() {
    GameObject& panel = Panel("enemyClanMenu", {menu.XPosValue, 0.0f}, false);
    Title(panel, "Enemy Clans");
    GameObject& stage = Stage(panel);
    auto& clan = panel.AddComponent<ClanMenu>();
    clan.isEnemyClan = true;
    clan.idleAnimName = kHorseIdle;
    clan.deathAnimName = kHorseDeath;
    const ModelId members[] = {ModelId::ClanHorse1, ModelId::ClanHorse2, ModelId::ClanHorse3, ModelId::ClanHorse4};
    for (std::size_t i = 0; i < 4; ++i) {
        // Four horses three units apart, centred on the stage: x = -4.5, -1.5, 1.5 and 4.5. The
        // labels use the same x times 135.
        const vec3 at{-4.5f + 3.0f * static_cast<float>(i), 0.0f, 0.0f};
        clan.clanMembers.push_back(Ref<GameObject>(Model(engine, stage, members[i], at)));
        // Clans are numbered from 1 in the store, hence i + 1. The text is chosen once, while the
        // scene is built, and no reference to the label is kept to change it later.
        Label(engine, "enemyClan" + std::to_string(i + 1) + "Text", &panel,
              Controller::IsEnemyClanKilled(static_cast<int>(i) + 1) ? "Defeated" : "Undefeated", 32.0f, kCentre,
              kCentre, {at.x * 135.0f, -380.0f}, {300.0f, 60.0f}, TextAnchor::MiddleCenter, kSoftWhite);
    }
    menu.enemyClanMenu = Ref<ClanMenu>(clan);
    BackButton(panel, &MenuClickHandler::HideEnemyClan);
}

void Builder::BuildEditPanel() {
    GameObject& panel = Panel("editMenu", {menu.XPosValue, 0.0f}, false);
    menu.editMenuTransform = Ref<engine::Transform>(panel.transform());
    Title(panel, "Your Horse");
    GameObject& stage = Stage(panel);
    GameObject& preview = Model(engine, stage, ModelId::Horse, {0.0f, 0.0f, 1.0f});
    preview.transform().SetLocalEulerAngles({0.0f, 35.0f, 0.0f});
    // Multiplies the scale the kit gave the model, so its own proportions survive: a model built
    // at 2 would end at 0.6.
    preview.transform().SetLocalScale(preview.transform().localScale() * kPlayerHorseScale);
    auto& edit = panel.AddComponent<EditPanel>();
    edit.mats = GameplayScene::Models().skins();
    edit.avatarRenderer = ModelKit::Renderers(preview);
    edit.avatarAnimation = Ref<engine::Animation>(preview.GetComponent<engine::Animation>());
    edit.avatarAnimName = kHorseIdle;
    // Lets the click handler start the preview's clip when the panel opens and stop it when it
    // closes.
    click->editPanel = Ref<EditPanel>(edit);
    const Ref<EditPanel> editRef(edit);
    const auto& schemes = HorseSkins::Schemes();
    const Key digits[] = {Key::Alpha1, Key::Alpha2, Key::Alpha3, Key::Alpha4, Key::Alpha5, Key::Alpha6,
                          Key::Alpha7, Key::Alpha8, Key::Alpha9};
    // Only nine digit keys exist, so a tenth scheme would get neither button nor key, though the
    // pad's shoulder buttons below would still reach it.
    for (std::size_t i = 0; i < schemes.size() && i < std::size(digits); ++i) {
        const std::string name = "skin" + std::to_string(i) + "Button";
        const std::string caption = std::string(schemes[i].name) + " [" + std::to_string(i + 1) + "]";
        auto& button = MakeButton(engine, name, &panel, caption, kTopRight, kTopRight,
                                  {-40.0f, -180.0f - 110.0f * static_cast<float>(i)}, {340.0f, 90.0f});
        // The button passes the scheme's place in the list, counted from 0, while the caption
        // counts from 1: the key 1 picks index 0.
        button.onClick.Subscribe([editRef, index = static_cast<int>(i)] {
            if (EditPanel* e = editRef.Get()) e->MatButtonPressed(index);
        });
        Bind("editMenu", name, {digits[i]}, {}, "Horse: " + std::string(schemes[i].name));
    }
    // The pad steps through the schemes.
    const Ref<Menu> menuRef(menu);
    for (const auto& [padButton, step, what] : {std::tuple{pad::LeftShoulder, -1, "previous"},
                                                std::tuple{pad::RightShoulder, 1, "next"}}) {
        bindings.push_back({"", InterfaceBindings::Kind::Tap, {}, {padButton}, std::string("Horse: ") + what + " colours",
                            [menuRef, editRef, step = step, count = static_cast<int>(schemes.size())] {
                                EditPanel* e = editRef.Get();
                                const Menu* m = menuRef.Get();
                                if (!e || !m || m->PanelOnScreen() != "editMenu" || count == 0) return false;
                                // Wraps at both ends, and treats a negative shownIndex as 0. In
                                // C++ the remainder keeps the sign, so count is added before the
                                // second one: with 5 schemes, stepping back from 0 gives -1, then
                                // 4, and stepping on from 4 gives 0. The check for count == 0
                                // above also keeps this from dividing by zero.
                                e->MatButtonPressed(((std::max(e->shownIndex, 0) + step) % count + count) % count);
                                return true;
                            }});
    }
    BackButton(panel, &MenuClickHandler::HideEditPanel);
}

void Builder::BuildLoadingPanel() {
    GameObject& loading = Panel("loadingMenu", {0.0f, menu.YNegValue}, true);
    // StartGame needs this reference: the gameplay scene is loaded only when the slide that brings
    // this panel in has ended.
    menu.loadingMenuTransform = Ref<engine::Transform>(loading.transform());
    Label(engine, "loadingText", &loading, "Loading...", 72.0f, kCentre, kCentre, {0.0f, 0.0f}, {1000.0f, 120.0f},
          TextAnchor::MiddleCenter, kGold, true);
}

void Builder::BuildPopup() {
    // A canvas of its own keeps the popup above the AP badge as well as the panels.
    GameObject& popupCanvas = MakeCanvas(engine, "MenuPopupCanvas", 20);
    menu.popup = Ref<Popup>(Popup::Build(engine, popupCanvas));
    // First, so the popup's OK takes Enter before anything behind it.
    bindings.insert(bindings.begin(),
                    {"okButton", InterfaceBindings::Kind::Tap, {Key::Enter, Key::Space}, {pad::South}, "Popup: OK", {}});
}

// The camera, the light and the chase across the background: the horse in its stored skin
// runs, and a creature follows it a few seconds later; a rabbit grazes nearby.
void BuildBackground(engine::Engine& engine) {
    GameObject& cameraObject = engine.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetLocalPosition({0.0f, 2.4f, 9.0f});
    cameraObject.AddComponent<engine::Camera>();
    cameraObject.AddComponent<engine::AudioListener>();
    // Must follow the position, since the direction to the target is worked out from where the
    // camera stands.
    cameraObject.transform().LookAt({0.0f, 1.2f, 0.0f});
    GameObject& sun = engine.CreateObject("Sun");
    sun.transform().SetLocalEulerAngles({50.0f, -30.0f, 0.0f});
    sun.AddComponent<engine::Light>(engine::LightType::Directional).color = {1.0f, 0.96f, 0.88f};

    GameObject& background = engine.CreateObject("MenuBackground");
    ModelKit& models = GameplayScene::Models();
    const int skin = Controller::GetAvatarMatIndex();
    // The stored index is checked against the skins that exist, because it may be negative or past
    // the end; the horse then wears skin 0.
    const bool known = skin >= 0 && skin < static_cast<int>(models.skins().size());
    // Creature and horse are both turned to face -X, with the horse at x = -1 six units ahead of
    // the creature at x = 5. The creature is built first because the horse's MenuPlayer needs a
    // reference to its MenuEnemy.
    GameObject& creature = Model(engine, background, ModelId::Stag, {5.0f, 0.0f, -6.0f});
    creature.transform().SetLocalEulerAngles({0.0f, -90.0f, 0.0f});
    auto& enemy = creature.AddComponent<MenuEnemy>();
    enemy.runAnimName = models.ClipNames(ModelId::Stag).runningAnimName;
    GameObject& horse = Model(engine, background, ModelId::Horse, {-1.0f, 0.0f, -6.0f}, known ? skin : 0);
    horse.transform().SetLocalEulerAngles({0.0f, -90.0f, 0.0f});
    horse.transform().SetLocalScale(horse.transform().localScale() * kPlayerHorseScale);
    auto& player = horse.AddComponent<MenuPlayer>();
    player.enemy = Ref<MenuEnemy>(enemy);
    player.runAnimName = kHorseRun;
    GameObject& rabbit = Model(engine, background, ModelId::Rabbit, {-6.0f, 0.0f, -3.0f});
    auto& avatar = rabbit.AddComponent<MenuAvatar>();
    avatar.myAnimation = Ref<engine::Animation>(rabbit.GetComponent<engine::Animation>());
    // The kit gives the rabbit a list of idle clips, which the avatar plays in turn. The line
    // below makes one count per clip, so each is played twice before the next.
    avatar.anims = models.ClipNames(ModelId::Rabbit).idleAnimName;
    avatar.animTimes.assign(avatar.anims.size(), 2);
}

}  // namespace

void MenuScene::Build(engine::Engine& engine) {
    engine.time().timeScale = 1.0f;  // a paused in-game menu may have sent us here
    Controller::Init();              // the panels show stored values: a first run's defaults first
    // Reads the stored skin, so it has to come after Init.
    BuildBackground(engine);

    GameObject& canvas = MakeCanvas(engine, "MenuCanvas", 0);
    GameObject& menuObject = engine.CreateObject("Menu");
    menuObject.SetActive(false);  // starts once every panel is wired
    auto& menu = menuObject.AddComponent<Menu>();
    auto& click = menuObject.AddComponent<MenuClickHandler>();
    click.menu = Ref<Menu>(menu);
    // The click handler goes in as a handle because the buttons' callbacks keep it after the
    // Builder is gone; the list of bindings starts empty.
    Builder builder{engine, menu, Ref<MenuClickHandler>(click), canvas, {}};

    builder.BuildMainPanel();
    builder.BuildUpgradesPanel();
    builder.BuildAdventurePointsPanel();
    builder.BuildSettingsPanel();
    builder.BuildMyClanPanel();
    builder.BuildEnemyClanPanel();
    builder.BuildEditPanel();
    builder.BuildLoadingPanel();

    // The spendable AP stay in the corner over every panel.
    GameObject& badgeCanvas = MakeCanvas(engine, "MenuBadgeCanvas", 10);
    auto& badge = Box(engine, "apBadge", &badgeCanvas, kTopLeft, kTopLeft, {30.0f, -30.0f}, {380.0f, 90.0f}, kBoxColor);
    // The badge's canvas lies over the panels, so as a raycast target it would catch clicks meant
    // for whatever is beneath it.
    badge.raycastTarget = false;
    Label(engine, "apCaption", &badge.gameObject(), "AP", 36.0f, {0.0f, 0.5f}, {0.0f, 0.5f}, {20.0f, 0.0f},
          {80.0f, 70.0f}, TextAnchor::MiddleLeft, kSoftWhite, true);
    menu.adventurePointsText = Ref<engine::ui::Text>(Label(engine, "adventurePointsText", &badge.gameObject(), "0",
                                                           44.0f, {1.0f, 0.5f}, {1.0f, 0.5f}, {-20.0f, 0.0f},
                                                           {260.0f, 70.0f}, TextAnchor::MiddleRight, kGold, true));
    // Though built last, the popup puts its binding at the front of the list. That matters because
    // Enter and the pad's South button also mean Play on the main panel and Watch on the AP panel.
    builder.BuildPopup();

    auto& bindings = engine.CreateObject("MenuKeys").AddComponent<InterfaceBindings>();
    // The list is moved out of the builder, so a panel function called after this line would add
    // keys that never reach the component.
    bindings.bindings = std::move(builder.bindings);
    // Start opens with the store and then UpdateData, which writes to the sliders, prices and AP
    // label, so switching the object on any earlier would run it with references still empty.
    menuObject.SetActive(true);
}

}  // namespace velmora
