#pragma once
// A ribbon left behind a moving object. Each frame (after tweens have moved
// things) it records the object's world position with a timestamp once it has
// moved MinVertexDistance from the last point; points older than Time fade out
// of the list. The renderer draws from the oldest point to the object itself.
#include <memory>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {

struct TrailPoint {
    glm::vec3 Position{0.f};
    double Time = 0.0;  // on the trail's own clock (game or real time)
};

class TrailRenderer : public Component {
public:
    float Time = 5.f;        // seconds a point lives
    float StartWidth = 1.f;  // at the object
    float EndWidth = 0.f;    // at a point about to expire
    glm::vec4 StartColor{1.f};
    glm::vec4 EndColor{1.f, 1.f, 1.f, 0.f};
    float MinVertexDistance = 0.1f;
    bool Emitting = true;  // off: no new points; the old ones still expire
    bool UseUnscaledTime = false;
    int MaxPoints = 256;  // the oldest point goes first when full
    std::shared_ptr<engine::Material> Material;

    // Removes every point.
    void Clear();
    int PointCount() const { return count; }
    // Point `index`, oldest first.
    const TrailPoint& GetPoint(int index) const;
    // Seconds since point `index` was recorded.
    float PointAge(int index) const;
    // Width and colour for a point of this age.
    float WidthAt(float age) const;
    glm::vec4 ColorAt(float age) const;

    ~TrailRenderer() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    double Now() const;
    float Fraction(float age) const;

    std::vector<TrailPoint> ring;  // MaxPoints slots, allocated on first use
    int head = 0;                  // oldest point
    int count = 0;
    bool registered = false;
};

}  // namespace engine
