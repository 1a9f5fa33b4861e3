// Cost of the interface's per-frame work over a heads-up display and an in-game menu of a few
// hundred widgets (most of the menu hidden, as in play): the BeginFrame pass (layout, routing
// a mouse that moves every frame, hover and tints) and drawing everything into a painter that
// discards the calls, so only the toolkit's own work is timed.

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Interface.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace {

class NullPainter final : public engine::ui::Painter {
public:
    void FillRect(const engine::ui::Rect&, glm::vec4, float) override { ++calls; }
    void StrokeRect(const engine::ui::Rect&, glm::vec4, float) override { ++calls; }
    void FillCircle(glm::vec2, float, glm::vec4) override { ++calls; }
    void StrokeCircle(glm::vec2, float, glm::vec4, float) override { ++calls; }
    void FillPie(glm::vec2, float, float, float, glm::vec4) override { ++calls; }
    void FillTriangle(glm::vec2, glm::vec2, glm::vec2, glm::vec4) override { ++calls; }
    void Sprite(const engine::ui::Rect&, std::string_view, glm::vec4, glm::vec2, glm::vec2) override { ++calls; }
    void Text(const engine::ui::Rect&, std::string_view, float, bool, glm::vec4, engine::ui::TextAnchor, bool) override {
        ++calls;
    }
    void PushClip(const engine::ui::Rect&) override {}
    void PopClip() override {}
    long calls = 0;
};

struct Hud {
    engine::ManualClock clock;
    engine::Engine engine{clock};
    engine::Input& input = engine::Input::Of(engine);
    engine::ui::Interface& ui = engine::ui::Interface::Of(engine);

    // `groups` panels of a button, a label and a slider each, on two canvases; every other
    // menu panel hidden. `worldObjects` plain objects stand for the rest of the scene.
    Hud(int groups, int worldObjects) {
        spdlog::set_level(spdlog::level::warn);
        engine::Platform::Get().screenWidth = 1920;
        engine::Platform::Get().screenHeight = 1080;
        for (int i = 0; i < worldObjects; ++i) engine.CreateObject("prop");
        for (int c = 0; c < 2; ++c) {
            engine::GameObject& canvas = engine.CreateObject(c == 0 ? "HUD" : "Menu");
            canvas.AddComponent<engine::ui::Canvas>().sortOrder = c;
            canvas.AddComponent<engine::ui::RectTransform>();
            for (int g = 0; g < groups / 2; ++g) {
                engine::GameObject& panel = engine.CreateObject("panel" + std::to_string(g), &canvas);
                panel.AddComponent<engine::ui::RectTransform>().Place({0, 0}, {0, 0}, {20.0f * (g % 80), 12.0f * (g / 80)},
                                                                      {300, 120});
                panel.AddComponent<engine::ui::Panel>();
                engine::GameObject& button = engine.CreateObject("button", &panel);
                button.AddComponent<engine::ui::RectTransform>().Place({0, 0}, {0, 0}, {10, 10}, {120, 50});
                button.AddComponent<engine::ui::Image>();
                button.AddComponent<engine::ui::Button>();
                engine::GameObject& label = engine.CreateObject("label", &button);
                label.AddComponent<engine::ui::RectTransform>().Stretch();
                label.AddComponent<engine::ui::Text>().text = "Upgrade";
                engine::GameObject& slider = engine.CreateObject("slider", &panel);
                slider.AddComponent<engine::ui::RectTransform>().Place({0, 0}, {0, 0}, {140, 10}, {150, 20});
                slider.AddComponent<engine::ui::Slider>().SetValue(0.5f);
                if (c == 1 && g % 8 != 0) panel.SetActive(false);
            }
        }
    }
};

void BM_InterfaceBeginFrame(benchmark::State& state) {
    Hud hud(static_cast<int>(state.range(0)), 5000);
    float x = 0.0f;
    for (auto _ : state) {
        x = x > 1900.0f ? 0.0f : x + 7.0f;
        hud.input.InjectMousePosition({x, 300.0f});
        hud.input.BeginFrame(hud.engine);
        hud.ui.BeginFrame(hud.engine);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(hud.ui.WidgetsInDrawOrder().size()));
}
BENCHMARK(BM_InterfaceBeginFrame)->Arg(100)->Arg(400);

void BM_InterfacePaint(benchmark::State& state) {
    Hud hud(static_cast<int>(state.range(0)), 5000);
    NullPainter painter;
    for (auto _ : state) hud.ui.Paint(painter, {1920.0f, 1080.0f});
    benchmark::DoNotOptimize(painter.calls);
    state.SetItemsProcessed(state.iterations() * static_cast<long>(hud.ui.WidgetsInDrawOrder().size()));
}
BENCHMARK(BM_InterfacePaint)->Arg(100)->Arg(400);

}  // namespace

BENCHMARK_MAIN();
