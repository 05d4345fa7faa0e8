#pragma once
// The spell card that rises out of a chest that held a spell card fragment:
// the spell's frame and picture under "Upgrade"; it climbs and turns, then bobs.
#include "core/SkillEnum.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace velmora {

class SkillCard3D : public engine::Component {
public:
    static constexpr const char* NAME = "Upgrade";
    static constexpr float TURN_DEGREES = 900.f;
    static constexpr float CLEAR_RISE = 0.5f;  // then it settles 0.2
    static constexpr float BOB_HEIGHT = 0.05f;
    static constexpr float BOB_SECONDS = 5.f;

    engine::Handle<engine::Image> SkillIcon, SkillFrame;
    engine::Handle<engine::Text> NameText;
    // Set by the creator before the card first becomes active.
    SkillEnum Skill = SkillEnum::MagicMissile;

    void Start() override { FillView(); }
    // "Upgrade" and the spell's sprites (the bolt fall keeps the template's).
    void FillView();
    // Called once the card sits on the opened chest.
    void Launch();
    bool IsBobbing() const { return idleSequence.IsActive(); }

private:
    engine::Sequence ShowSequence;
    engine::Sequence idleSequence;
};

}  // namespace velmora
