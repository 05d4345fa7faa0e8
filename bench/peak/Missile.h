#pragma once
// A homing missile: launched from above the crystal in a random direction, it
// steers toward its target enemy ever harder, up to 50 m/s, and starts again on
// a hit, after 10 s, or once it leaves the arena.
#include <string>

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

    Missile(PeakContext& context, int index) : context(&context), index(index) {}

    void Awake() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override { Touch(collision); }
    void OnCollisionStay(const engine::Collision& collision) override { Touch(collision); }
    // Starts a new flight at the launch point, toward a new target.
    void Launch();

private:
    static bool OutOfBounds(glm::vec3 p);
    void Touch(const engine::Collision& collision);
    // One trace line for the flight that ends now.
    void TraceFlight(const char* end, glm::vec3 position) const;

    PeakContext* context;
    int index;
    engine::Rigidbody* body = nullptr;  // on this object: lives as long as this component
    int target = 0;
    int lifeSteps = 0;
    long launchStep = 0;
    bool contact = false;  // a contact reported by the last step
    std::string partners;  // traced only: what the last step's contacts were with
};

}  // namespace velmora::peak
