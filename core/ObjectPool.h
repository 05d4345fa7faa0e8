#pragma once
// Keeps spell projectiles, coins and mana balls alive between uses: objects of
// one kind are created once, switched off when they finish and switched on
// again when needed. A kind grows on demand when all its objects are in use.
//
//   auto* coin = dynamic_cast<CoinScript*>(_pool->Fetch(PoolTypeEnum::Coin, UI->CoinTemplate));
//
// The pool never destroys objects, but a scene unload may. Entries are held by
// handle, so an object that has been destroyed (or is about to be, at the end
// of this frame) reads as gone: it is never handed out and is dropped from its
// list at the next look-up.
#include <map>
#include <vector>

#include "core/IPoolable.h"
#include "core/PoolTypeEnum.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace engine {
class Container;
class Template;
}  // namespace engine

namespace velmora {

// One pooled object: its component, for liveness, and its pool interface.
struct PooledObject {
    engine::Handle<engine::Component> Owner;
    IPoolable* Poolable = nullptr;

    // The object while its component lives and is not being destroyed; else nullptr.
    IPoolable* Get() const;
};

class ObjectPool {
public:
    ObjectPool() = default;
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    void Inject(engine::Container& container);

    // Where new pooled objects are created; set by the gameplay controller at boot.
    engine::Handle<engine::GameObject> PoolObjectsHolder;
    // Every object of each kind, free or in use, in the order added. A kind has
    // no list until its first Add.
    std::map<PoolTypeEnum, std::vector<PooledObject>> AvailableObjects;

    // Deactivates the object and appends it to its kind (no check for duplicates).
    // Pooled objects are components; anything else is ignored.
    void Add(PoolTypeEnum type, IPoolable* poolableObject);
    // The earliest-added free object of the kind, activated. When none is free, a
    // new one is created from `source` under PoolObjectsHolder, added and taken;
    // nullptr when `source` is empty.
    IPoolable* Fetch(PoolTypeEnum type, const engine::Template& source);
    // Every object of the kind, in list order (a copy).
    std::vector<IPoolable*> GetAll(PoolTypeEnum type);
    // The objects of the kind that are in use, in list order.
    std::vector<IPoolable*> GetAllActive(PoolTypeEnum type);
    // Forgets the kind's objects; they are neither deactivated nor destroyed.
    void ClearType(PoolTypeEnum type);

private:
    // The kind's list without its dead entries, or nullptr for a kind never added.
    std::vector<PooledObject>* LiveList(PoolTypeEnum type);

    engine::Container* _container = nullptr;
};

}  // namespace velmora
