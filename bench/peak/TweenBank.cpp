/*
 * Runs a thousand independent tweens, each writing straight into its own slot of the component's
 * array.
 */
#include "TweenBank.h"

#include "engine/tween/Tween.h"

namespace velmora::peak {

void TweenBank::Awake() {
    engine::TweenManager& manager = GetTweens();
    tweens.reserve(TWEENS);
    for (int i = 0; i < TWEENS; ++i) {
        // The tween keeps this raw address, so the component must stay in place until OnDestroy
        // has killed the tweens that write through it.
        float* value = &values[static_cast<size_t>(i)];
        tweens.push_back(manager
                             .To<float>([value] { return *value; }, [value](float v) { *value = v; },
                                        static_cast<float>(i + 1), CYCLE)
                             .SetEase(engine::Ease::InOutCubic)
                             .SetLoops(-1)
                             .SetLink(this));
    }
}

void TweenBank::OnDestroy() {
    for (engine::Tween& t : tweens)
        t.Kill();
    tweens.clear();
}

}  // namespace velmora::peak
