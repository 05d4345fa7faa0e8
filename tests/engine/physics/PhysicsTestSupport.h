#pragma once
// Small scene builders shared by the physics tests.
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace physics_test {

constexpr float FRAME = 1.f / 60.f;

inline void RunSeconds(engine::World& world, float seconds) {
    int frames = static_cast<int>(seconds / FRAME + 0.5f);
    for (int i = 0; i < frames; ++i)
        world.Tick(FRAME);
}

// A dynamic ball.
inline engine::GameObject* Ball(engine::World& world, const std::string& name, glm::vec3 position,
                                float radius = 0.5f) {
    engine::GameObject* go = world.CreateGameObject(name);
    go->GetTransform().SetPosition(position);
    go->AddComponent<engine::SphereCollider>()->SetRadius(radius);
    go->AddComponent<engine::Rigidbody>();
    return go;
}

// A static box.
inline engine::GameObject* Box(engine::World& world, const std::string& name, glm::vec3 position,
                               glm::vec3 size, int layer = engine::Layers::Default) {
    engine::GameObject* go = world.CreateGameObject(name);
    go->SetLayer(layer);
    go->GetTransform().SetPosition(position);
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
    return go;
}

// A flat height field of `size` x `size` units at height `height`, its
// corner at (-size/2, 0, -size/2).
inline engine::GameObject* FlatTerrain(engine::World& world, float size, float height) {
    engine::GameObject* go = world.CreateGameObject("Terrain");
    go->SetLayer(engine::Layers::Terrain);
    go->GetTransform().SetPosition({-size / 2, 0, -size / 2});
    int samples = 17;
    go->AddComponent<engine::TerrainCollider>()->SetHeights(samples, samples, size / (samples - 1),
                                                            std::vector<float>(samples * samples, height));
    return go;
}

// Writes every physics callback it receives as "Event:OtherName".
class Journal : public engine::Component {
public:
    explicit Journal(std::vector<std::string>* lines) : lines(lines) {}
    void OnCollisionEnter(const engine::Collision& c) override {
        Note("CollisionEnter", c.GetCollider());
        lastEnter = c;
    }
    void OnCollisionStay(const engine::Collision& c) override { Note("CollisionStay", c.GetCollider()); }
    void OnCollisionExit(const engine::Collision& c) override { Note("CollisionExit", c.GetCollider()); }
    void OnTriggerEnter(engine::Collider& other) override { Note("TriggerEnter", &other); }
    void OnTriggerStay(engine::Collider& other) override { Note("TriggerStay", &other); }
    void OnTriggerExit(engine::Collider& other) override { Note("TriggerExit", &other); }

    engine::Collision lastEnter;

private:
    void Note(const char* what, engine::Collider* other);
    std::vector<std::string>* lines;
};

inline void Journal::Note(const char* what, engine::Collider* other) {
    lines->push_back(std::string(what) + ":" + (other ? other->GetGameObject().Name() : "?"));
}

// The distinct events of a journal in order, repeats of the same line folded
// (so that "stay" every step reads as one line).
inline std::vector<std::string> Folded(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (auto& l : lines)
        if (out.empty() || out.back() != l) out.push_back(l);
    return out;
}

}  // namespace physics_test
