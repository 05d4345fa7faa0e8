/*
 * Builds the endless two-leg height loop that a standing emblem's crystal follows; the caller sets
 * its clock and link.
 */
#include "presentation/EmblemTimeline.h"

namespace velmora {

engine::Sequence EmblemTimeline::FloatCrystal(engine::TweenManager& tweens, engine::GameObject* crystal,
                                              float high, float low, float seconds) {
    using PT = PresentationTweens;
    engine::Sequence sequence = tweens.CreateSequence();
    sequence.Append(PT::LocalY(tweens, crystal, high, seconds, engine::Ease::InOutQuad))
        .Append(PT::LocalY(tweens, crystal, low, seconds, engine::Ease::InOutQuad));
    // One loop is both legs, so legs of 5 seconds repeat every 10.
    sequence.SetLoops(-1, engine::LoopType::Restart);
    return sequence;
}

}  // namespace velmora
