#pragma once
// A world holding our content as the game loads it: the gameplay scene (with
// its services) and one environment on top, built but not yet run.
#include <memory>
#include <string>

#include "content/GameContent.h"
#include "engine/scene/Container.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/storage/MemoryStore.h"

namespace velmora::testing {

struct ContentWorld {
    explicit ContentWorld(const char* environment = GameContent::DAY_SCENE) {
        assets = GameContent::Register(world, store);
        gameplay = world.GetScenes().LoadSceneImmediate(GameContent::GAMEPLAY_SCENE);
        if (environment)
            this->environment =
                world.GetScenes().LoadSceneImmediate(environment, engine::LoadSceneMode::Additive);
    }
    engine::Container& Services() { return *gameplay->GetContainer(); }
    // The first object of that name anywhere, active or not.
    engine::GameObject* Find(const std::string& name) {
        for (auto& scene : world.GetScenes().LoadedScenes())
            for (engine::GameObject* root : scene->GetRootGameObjects()) {
                if (root->Name() == name) return root;
                if (engine::GameObject* found = root->FindInDescendants(name)) return found;
            }
        return nullptr;
    }

    engine::MemoryStore store;
    engine::World world;
    std::shared_ptr<const ContentAssets> assets;
    engine::Scene* gameplay = nullptr;
    engine::Scene* environment = nullptr;
};

}  // namespace velmora::testing
