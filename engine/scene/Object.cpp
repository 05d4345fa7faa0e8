/*
 * Gives each object a slot in the shared table for its lifetime, reusing freed slots before adding
 * new ones.
 */
#include "engine/scene/Object.h"

namespace engine {

Object::Object() {
    auto& r = detail::Objects();
    uint32_t index;
    if (!r.freeSlots.empty()) {
        index = r.freeSlots.back();
        r.freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(r.slots.size());
        r.slots.emplace_back();
    }
    r.slots[index].object = this;
    id = {index, r.slots[index].generation};
    ++r.live;
}

Object::~Object() {
    auto& r = detail::Objects();
    detail::ObjectSlot& slot = r.slots[id.index];
    slot.object = nullptr;
    // Makes old ids stale: one with generation 1 no longer resolves, even after a new object takes
    // the slot with generation 2.
    ++slot.generation;
    r.freeSlots.push_back(id.index);
    --r.live;
}

uint32_t Object::LiveCount() {
    return detail::Objects().live;
}

}  // namespace engine
