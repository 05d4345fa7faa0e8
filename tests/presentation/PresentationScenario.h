#pragma once
// The booted game with the stage presentations at hand: the title card, the
// wave banner and the two emblems as the scene builds them, and ways to run a
// presentation to a moment of its own timeline.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "presentation/DefeatAnimationScript.h"
#include "presentation/StageStartAnimationScript.h"
#include "presentation/VictoryAnimationScript.h"
#include "presentation/WaveAnimationScript.h"
#include "tests/flow/MenuScenario.h"

namespace velmora::testing {

class PresentationScenario : public MenuScenario {
public:
    explicit PresentationScenario(int stage = 1)
        : MenuScenario([stage](engine::KeyValueStore& store) { store.SetInt("Stage", stage); }) {}

    StageStartAnimationScript& Card() { return *UI()->StageStartAnimation; }
    WaveAnimationScript& Banner() { return *UI()->WaveAnimation; }
    VictoryAnimationScript& Victory() { return *UI()->VictoryAnimation; }
    DefeatAnimationScript& Defeat() { return *UI()->DefeatAnimation; }

    // Frames until the sequence has run `seconds` of its own time (or has ended).
    void RunTo(const engine::Tween& sequence, float seconds, int limit = 2000) {
        for (int i = 0; i < limit && sequence.IsActive() && sequence.Elapsed() < seconds; ++i)
            Tick();
    }
    // Frames worth `seconds` of real time.
    void RunFor(float seconds) { Tick(static_cast<int>(std::ceil(seconds / FRAME))); }

    // The menu up, then the start button pressed: the title card is playing.
    void StartStage() {
        RunToIdleMenu();
        ClickStart();
    }
};

// The turn of an interface element about the screen's depth axis, in degrees (-180, 180].
inline float ZDegrees(const engine::Transform& t) {
    glm::vec3 right = t.LocalRotation() * glm::vec3(1.f, 0.f, 0.f);
    return glm::degrees(std::atan2(right.y, right.x));
}

}  // namespace velmora::testing
