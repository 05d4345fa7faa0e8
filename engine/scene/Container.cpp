/*
 * Creates bound services on demand and builds template objects whose components are injected
 * before they wake up. The typed lookups end in ResolveRaw, and Inject methods call back into it,
 * so one request can create a chain of services.
 */
#include "engine/scene/Container.h"

#include <stdexcept>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/util/Log.h"

namespace engine {

Container::~Container() {
    // Services die in the reverse order of their creation.
    while (!creationOrder.empty())
        creationOrder.pop_back();
    bindings.clear();
}

void* Container::ResolveRaw(std::type_index type) {
    auto it = bindings.find(type);
    if (it == bindings.end()) throw std::logic_error(std::string("Container: no binding for ") + type.name());
    // This reference survives nested lookups and even new bindings made during inject, because
    // unordered_map doesn't move its elements when it grows.
    Binding& b = it->second;
    if (!b.instance) {
        b.instance = b.create();
        creationOrder.push_back(b.instance);
        // Inject after storing, so two services may ask for each other.
        if (b.inject) b.inject(b.instance.get());
    }
    return b.instance.get();
}

void Container::InjectHierarchy(GameObject& root) {
    for (auto& c : root.Components())
        c->Inject(*this);
    for (int i = 0; i < root.GetTransform().ChildCount(); ++i)
        InjectHierarchy(root.GetTransform().GetChild(i)->GetGameObject());
}

GameObject* Container::Instantiate(const Template& source, Transform* parent) {
    if (!source) {
        Log::Error("Cannot create an object from an empty template");
        return nullptr;
    }
    // The parent's world takes precedence; the bound World is looked up only for an object without
    // a parent.
    World* world = parent ? &parent->GetGameObject().GetWorld() : TryResolve<World>();
    if (!world) throw std::logic_error("Container::Instantiate needs a parent or a bound World");
    // While construction is open, AttachComponent doesn't activate anything. Ending it before
    // InjectHierarchy would let hooks run without their services.
    world->BeginConstruction();
    GameObject* root = source.Build(*world, parent);
    if (root) InjectHierarchy(*root);
    world->EndConstruction();
    return root;
}

}  // namespace engine
