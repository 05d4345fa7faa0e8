#include "core/CameraScript.h"

#include "engine/scene/Transform.h"

namespace velmora {

void CameraScript::Shake(float strength) {
    // Finishing puts the camera back where the previous shake started, so
    // shakes in quick succession never leave it tilted.
    if (ShakeTween.IsActive() && !ShakeTween.IsComplete()) ShakeTween.Complete();
    engine::Transform* transform = &GetTransform();
    ShakeTween =
        GetTweens()
            .Shake([transform] { return transform->LocalEulerAngles(); },
                   [transform](glm::vec3 degrees) { transform->SetLocalEulerAngles(degrees); }, strength,
                   glm::vec3(strength * DEGREES_PER_STRENGTH), SHAKE_VIBRATO, SHAKE_RANDOMNESS, false, true)
            .SetTarget(transform)
            .SetLink(this);
}

}  // namespace velmora
