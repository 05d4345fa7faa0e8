/*
 * Records where an object has been as timed points in a ring buffer and fades width and colour by
 * their age. LateUpdate drops expired points, then adds the current position if the object has
 * moved far enough. The valid points are the count entries from head onward, oldest first,
 * wrapping at the end of ring.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/render/RenderRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace engine {

void TrailRenderer::Clear() {
    head = 0;
    count = 0;
}

const TrailPoint& TrailRenderer::GetPoint(int index) const {
    static const TrailPoint none;
    if (index < 0 || index >= count) return none;
    return ring[(head + index) % ring.size()];
}

double TrailRenderer::Now() const {
    // The engine:: prefix is needed because the member Time hides the class of that name.
    const engine::Time& clock = GetTime();
    return UseUnscaledTime ? clock.UnscaledTime() : clock.GameTime();
}

float TrailRenderer::PointAge(int index) const {
    return static_cast<float>(Now() - GetPoint(index).Time);
}

float TrailRenderer::Fraction(float age) const {
    // A Time of zero or less counts as fully aged, which also avoids dividing by zero.
    return Time > 0.f ? std::clamp(age / Time, 0.f, 1.f) : 1.f;
}

float TrailRenderer::WidthAt(float age) const {
    return glm::mix(StartWidth, EndWidth, Fraction(age));
}

glm::vec4 TrailRenderer::ColorAt(float age) const {
    return glm::mix(StartColor, EndColor, Fraction(age));
}

void TrailRenderer::LateUpdate() {
    double now = Now();
    // Points are stored in time order, so the loop can stop at the first one young enough. It runs
    // before the Emitting check so that a trail no longer emitting still runs out.
    while (count > 0 && now - ring[head].Time >= Time) {
        head = (head + 1) % static_cast<int>(ring.size());
        --count;
    }
    if (!Emitting || MaxPoints <= 0) return;
    if (static_cast<int>(ring.size()) != MaxPoints) {
        // A changed capacity keeps the newest points, oldest first.
        std::vector<TrailPoint> resized(static_cast<size_t>(MaxPoints));
        // With 5 points and a new capacity of 3, indices 2, 3 and 4 are copied. GetPoint reads the
        // old ring and head, so both must stay unchanged until the copy is done.
        int keep = std::min(count, MaxPoints);
        for (int i = 0; i < keep; ++i)
            resized[i] = GetPoint(count - keep + i);
        ring = std::move(resized);
        head = 0;
        count = keep;
    }
    glm::vec3 position = GetTransform().Position();
    if (count > 0) {
        const TrailPoint& last = GetPoint(count - 1);
        if (glm::distance(last.Position, position) < MinVertexDistance) return;
    }
    int size = static_cast<int>(ring.size());
    if (count == size) {  // full: the oldest makes room
        // In a full ring of 4 with head 3, head becomes 0 and count 3, so the new point lands in
        // slot 3, where the oldest was.
        head = (head + 1) % size;
        --count;
    }
    ring[(head + count) % size] = {position, now};
    ++count;
}

TrailRenderer::~TrailRenderer() {
    if (registered) GetRenderRegistry(GetWorld()).Remove(this);
}

void TrailRenderer::OnEnable() {
    GetRenderRegistry(GetWorld()).Add(this);
    registered = true;
}

void TrailRenderer::OnDisable() {
    GetRenderRegistry(GetWorld()).Remove(this);
    registered = false;
}

}  // namespace engine
