#pragma once
// Dissolves a creature: swaps each of its renderers' materials for a dissolving
// copy of the "Materials/CreatureDissolveMat" resource (keeping the creature's
// textures), then tweens the dissolve mask. A puff of the
// "Materials/DisappearingParticleSystem" effect rises from the first renderer's
// surface. Dead enemies fade with it; the stage-start previews appear with it.
//
// Added at run time to the creature's root; it walks the mesh renderers below.
// Without the material resource the creature keeps its look (the smoke still
// puffs).
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class Material;
class ParticleSystem;
}  // namespace engine

namespace velmora {

struct Color32 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    glm::vec4 ToColor() const { return glm::vec4(r, g, b, a) / 255.f; }
};

class CreatureDissolver : public engine::Component {
public:
    static constexpr const char* DISSOLVE_MATERIAL_PATH = "Materials/CreatureDissolveMat";
    static constexpr const char* SMOKE_EFFECT_PATH = "Materials/DisappearingParticleSystem";
    static constexpr float VISIBLE_OFFSET = 6.f;
    static constexpr float INVISIBLE_OFFSET = -6.f;

    // The dissolve edge colours to pick from.
    std::vector<Color32> EdgeNoiseColor{{255, 255, 255, 255}, {224, 4, 0, 255},     {0, 209, 26, 255},
                                        {127, 0, 233, 255},   {255, 255, 255, 255}, {148, 180, 0, 255},
                                        {114, 255, 6, 255},   {226, 215, 0, 255},   {0, 200, 255, 255},
                                        {150, 130, 255, 255}};
    int SelectedColor = 0;

    // Gives every mesh renderer under the creature dissolving copies of its materials.
    void SwitchMaterials();
    // Puffs the smoke and fades the creature out over `duration` game seconds.
    void Dissolve(float duration);
    // Fully invisible at once.
    void InstantDissolve();
    // Fades the creature in over `duration` game seconds.
    void Undisolve(float duration);
    // The dissolve edge colour of every dissolving material.
    void SetColor(glm::vec4 color);

    const std::vector<std::shared_ptr<engine::Material>>& CreatureMaterials() const { return creatureMat; }
    const std::vector<std::shared_ptr<engine::Material>>& DissolveMaterials() const { return dissolveMat; }
    engine::ParticleSystem* SmokePoof() const;

private:
    void TweenMask(float from, float to, float duration);
    void SetMask(float value);

    std::vector<std::shared_ptr<engine::Material>> creatureMat;
    std::vector<std::shared_ptr<engine::Material>> dissolveMat;
    engine::Handle<engine::ParticleSystem> smokePoof;
    engine::Tween maskTween;
};

}  // namespace velmora
