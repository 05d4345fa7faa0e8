/*
 * Folds the page's two states into one answer and tells the input only when that answer flips, so
 * hiding a page already held upright injects nothing.
 */
#include "engine/backends/PageAttention.h"

namespace engine {

bool PageAttention::SetVisible(InputState& input, bool nowVisible) {
    const bool wasHeld = HasPlayer();
    visible = nowVisible;
    return Update(input, wasHeld);
}

bool PageAttention::SetUpright(InputState& input, bool nowUpright) {
    const bool wasHeld = HasPlayer();
    upright = nowUpright;
    return Update(input, wasHeld);
}

bool PageAttention::Update(InputState& input, bool wasHeld) {
    if (HasPlayer() == wasHeld) return false;
    input.InjectFocus(HasPlayer());
    return true;
}

}  // namespace engine
