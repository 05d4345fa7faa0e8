#pragma once
// A coin: parked at the home point, it is tossed out of an enemy, bounces on
// the terrain for 3 s, and floats back home for 1 s before the next toss. It
// notes whether a flight touched the ground.
#include <glm/vec3.hpp>

#include "PeakWorkload.h"
#include "engine/scene/Component.h"

namespace engine {
class Rigidbody;
}

namespace velmora::peak {

class Coin : public engine::Component {
public:
    static constexpr float RADIUS = 0.2f;
    static constexpr glm::vec3 HOME{0.f, 20.f, -30.f};
    static constexpr int FLIGHT_STEPS = 150;
    static constexpr int RETURN_STEPS = 50;

    // The first toss comes after `firstWait` steps.
    Coin(PeakContext& context, int firstWait) : context(&context), wait(firstWait) {}

    void Awake() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision&) override { contact = true; }
    void OnCollisionStay(const engine::Collision&) override { contact = true; }

private:
    enum class State { Waiting, Flying, Returning };
    void Launch();

    PeakContext* context;
    engine::Rigidbody* body = nullptr;  // on this object: lives as long as this component
    State state = State::Waiting;
    int wait;
    int counter = 0;
    bool contact = false;  // a contact reported by the last step
    bool touched = false;  // this flight touched the ground
    glm::vec3 returnFrom{0.f};
};

}  // namespace velmora::peak
