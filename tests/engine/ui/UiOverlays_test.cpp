// Painters that packages hand the interface: drawn under the canvases, in their order, and
// only while their owner keeps them.

#include "support/UiTestKit.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Overlays.h"

using engine::ui::Overlays;
using uitest::RecordingPainter;

namespace {

class UiOverlaysTest : public uitest::UiTest {
protected:
    // A painter that writes its name as a text call and notes how many widgets it was shown.
    Overlays::Registration Add(int order, const std::string& name) {
        // The painter runs later, from ui.Paint, so it owns a copy of the name; a reference could
        // dangle by then. It also holds the fixture pointer, which is fine while the registrations
        // are locals of a test body.
        return Overlays::Of(engine).Add(order, [this, name](engine::ui::Painter& p, glm::vec2,
                                                            const std::vector<const engine::ui::Widget*>& widgets) {
            p.Text({}, name, 1.0f, false, glm::vec4(1.0f), engine::ui::TextAnchor::UpperLeft, false);
            // Overwritten by each painter that runs, so after a paint it holds the count given to
            // the last one.
            widgetsSeen = widgets.size();
        });
    }
    std::vector<std::string> PaintedTexts() {
        RecordingPainter painter;
        ui.Paint(painter, ui.screenSize());
        std::vector<std::string> out;
        // Text calls become their string and other calls their kind, so an image on a canvas shows
        // up as "sprite" in the same ordered list as the overlay names.
        for (const auto& call : painter.calls) out.push_back(call.kind == "text" ? call.text : call.kind);
        return out;
    }
    std::size_t widgetsSeen = 0;
};

TEST_F(UiOverlaysTest, OverlaysPaintByOrderThenAsAddedAndUnderTheCanvases) {
    GameObject& canvas = MakeCanvas();
    MakeRect("Backdrop", canvas, {{0, 0}, {100, 100}}).AddComponent<engine::ui::Image>();
    // Each registration is kept in a named local, because a discarded one would take its painter
    // away before the paint.
    const auto late = Add(10, "late");
    const auto first = Add(0, "first");
    const auto second = Add(0, "second");
    const auto early = Add(-5, "early");
    // Sorted by order: -5, then the two at 0 as they were added, then 10. The Backdrop image comes
    // last, so it covers them all.
    EXPECT_EQ(PaintedTexts(), (std::vector<std::string>{"early", "first", "second", "late", "sprite"}));
    EXPECT_EQ(widgetsSeen, 1u) << "every painter is shown the canvases' widgets";
}

TEST_F(UiOverlaysTest, ADroppedRegistrationTakesItsPainterAlong) {
    auto kept = Add(0, "kept");
    {
        const auto gone = Add(1, "gone");
        EXPECT_EQ(Overlays::Of(engine).count(), 2u);
    }
    EXPECT_EQ(PaintedTexts(), (std::vector<std::string>{"kept"}));
    Overlays::Registration moved = std::move(kept);
    EXPECT_FALSE(kept.active());
    EXPECT_EQ(PaintedTexts(), (std::vector<std::string>{"kept"})) << "moving keeps the painter";
    moved.Reset();
    EXPECT_TRUE(PaintedTexts().empty());
    EXPECT_EQ(Overlays::Of(engine).count(), 0u);
}

TEST(UiOverlays, ARegistrationMayOutliveItsEngine) {
    // Declared outside the block so that the engine is destroyed first, while the registration is
    // still active.
    Overlays::Registration registration;
    {
        engine::ManualClock clock;
        engine::Engine engine{clock};
        registration = Overlays::Of(engine).Add(0, [](engine::ui::Painter&, glm::vec2,
                                                      const std::vector<const engine::ui::Widget*>&) {});
        EXPECT_TRUE(registration.active());
    }
    registration.Reset();  // nothing left to touch: ASan would report a use after free
    EXPECT_FALSE(registration.active());
}

}  // namespace
