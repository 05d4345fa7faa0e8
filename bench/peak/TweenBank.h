#pragma once
// A thousand looping values, each eased from 0 to its own height and back to 0
// every 2 s by a tween of its own (nothing is shared even though their phases
// coincide), and the checksum of the last one over the run.
#include <array>
#include <vector>

#include "PeakWorkload.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace velmora::peak {

class TweenBank : public engine::Component {
public:
    static constexpr float CYCLE = 2.f;

    explicit TweenBank(PeakContext& context) : context(&context) {}

    void Awake() override;
    void LateUpdate() override { context->Count.TweenSum += values[TWEENS - 1] / TWEENS; }
    void OnDestroy() override;

    float Value(int index) const { return values[static_cast<size_t>(index)]; }

private:
    PeakContext* context;
    std::array<float, TWEENS> values{};
    std::vector<engine::Tween> tweens;
};

}  // namespace velmora::peak
