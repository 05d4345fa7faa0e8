/*
 * Passes a blow's centre, with this component's radius and tilt, to the environment's
 * FoliageField, which it looks up whenever its handle is empty. With no field found, a shake
 * reaches 0 plants.
 */
#include "scenery/FoliageShake.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "scenery/FoliageField.h"

namespace velmora {

FoliageField* FoliageShake::Field() {
    if (!field)
        if (engine::GameObject* holder = GetWorld().Find(FoliageField::OBJECT_NAME))
            field = holder->GetComponent<FoliageField>();
    return field.Get();
}

int FoliageShake::Shake(glm::vec3 center) {
    FoliageField* plants = Field();
    return plants ? plants->Shake(center, Radius, Degrees) : 0;
}

int FoliageShake::Shake() {
    return Shake(GetTransform().Position());
}

}  // namespace velmora
