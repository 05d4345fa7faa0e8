#include "content/ContentMaterials.h"

#include <string>

#include "content/meshes/Palette.h"
#include "engine/render/Material.h"
#include "engine/render/VertexMotion.h"

namespace velmora {

namespace {

// The shield's starting values; the barrier reads them at start.
constexpr float SHIELD_EFFECT_TIME = 1.f;
constexpr float SHIELD_HP = 1.f;
// The slot number becomes part of the property name, _RemainingTime0 to _RemainingTime9, so this
// count has to agree with the names the shader declares.
constexpr int SHIELD_SLOTS = 10;

std::shared_ptr<engine::Material> Make(const char* shader, const char* name) {
    auto m = std::make_shared<engine::Material>(shader, name);
    m->SetColor("_Color", palette::WHITE);
    return m;
}

}  // namespace

ContentMaterials::ContentMaterials()
    : Lit(Make("Standard", "Lit")),
      Glass(Make("Standard", "Glass")),
      Glow(Make("Unlit", "Glow")),
      Shield(Make("Shield", "Shield")),
      HitFlash(Make("Unlit", "HitFlash")),
      CreatureDissolve(Make("Dissolve", "CreatureDissolveMat")),
      TowerNeutral(Make("Dissolve", "TowerNeutral")),
      TowerCaptured(Make("Dissolve", "TowerCaptured")),
      Particle(Make("Particle", "Particle")),
      Foliage(Make("Standard", "Foliage")),
      Banner(Make("Standard", "Banner")),
      Rune(Make("Unlit", "Rune")) {
    Glass->RenderQueue = engine::Material::RENDER_QUEUE_TRANSPARENT;
    Particle->RenderQueue = engine::Material::RENDER_QUEUE_TRANSPARENT;

    Shield->RenderQueue = engine::Material::RENDER_QUEUE_TRANSPARENT;
    Shield->SetColor("_ShieldColor", palette::SHIELD);
    Shield->SetFloat("_EffectTime", SHIELD_EFFECT_TIME);
    Shield->SetFloat("_ShieldHP", SHIELD_HP);
    for (int i = 0; i < SHIELD_SLOTS; ++i) {
        Shield->SetFloat("_RemainingTime" + std::to_string(i), 0.f);
        Shield->SetVector("_Position" + std::to_string(i), glm::vec4(0.f));
    }

    HitFlash->SetColor("_Color", {1.f, 0.35f, 0.3f, 1.f});

    // Fully shown at 6, gone at -6; the edge glows in "_DissolveEdgeColor".
    CreatureDissolve->SetFloat("_DissolveMaskOffset", 6.f);
    CreatureDissolve->SetColor("_DissolveEdgeColor", palette::WHITE);
    CreatureDissolve->SetTexture("_MainTex", "");
    CreatureDissolve->SetTexture("_DissolveNoise", "Noise");

    // A capture runs the offset from 0 to 19 on both looks and a restoration from
    // 15 to 0: the empty tower is whole at 0 and gone by 15, the captured one
    // gone at 0 and whole at 19, so that one dissolves into the other.
    TowerNeutral->SetFloat("_DissolveShownAt", 0.f);
    TowerNeutral->SetFloat("_DissolveGoneAt", 15.f);
    TowerCaptured->SetFloat("_DissolveShownAt", 19.f);
    TowerCaptured->SetFloat("_DissolveGoneAt", 0.f);
    for (auto* tower : {&TowerNeutral, &TowerCaptured}) {
        (*tower)->SetFloat("_DissolveMaskOffset", 0.f);
        (*tower)->SetColor("_DissolveEdgeColor", palette::ARCANE);
    }

    namespace vm = engine::vertex_motion;
    // One wind over the valley, from the west and a little from the south; a tree
    // six units tall leans about a third of a unit at its top in a gust.
    Foliage->EnableKeyword(vm::SWAY);
    Foliage->SetVector(vm::WIND_DIRECTION, {1.f, 0.f, 0.4f, 0.f});
    Foliage->SetFloat(vm::SWAY_AMOUNT, 0.008f);
    Foliage->SetFloat(vm::SWAY_RATE, 12.f);

    Banner->EnableKeyword(vm::WAVE);
    Banner->SetFloat(vm::WAVE_AMPLITUDE, 0.22f);
    Banner->SetFloat(vm::WAVE_LENGTH, 1.8f);
    Banner->SetFloat(vm::WAVE_RATE, 45.f);
    Banner->SetFloat(vm::WAVE_SPAN, BANNER_LENGTH);

    Rune->EnableKeyword(vm::BOB);
    Rune->EnableKeyword(vm::SPIN);
    Rune->EnableKeyword(vm::PULSE);
    Rune->SetFloat(vm::BOB_HEIGHT, 0.3f);
    Rune->SetFloat(vm::BOB_RATE, 15.f);
    Rune->SetFloat(vm::SPIN_RATE, 6.f);
    Rune->SetFloat(vm::PULSE_SCALE, 0.06f);
    Rune->SetFloat(vm::PULSE_GLOW, 0.3f);
    Rune->SetFloat(vm::PULSE_RATE, 30.f);
}

// Makes a new material on each call, so one tint never changes another or the shared Glow. Nothing
// is cached here: a caller that wants to reuse a tint has to keep the pointer.
std::shared_ptr<engine::Material> ContentMaterials::GlowTinted(glm::vec4 tint) {
    auto m = std::make_shared<engine::Material>("Unlit", "GlowTinted");
    m->SetColor("_Color", tint);
    return m;
}

}  // namespace velmora
