#include "flow/LoadingScreenScript.h"

#include <algorithm>

#include "engine/ui/Graphic.h"

namespace velmora {

void LoadingScreenScript::Init(int targetProgress) {
    TargetProgress = targetProgress;
}

void LoadingScreenScript::Advance() {
    CurrentProgress += 1;
    RenderProgress();
}

void LoadingScreenScript::RenderProgress() {
    engine::Image* bar = ProgressBar.Get();
    if (!bar) return;
    // Nothing to load counts as loaded, rather than a fill of NaN or infinity.
    float fill =
        TargetProgress > 0 ? static_cast<float>(CurrentProgress) / static_cast<float>(TargetProgress) : 1.f;
    bar->FillAmount = std::clamp(fill, 0.f, 1.f);
}

}  // namespace velmora
