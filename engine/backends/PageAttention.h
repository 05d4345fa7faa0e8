#pragma once
// Whether a phone's page has the player: shown (not a hidden tab, not a page
// being left) and held in landscape (held upright, a prompt to turn the phone
// covers the game). Either one going away reaches the world as a loss of focus,
// so a stage pauses the same way for both, and only both coming back regains it.
//
//   engine::PageAttention attention;
//   attention.SetUpright(world.GetInput(), true);   // the stage pauses
//   attention.SetUpright(world.GetInput(), false);  // focus back; the pause menu waits
#include "engine/input/InputState.h"

namespace engine {

class PageAttention {
public:
    // Each returns whether the page's hold on the player changed (and told `input`).
    bool SetVisible(InputState& input, bool visible);
    bool SetUpright(InputState& input, bool upright);

    bool Visible() const { return visible; }
    bool Upright() const { return upright; }
    bool HasPlayer() const { return visible && !upright; }

private:
    bool Update(InputState& input, bool wasHeld);

    bool visible = true;
    bool upright = false;
};

}  // namespace engine
