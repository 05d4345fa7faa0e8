/*
 * Builds a single tween whose lambdas read and write the element's local scale through a raw
 * Transform pointer, hence the link to the element.
 */
#include "core/HudPunch.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace velmora {

engine::Tween HudPunch::Play(engine::TweenManager& tweens, engine::GameObject& element) {
    engine::Transform* t = &element.GetTransform();
    return tweens
        .Punch([t] { return t->LocalScale(); }, [t](glm::vec3 v) { t->SetLocalScale(v); }, glm::vec3(SCALE),
               SECONDS, VIBRATO, ELASTICITY)
        .SetUpdate(true)
        .SetLink(&element);
}

}  // namespace velmora
