#pragma once
// The plants of an environment and how a blow shakes them. The wind's sway is
// the foliage material's business (its vertex shader); this component only
// handles the shake: an impact tilts the plants around it away from the blast,
// in a quick oscillation that dies away to rest.
//
// The plants are put into a grid once, so a shake visits only the few cells
// around its centre. The field runs (has frame hooks) only while a plant is
// shaking and switches itself off when the last one is back at rest, so a
// quiet scene, and a headless one, pays nothing per frame. Each plant's rhythm
// comes from a hash of where it stands; nothing here draws random numbers.
//
// Lives on the environment's "Foliage" object; the content fills `Plants`
// with what sways (trees and bushes; rocks stay out).
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace velmora {

class FoliageField : public engine::Component {
public:
    // The name of the object that carries the field, where impacts look for it.
    static constexpr const char* OBJECT_NAME = "Foliage";
    // Side of a grid cell, in world units.
    static constexpr float CELL_SIZE = 8.f;

    // Settings.
    std::vector<engine::Handle<engine::GameObject>> Plants;
    float ShakeSeconds = 1.4f;    // from the blow to rest
    float ShakeFrequency = 2.8f;  // swings a second; each plant varies it by up to a fifth

    void Start() override;
    void Update() override;

    // Shakes every plant within `radius` of `center`, tilting it up to `degrees`
    // at the centre and not at all at the rim. A plant already shaking harder
    // keeps its shake. Returns how many plants it reached.
    int Shake(glm::vec3 center, float radius, float degrees);

    // The tilt a plant swings through now (0 at rest), in degrees; -1 when
    // `plant` is not one of the field's.
    float Swing(const engine::GameObject& plant) const;
    int ShakingCount() const { return static_cast<int>(shaking.size()); }

private:
    struct Plant {
        engine::Handle<engine::GameObject> Object;
        glm::vec3 Position{0.f};
        glm::quat Rest{1.f, 0.f, 0.f, 0.f};
        float Frequency = 0.f;
        float Peak = 0.f;               // degrees at the blow
        float Remaining = 0.f;          // seconds to rest; 0 at rest
        float Clock = 0.f;              // seconds since it started swinging
        glm::vec3 Axis{1.f, 0.f, 0.f};  // in its parent's space
        bool Shaking = false;
    };

    void BuildGrid();
    // Current swing amplitude, in degrees.
    static float Amplitude(const Plant& plant, float shakeSeconds);
    void Pose(Plant& plant);

    std::vector<Plant> plants;
    bool built = false;
    glm::vec2 gridOrigin{0.f};
    int columns = 0, rows = 0;
    std::vector<int> cellStart;  // columns * rows + 1 offsets into cellPlants
    std::vector<int> cellPlants;
    std::vector<int> shaking;  // indices into plants
};

}  // namespace velmora
