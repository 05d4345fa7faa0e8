#include "engine/physics/PhysicsWorld.h"

namespace engine {

PhysicsWorld::PhysicsWorld(World& world) : world(world) {}
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::Step(float) {}

}  // namespace engine
