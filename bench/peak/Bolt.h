#pragma once
// A bolt: a ball dropped from 100 m at 100 m/s onto the field around the
// crystal. It stops at its first contact (or if it ever fell through the
// ground), waits 8 s with its collider off, and falls again somewhere else.
#include "PeakWorkload.h"
#include "engine/scene/Component.h"

namespace engine {
class Rigidbody;
class Collider;
}  // namespace engine

namespace velmora::peak {

class Bolt : public engine::Component {
public:
    static constexpr float RADIUS = 0.3f;
    static constexpr float SPAWN_HEIGHT = 100.f;
    static constexpr float SPEED = 100.f;
    static constexpr float SPREAD = 10.f;
    static constexpr float LOST_BELOW = -20.f;
    static constexpr int WAIT_STEPS = 400;

    // The first fall comes after `firstWait` steps.
    Bolt(PeakContext& context, int firstWait) : context(&context), timer(firstWait) {}

    void Awake() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision&) override { touched = true; }
    void OnCollisionStay(const engine::Collision&) override { touched = true; }

private:
    void Stop();
    void Spawn();

    PeakContext* context;
    engine::Rigidbody* body = nullptr;  // on this object: lives as long as this component
    engine::Collider* collider = nullptr;
    int timer;
    bool falling = false;
    bool touched = false;  // a contact reported by the last step
};

}  // namespace velmora::peak
