#pragma once
// A homing missile: launched from above the crystal in a random direction, it
// steers toward its target enemy ever harder, up to 50 m/s, and starts again on
// a hit, after 10 s, or once it leaves the arena.
#include <glm/vec3.hpp>

#include "PeakWorkload.h"
#include "engine/scene/Component.h"

namespace engine {
class Rigidbody;
}

namespace velmora::peak {

class Missile : public engine::Component {
public:
    static constexpr float RADIUS = 0.25f;
    static constexpr glm::vec3 LAUNCH_POINT{0.f, 30.f, 0.f};
    static constexpr float LAUNCH_SPEED = 30.f;
    static constexpr float MAX_SPEED = 50.f;
    static constexpr int LIFE_STEPS = 500;

    explicit Missile(PeakContext& context) : context(&context) {}

    void Awake() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision&) override { contact = true; }
    void OnCollisionStay(const engine::Collision&) override { contact = true; }
    // Starts a new flight at the launch point, toward a new target.
    void Launch();

private:
    static bool OutOfBounds(glm::vec3 p);

    PeakContext* context;
    engine::Rigidbody* body = nullptr;  // on this object: lives as long as this component
    int target = 0;
    int lifeSteps = 0;
    bool contact = false;  // a contact reported by the last step
};

}  // namespace velmora::peak
