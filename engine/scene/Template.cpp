/*
 * Creates a root object and hands it to the stored builder inside one construction scope.
 */
#include "engine/scene/Template.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

const std::string& Template::Name() const {
    // Static, so the returned reference stays valid when there is no def.
    static const std::string empty;
    return def ? def->name : empty;
}

GameObject* Template::Build(World& world, Transform* parent) const {
    if (!*this) return nullptr;
    world.BeginConstruction();
    GameObject* root = world.CreateGameObject(def->name, parent);
    def->build(*root);
    world.EndConstruction();
    return root;
}

}  // namespace engine
