#pragma once
// A treasure chest dropped into the world by a kill. It hops onto the ground,
// announces itself (ChestGainedEvent) for the game flow to fly it to a HUD slot,
// and shrinks away if the stage is won before that.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"

namespace engine {
class Collider;
class Container;
class MeshRenderer;
}  // namespace engine

namespace velmora {

class GameEventBus;
struct StageDefeatedEvent;

class DropChest : public engine::Component {
public:
    static constexpr const char* TERRAIN_OBJECT = "Terrain";
    static constexpr float PROBE_HEIGHT = 15.f;
    static constexpr float REST_HEIGHT = 0.5f;  // above the ground
    static constexpr float HOP_SECONDS = 0.5f;
    static constexpr float HOP_POWER = 1.f;
    static constexpr float HOP_SHAKE_DELAY = 0.2f;
    static constexpr float HOP_SHAKE_STRENGTH = 45.f;
    static constexpr float VANISH_SECONDS = 0.3f;
    static constexpr float VANISH_SHAKE_STRENGTH = 90.f;
    static constexpr int MIN_TURN = -210;  // degrees about the vertical, drawn on landing
    static constexpr int MAX_TURN = -150;

    // The presentation chest the flow copies when this chest is captured.
    engine::Template UIChest;
    engine::Handle<engine::MeshRenderer> Renderer;
    engine::Handle<engine::GameObject> IdleParticle, OpenParticle;

    void Inject(engine::Container& container) override;
    // The chest lies on the terrain only where it is put: it never collides with it.
    void Awake() override;
    // Turns, hops down and raises ChestGainedEvent.
    void Start() override;
    void OnDestroy() override;

private:
    void OnStageDefeated(StageDefeatedEvent& e);

    GameEventBus* _eventBus = nullptr;
    engine::Handle<engine::Collider> terrainColl;
    engine::Sequence hopSequence;
    bool subscribed = false;
    bool vanishing = false;
};

}  // namespace velmora
