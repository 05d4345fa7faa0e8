/*
 * Fades a creature by sliding one float on private clones of a dissolve material. SwitchMaterials
 * has to run first: it fills the list of clones that the fades, the instant hide and the colour
 * setter all work on. A fade is a single tween held in maskTween, so a new fade or an instant hide
 * ends the one before it.
 */
#include "enemies/CreatureDissolver.h"

#include <algorithm>

#include "core/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace velmora {

namespace {
constexpr const char* MASK = "_DissolveMaskOffset";
constexpr const char* EDGE = "_DissolveEdgeColor";
}  // namespace

engine::ParticleSystem* CreatureDissolver::SmokePoof() const {
    return smokePoof.Get();
}

void CreatureDissolver::SwitchMaterials() {
    // The creature's own renderers, before the smoke joins them.
    std::vector<engine::MeshRenderer*> renderers =
        GetGameObject().GetComponentsInChildren<engine::MeshRenderer>();

    std::shared_ptr<engine::Material> dissolve = Resources::LoadMaterial(DISSOLVE_MATERIAL_PATH);
    if (engine::Template smoke = Resources::LoadTemplate(SMOKE_EFFECT_PATH)) {
        engine::World& world = GetWorld();
        world.BeginConstruction();
        engine::GameObject* puff = smoke.Build(world, &GetTransform());
        if (puff) {
            puff->GetTransform().SetLocalPosition(glm::vec3(0.f));
            if (auto* particles = puff->GetComponentInChildren<engine::ParticleSystem>(true)) {
                // Cleared while construction is still open, so the smoke waits for Dissolve to
                // play it.
                particles->PlayOnAwake = false;
                smokePoof = particles;
            }
        }
        world.EndConstruction();
    }
    if (!dissolve) return;

    // The index is clamped to the list: with ten colours, 12 picks entry 9 and -3 picks entry 0.
    // An empty list gives white.
    glm::vec4 edge = EdgeNoiseColor.empty()
                         ? glm::vec4(1.f)
                         : EdgeNoiseColor[static_cast<size_t>(std::clamp(
                                              SelectedColor, 0, static_cast<int>(EdgeNoiseColor.size()) - 1))]
                               .ToColor();
    bool first = true;
    for (engine::MeshRenderer* renderer : renderers) {
        if (first && smokePoof) {
            smokePoof->Shape.Type = engine::ParticleShapeEnum::Mesh;
            smokePoof->Shape.MeshRenderer = renderer;
        }
        first = false;
        std::vector<std::shared_ptr<engine::Material>> replaced;
        for (const std::shared_ptr<engine::Material>& source : renderer->SharedMaterials()) {
            creatureMat.push_back(source);
            // An empty slot gets a clone too, so the number and order of the renderer's materials
            // stay the same.
            std::shared_ptr<engine::Material> material = dissolve->Clone();
            if (source) material->SetTexture("_MainTex", source->GetTexture("_MainTex"));
            // The clone may bring this keyword along from the dissolve material, so it is cleared
            // first and set again only when the source has an emission map.
            material->DisableKeyword("_EMISSION");
            if (source && !source->GetTexture("_EmissionMap").empty()) {
                material->EnableKeyword("_EMISSION");
                material->SetTexture("_EmissionMap", source->GetTexture("_EmissionMap"));
            }
            material->EnableKeyword("_SPECULARHIGHLIGHTS_OFF");
            material->EnableKeyword("_GLOSSYREFLECTIONS_OFF");
            material->SetColor(EDGE, edge);
            dissolveMat.push_back(material);
            replaced.push_back(std::move(material));
        }
        renderer->SetSharedMaterials(std::move(replaced));
    }
}

void CreatureDissolver::SetMask(float value) {
    for (auto& material : dissolveMat)
        material->SetFloat(MASK, value);
}

void CreatureDissolver::TweenMask(float from, float to, float duration) {
    // Two tweens writing the same mask would fight. The new one starts at `from`, not at the value
    // the killed one had reached.
    if (maskTween.IsActive()) maskTween.Kill();
    // Holds its own references to the materials, so it may outlive the renderers.
    std::vector<std::shared_ptr<engine::Material>> materials = dissolveMat;
    maskTween = GetTweens()
                    .Float(from, to, duration,
                           [materials](float value) {
                               for (auto& material : materials)
                                   material->SetFloat(MASK, value);
                           })
                    .SetLink(&GetGameObject());
}

void CreatureDissolver::Dissolve(float duration) {
    if (smokePoof) smokePoof->Play();
    TweenMask(VISIBLE_OFFSET, INVISIBLE_OFFSET, duration);
}

void CreatureDissolver::InstantDissolve() {
    // A fade still running would overwrite the mask on its next step.
    if (maskTween.IsActive()) maskTween.Kill();
    SetMask(INVISIBLE_OFFSET);
}

void CreatureDissolver::Undisolve(float duration) {
    // The same range run backwards, from -6 to 6, without the smoke.
    TweenMask(INVISIBLE_OFFSET, VISIBLE_OFFSET, duration);
}

void CreatureDissolver::SetColor(glm::vec4 color) {
    for (auto& material : dissolveMat)
        material->SetColor(EDGE, color);
}

}  // namespace velmora
