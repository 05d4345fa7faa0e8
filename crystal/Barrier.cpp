/*
 * Keeps ten ripple slots and feeds them to the shield's material. HitBarrier claims the slot at
 * hitCount, moves that slot's hit point to the blow and starts a tween that fades its remaining
 * time to 0. Update copies times and positions to the shader while a slot is still above 0. Both
 * rest on Initialise, which reads the material's starting values once.
 */
#include "crystal/Barrier.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"

namespace velmora {

float Barrier::barrierHp = 0.f;

namespace {
std::string Indexed(const char* name, int slot) {
    return name + std::to_string(slot);
}
}  // namespace

void Barrier::Start() {
    Initialise();
}

void Barrier::Initialise() {
    // A blow may arrive before Start has run, so HitBarrier calls this too. The flag keeps the
    // later call from clearing ripples already running.
    if (initialised) return;
    initialised = true;
    hitCount = 0;
    remainingTime.fill(0.f);
    if (auto* renderer = GetGameObject().GetComponent<engine::MeshRenderer>())
        barrierMat = renderer->GetMaterial();
    if (!barrierMat) engine::Log::Warning("Barrier: the shield has no renderer material; hits will not show");
    audioSource = GetGameObject().GetComponent<engine::AudioSource>();
    for (int i = 0; i < SLOT_COUNT; ++i) {
        // A missing child leaves its handle empty; Update and HitBarrier then skip that slot's
        // position but still run its time.
        engine::Transform* child = GetTransform().Find(Indexed("hitpoint", i));
        if (child) hitPoints[i] = &child->GetGameObject();
    }
    if (barrierMat) {
        shieldColor = barrierMat->GetColor("_ShieldColor");
        effectTime = barrierMat->GetFloat("_EffectTime");
        barrierHp = barrierMat->GetFloat("_ShieldHP");
    }
    tempColor = shieldColor;
    // The shield's own alpha is the lower bound. With tempAlpha at 0.01, a shield alpha of 0.3
    // gives 0.3, and one of 0 gives 0.01.
    tempColor.a = std::clamp(tempAlpha, shieldColor.a, 1.f);
}

engine::GameObject* Barrier::HitPoint(int slot) const {
    return slot >= 0 && slot < SLOT_COUNT ? hitPoints[slot].Get() : nullptr;
}

void Barrier::Update() {
    if (!barrierMat) return;
    if (*std::max_element(remainingTime.begin(), remainingTime.end()) <= 0.f) return;
    for (int i = 0; i < SLOT_COUNT; ++i) {
        barrierMat->SetFloat(Indexed("_RemainingTime", i), remainingTime[i]);
        if (engine::GameObject* point = hitPoints[i].Get()) {
            glm::vec3 p = point->GetTransform().Position();
            barrierMat->SetVector(Indexed("_Position", i), glm::vec4(p, 0.f));
        }
    }
}

void Barrier::HitBarrier(glm::vec3 hitSourcePosition, bool playSound) {
    Initialise();
    // The counter holds sounds started and not yet released: 0, 1 and 2 let another one start, 3
    // does not. Each release comes 0.7 to 1.2 seconds after its start.
    if (playSound && hitPlayLimit <= MAX_HIT_SOUNDS - 1) {
        if (audioSource && barrierHitClip) audioSource->PlayOneShot(barrierHitClip);
        ++hitPlayLimit;
        engine::Handle<Barrier> self(this);
        GetTweens()
            .DelayedCall(GetRandom().Range(0.7f, 1.2f),
                         [self] {
                             if (self) --self->hitPlayLimit;
                         })
            .SetLink(&GetGameObject());
    }
    if (barrierMat) {
        barrierMat->SetColor("_ShieldColor", tempColor);
        barrierMat->SetFloat("_ShieldHP", barrierHp);
    }
    const int slot = hitCount;
    if (engine::GameObject* point = hitPoints[slot].Get())
        point->GetTransform().SetPosition(hitSourcePosition);

    remainingTime[slot] = effectTime;
    // An eleventh blow within two seconds comes back to a slot that is still fading. Its old tween
    // must go first, or two tweens would write the same time.
    if (tweens[slot].IsActive()) tweens[slot].Kill();
    engine::Handle<Barrier> self(this);
    tweens[slot] = GetTweens()
                       .To<float>([self, slot] { return self ? self->remainingTime[slot] : 0.f; },
                                  [self, slot](float value) {
                                      if (self) self->remainingTime[slot] = value;
                                  },
                                  0.f, RIPPLE_SECONDS)
                       .SetLink(&GetGameObject());

    // Slots run 0 to 9 and then start again at 0, so the index stays within the arrays.
    hitCount = hitCount >= SLOT_COUNT - 1 ? 0 : static_cast<uint8_t>(hitCount + 1);
}

}  // namespace velmora
