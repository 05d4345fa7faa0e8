#include "engine/scene/Object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct Registry {
    std::vector<Slot> slots{1};  // slot 0 stays empty
    std::vector<uint32_t> freeSlots;
    uint32_t live = 0;
};

Registry& Slots() {
    static Registry registry;
    return registry;
}

}  // namespace

Object::Object() {
    auto& r = Slots();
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
    auto& r = Slots();
    Slot& slot = r.slots[id.index];
    slot.object = nullptr;
    ++slot.generation;
    r.freeSlots.push_back(id.index);
    --r.live;
}

Object* Object::Resolve(ObjectId id) {
    auto& r = Slots();
    if (id.index == 0 || id.index >= r.slots.size()) return nullptr;
    const Slot& slot = r.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

uint32_t Object::LiveCount() { return Slots().live; }

}  // namespace engine
