#pragma once
// One animation: a procedural pose over normalized time 0..1 (our low-poly
// creatures are rigid limbs, so a pose function turns and moves child
// transforms directly, e.g. legs swinging while running).
#include <functional>
#include <string>

namespace engine {

class GameObject;

struct AnimationClip {
    std::string Name;
    float Length = 1.f;  // seconds for one pass at speed 1
    bool Looping = true;
    // Poses the animator's object and its limbs at a normalized time in [0, 1].
    std::function<void(GameObject& root, float normalizedTime)> Pose;
};

}  // namespace engine
