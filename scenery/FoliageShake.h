#pragma once
// What a projectile or a strike carries to shake the plants around where it
// lands: how far its blow reaches and how hard it tilts them. It finds the
// environment's FoliageField by name the first time it is needed and keeps a
// handle to it (an environment loaded anew is found again).
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace velmora {

class FoliageField;

class FoliageShake : public engine::Component {
public:
    // Settings of the template.
    float Radius = 8.f;   // world units
    float Degrees = 8.f;  // tilt of a plant right at the centre

    // Shakes the foliage around `center`; the number of plants reached.
    int Shake(glm::vec3 center);
    // Around the object that carries it.
    int Shake();

private:
    FoliageField* Field();

    engine::Handle<FoliageField> field;
};

}  // namespace velmora
