/*
 * Runs a coin through waiting, flying and returning, with one step counter that restarts at each
 * change of state. Physics moves the coin only in flight; on the way home the body is kinematic
 * and its position is set directly. Contact callbacks raise a flag that the next FixedUpdate
 * consumes.
 */
#include "Coin.h"

#include <glm/geometric.hpp>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace velmora::peak {

void Coin::Awake() {
    body = GetGameObject().GetComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    GetTransform().SetPosition(HOME);
}

void Coin::FixedUpdate() {
    bool hit = contact;
    contact = false;
    ++counter;
    switch (state) {
        case State::Waiting:
            if (counter >= wait) Launch();
            break;
        case State::Flying:
            // Remembered for the whole flight, so many bounces still count as one touched flight.
            if (hit) touched = true;
            if (counter >= FLIGHT_STEPS) {
                if (touched) ++context->Count.CoinTouched;
                body->SetIsKinematic(true);
                returnFrom = GetTransform().Position();
                counter = 0;
                state = State::Returning;
            }
            break;
        case State::Returning:
            // The path is linear: at step 25 of 50 the coin is halfway home. The last step
            // launches instead of placing it at home.
            if (counter >= RETURN_STEPS)
                Launch();
            else
                GetTransform().SetPosition(returnFrom + (HOME - returnFrom) *
                                                            (static_cast<float>(counter) / RETURN_STEPS));
            break;
    }
}

void Coin::Launch() {
    PeakRandom& random = context->CoinStream;
    int enemy = random.Pick(ENEMIES);
    double rx = random.Uniform(-1, 1), rz = random.Uniform(-1, 1), r = random.Uniform(0.5, 1);
    double length = std::sqrt(rx * rx + rz * rz);
    // A sideways draw too short to normalise falls back to the x axis.
    glm::dvec3 side = length < 1e-6 ? glm::dvec3(1, 0, 0) : glm::dvec3(rx, 0, rz) / length;
    GetTransform().SetPosition(context->EnemyOrigin(enemy));
    body->SetIsKinematic(false);
    // Always 2 sideways, and between 5 and 10 upwards.
    body->SetVelocity(glm::vec3(side * 2.0 + glm::dvec3(0, 10 * r, 0)));
    body->SetAngularVelocity(glm::vec3(0.f));
    counter = 0;
    touched = false;
    state = State::Flying;
    ++context->Count.CoinLaunches;
}

}  // namespace velmora::peak
