/*
 * Reuses objects by scanning a kind's list for a free one, and instantiates a template when there
 * is none. Fetch, GetAll and GetAllActive go through LiveList, which prunes dead entries first, so
 * their loops use Get() without a null check. Whether an object is free is known only to the
 * object itself, so one in use stays in its list.
 */
#include "core/ObjectPool.h"

#include <string>

#include "engine/scene/Container.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/util/Log.h"

namespace velmora {

IPoolable* PooledObject::Get() const {
    engine::Component* component = Owner.Get();
    if (!component || component->GetGameObject().IsDestroyRequested()) return nullptr;
    return Poolable;
}

void ObjectPool::Inject(engine::Container& container) {
    _container = &container;
}

std::vector<PooledObject>* ObjectPool::LiveList(PoolTypeEnum type) {
    auto it = AvailableObjects.find(type);
    if (it == AvailableObjects.end()) return nullptr;
    // Erasing shifts the later entries, so no pointer or iterator into the list may be kept across
    // a look-up.
    std::erase_if(it->second, [](const PooledObject& entry) { return entry.Get() == nullptr; });
    return &it->second;
}

void ObjectPool::Add(PoolTypeEnum type, IPoolable* poolableObject) {
    auto* component = dynamic_cast<engine::Component*>(poolableObject);
    // A null pointer fails the cast as well and is ignored.
    if (!component) return;
    auto& list = AvailableObjects[type];
    poolableObject->Deactivate();
    list.push_back(PooledObject{engine::Handle<engine::Component>(component), poolableObject});
}

IPoolable* ObjectPool::Fetch(PoolTypeEnum type, const engine::Template& source) {
    IPoolable* taken = nullptr;
    if (auto* list = LiveList(type))
        for (const PooledObject& entry : *list)
            if (IPoolable* candidate = entry.Get(); candidate->IsAvailable()) {
                taken = candidate;
                break;
            }
    if (!taken) {
        // Without a container the kind cannot grow, but free objects already in the list are still
        // handed out above.
        if (!source || !_container) return nullptr;
        engine::GameObject* holder = PoolObjectsHolder.Get();
        engine::GameObject* created =
            _container->Instantiate(source, holder ? &holder->GetTransform() : nullptr);
        if (!created) return nullptr;
        taken = created->GetComponent<IPoolable>();
        if (!taken) taken = created->GetComponentInChildren<IPoolable>(true);
        if (!taken) {
            engine::Log::Error("Pool template " + source.Name() + " has no poolable component");
            created->GetWorld().Destroy(created);
            return nullptr;
        }
        // Add switches the new object off, so Activate below starts from the same free state as
        // for a reused one.
        Add(type, taken);
    }
    taken->Activate();
    return taken;
}

std::vector<IPoolable*> ObjectPool::GetAll(PoolTypeEnum type) {
    std::vector<IPoolable*> all;
    if (auto* list = LiveList(type))
        for (const PooledObject& entry : *list)
            all.push_back(entry.Get());
    return all;
}

std::vector<IPoolable*> ObjectPool::GetAllActive(PoolTypeEnum type) {
    std::vector<IPoolable*> active;
    if (auto* list = LiveList(type))
        for (const PooledObject& entry : *list)
            if (IPoolable* poolable = entry.Get(); !poolable->IsAvailable()) active.push_back(poolable);
    return active;
}

void ObjectPool::ClearType(PoolTypeEnum type) {
    // Leaves an empty list even for a kind that had none.
    AvailableObjects[type] = {};
}

}  // namespace velmora
