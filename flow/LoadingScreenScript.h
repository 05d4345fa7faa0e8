#pragma once
// The loading screen's progress bar: one step per loading job.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Image;
}

namespace velmora {

class LoadingScreenScript : public engine::Component {
public:
    engine::Handle<engine::Image> ProgressBar;  // a filled image
    int TargetProgress = 100;
    int CurrentProgress = 0;

    void Init(int targetProgress);
    // One more step done; redraws the bar.
    void Advance();
    // The bar's fill: CurrentProgress / TargetProgress, kept within [0, 1].
    void RenderProgress();
};

}  // namespace velmora
