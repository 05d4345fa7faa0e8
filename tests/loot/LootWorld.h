#pragma once
// The smallest world the loot pieces need: the game's services from a
// container, an in-memory store, a flat terrain named "Terrain" at y = 0, and
// the real loot templates of our content. Frames of 1/60 s.
#include <memory>

#include "content/ContentMaterials.h"
#include "content/ProjectInstaller.h"
#include "content/templates/LootTemplates.h"
#include "core/GameEventBus.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Container.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"
#include "engine/storage/MemoryStore.h"
#include "engine/tween/Tween.h"
#include "profile/PlayerService.h"

namespace velmora::testing {

constexpr float FRAME = 1.f / 60.f;

class LootWorld {
public:
    explicit LootWorld(uint64_t seed = 1) : world(engine::WorldSettings{seed}) {
        container.BindInstance<engine::World>(world);
        container.BindInstance<engine::KeyValueStore>(store);
        container.BindInstance<engine::TweenManager>(world.GetTweens());
        ProjectInstaller::InstallBindings(container);
        Profile().Init();
        materials = std::make_shared<ContentMaterials>();

        terrain = world.CreateGameObject("Terrain");
        terrain->SetLayer(engine::Layers::Terrain);
        terrain->GetTransform().SetPosition({0.f, -0.5f, 0.f});
        terrain->AddComponent<engine::BoxCollider>()->SetSize({200.f, 1.f, 200.f});
    }

    PlayerService& Profile() { return container.Resolve<PlayerService>(); }
    GameEventBus& Bus() { return container.Resolve<GameEventBus>(); }

    // Runs `seconds` of real time in frames; the game clock follows the time scale.
    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60.f + 0.5f); i < n; ++i)
            world.Tick(FRAME);
    }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world.Tick(FRAME);
    }

    // A template's object made through the container, at `position`.
    template <class T>
    T* Make(const engine::Template& source, glm::vec3 position = glm::vec3(0.f),
            engine::Transform* parent = nullptr) {
        engine::GameObject* object = container.Instantiate(source, parent);
        object->GetTransform().SetPosition(position);
        return object->GetComponent<T>();
    }

    // The services outlive the world: its objects let go of them as they are destroyed.
    engine::MemoryStore store;
    engine::Container container;
    engine::World world;
    std::shared_ptr<const ContentMaterials> materials;
    engine::GameObject* terrain = nullptr;
};

}  // namespace velmora::testing
