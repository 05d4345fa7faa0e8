#pragma once
// The dome-shaped shield before the hub crystal. Every enemy blow flashes a
// ripple on its surface at the point of the blow: ten ripple slots, used in
// turn, each fading over two seconds. The shader reads, per slot i (0 to 9),
// "_RemainingTime{i}" (the ripple's strength) and "_Position{i}" (its world
// point), plus "_ShieldColor", "_ShieldHP" and "_EffectTime".
//
// Structure (content builds it): the barrier object is the hub crystal's child
// at index 6. It carries this component, a MeshRenderer whose material has the
// five properties above, and an AudioSource for the hit sound. It has ten
// children named "hitpoint0" to "hitpoint9", one per ripple slot.
#include <array>
#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class AudioSource;
class Material;
}  // namespace engine

namespace velmora {

class Barrier : public engine::Component {
public:
    static constexpr int SLOT_COUNT = 10;
    static constexpr float RIPPLE_SECONDS = 2.f;
    static constexpr int MAX_HIT_SOUNDS = 3;  // started within about a second

    // Settings.
    float tempAlpha = 0.01f;
    engine::AudioClipPtr barrierHitClip;

    // The shield's health as the material held it at start, written back on
    // every hit; shared by all barriers.
    static float barrierHp;

    void Start() override;
    void Update() override;

    // A blow at `hitSourcePosition`: a ripple in the next slot, the shield's
    // colour and health written, and (for melee blows) the hit sound, at most
    // three at a time.
    void HitBarrier(glm::vec3 hitSourcePosition, bool playSound);

    // Read access for tests and effects.
    int HitCount() const { return hitCount; }
    float RemainingTime(int slot) const { return remainingTime.at(static_cast<size_t>(slot)); }
    int HitPlayLimit() const { return hitPlayLimit; }
    float EffectTime() const { return effectTime; }
    engine::Material* BarrierMaterial() const { return barrierMat.get(); }
    engine::GameObject* HitPoint(int slot) const;

private:
    // Reads the material and finds the parts; runs once, at start or at the first hit.
    void Initialise();

    bool initialised = false;
    float effectTime = 0.f;
    std::array<float, SLOT_COUNT> remainingTime{};
    std::array<engine::Tween, SLOT_COUNT> tweens{};
    glm::vec4 shieldColor{0.f};
    glm::vec4 tempColor{0.f};
    uint8_t hitCount = 0;
    std::shared_ptr<engine::Material> barrierMat;
    engine::Handle<engine::AudioSource> audioSource;
    std::array<engine::Handle<engine::GameObject>, SLOT_COUNT> hitPoints{};
    int hitPlayLimit = 0;
};

}  // namespace velmora
