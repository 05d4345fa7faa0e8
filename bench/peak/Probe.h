#pragma once
// The frame's questions to the physics world, after the tweens: rays from a
// watchtower to random points beyond the ground, and which creatures stand near
// a few random enemies.
#include <glm/vec3.hpp>

#include "PeakWorkload.h"
#include "engine/scene/Component.h"

namespace velmora::peak {

class Probe : public engine::Component {
public:
    static constexpr glm::vec3 TOWER{0.f, 30.f, -60.f};
    static constexpr float RAY_REACH = 1.25f;  // past the target point, through the ground
    static constexpr float SPREAD = 60.f;
    static constexpr float NEAR_RADIUS = 8.f;

    explicit Probe(PeakContext& context) : context(&context) {}

    void LateUpdate() override;

private:
    PeakContext* context;
};

}  // namespace velmora::peak
