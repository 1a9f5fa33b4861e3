#pragma once
// A backdrop that groups widgets: an Image that stops the pointer, so nothing behind it
// (other widgets, the camera, the world) takes a press that lands on it. A panel is shown
// or hidden by its object's active flag; a hidden panel and everything on it draw nothing and
// take no input.

#include "engine/ui/Image.h"

namespace engine::ui {

class Panel : public Cloneable<Panel, Image> {
public:
    Panel() { color = {1.0f, 1.0f, 1.0f, 0.4f}; }

    // --- operations ---
    void Show();
    void Hide();
    bool isShown() const;  // active in the hierarchy
};

}  // namespace engine::ui
