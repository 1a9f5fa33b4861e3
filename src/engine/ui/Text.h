#pragma once
// A text label. "\n" in the text breaks the line; with `wrap` long lines also break at
// blanks to fit the width. The font size is in canvas units, so text grows and shrinks with
// the canvas. Labels let the pointer through by default (a label on a button passes the
// press on to the button all the same).

#include <string>

#include "engine/ui/Graphic.h"

namespace engine::ui {

class Text : public Cloneable<Text, Graphic> {
public:
    Text() {
        color = {0.196f, 0.196f, 0.196f, 1.0f};
        raycastTarget = false;
    }

    void Paint(Painter& painter, const PaintContext& context) const override;

    // --- settings ---
    std::string text;                            // UTF-8
    float fontSize = 14.0f;                      // line height, canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    bool wrap = false;                           // break long lines at blanks to fit the width
};

}  // namespace engine::ui
