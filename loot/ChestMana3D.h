#pragma once
// The mana that rises out of a chest that held mana: one piece climbs and
// turns like the gold, while twenty small copies burst out around it and fall
// away; the piece starts bobbing once the last copy is gone.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"

namespace engine {
class Container;
}

namespace velmora {

class ChestMana3D : public engine::Component {
public:
    static constexpr float TURN_DEGREES = 900.f;
    static constexpr int COPIES = 20;
    static constexpr float COPY_MIN_RISE = 0.3f;
    static constexpr float COPY_MAX_RISE = 0.6f;
    static constexpr float COPY_FALL = 2.f;
    static constexpr float COPY_FALL_SECONDS = 4.f;
    static constexpr float COPY_SPREAD_SECONDS = 1.f;
    static constexpr float BOB_HEIGHT = 0.05f;
    static constexpr float BOB_SECONDS = 5.f;

    // The look of one copy (the piece without this behaviour).
    engine::Template PieceTemplate;

    void Inject(engine::Container& container) override { _container = &container; }
    // Called once the piece sits on the opened chest.
    void Launch();
    bool IsBobbing() const { return idleSequence.IsActive(); }

private:
    engine::Container* _container = nullptr;
    engine::Sequence ShowSequence;
    engine::Sequence idleSequence;
};

}  // namespace velmora
