#pragma once
// Rigid-body physics of one world (Bullet underneath).
namespace engine {

class World;

class PhysicsWorld {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One fixed step: pushes moved transforms, simulates, pulls poses back and
    // delivers collision and trigger callbacks.
    void Step(float dt);

private:
    World& world;
};

}  // namespace engine
