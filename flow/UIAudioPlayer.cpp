#include "flow/UIAudioPlayer.h"

#include "core/AudioRouter.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

namespace velmora {

void UIAudioPlayer::Awake() {
    if (!playOnClick) return;
    engine::Button* button = GetGameObject().GetComponent<engine::Button>();
    if (!button) return;
    // The listener outlives nothing it points at: the handle reads empty once this goes.
    engine::Handle<UIAudioPlayer> self(this);
    button->OnClick.AddListener([self] {
        if (self) AudioRouter::PlayUISound(self->clickClip, 0.f, 1.f);
    });
}

void UIAudioPlayer::OnEnable() {
    if (playOnEnable) AudioRouter::PlayUISound(enableClip, 0.f, 1.f);
}

}  // namespace velmora
