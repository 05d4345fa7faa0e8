#pragma once
// Everything the game may hold a reference to and that can be destroyed (scene
// objects, components) is an Object. References are Handles: an index and a
// generation into one slot table, so a handle to a destroyed object reads as
// empty instead of pointing at freed memory or at a reused slot.
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class Object;

namespace detail {
// The slot table behind every handle (Object.cpp fills it). Here so that
// resolving a handle, which the game does everywhere, is inlined.
struct ObjectSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
struct ObjectTable {
    std::vector<ObjectSlot> slots{1};  // slot 0 stays empty
    std::vector<uint32_t> freeSlots;
    uint32_t live = 0;
};
inline ObjectTable& Objects() {
    static ObjectTable table;
    return table;
}
}  // namespace detail

struct ObjectId {
    uint32_t index = 0;  // 0 is never a live slot
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id; }
    // The live object behind an id, or nullptr once it has been destroyed.
    static Object* Resolve(ObjectId id) {
        const auto& slots = detail::Objects().slots;
        if (id.index == 0 || id.index >= slots.size()) return nullptr;
        const detail::ObjectSlot& slot = slots[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    // Number of live objects (for leak checks in tests).
    static uint32_t LiveCount();

private:
    ObjectId id;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(const T* object) : id(object ? object->Id() : ObjectId{}) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Handle(const Handle<U>& other) : id(other.Id()) {}

    // The object, or nullptr when it was never set or has been destroyed.
    T* Get() const { return static_cast<T*>(Object::Resolve(id)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    ObjectId Id() const { return id; }
    void Reset() { id = {}; }

    bool operator==(const Handle& other) const { return id == other.id; }

private:
    ObjectId id;
};

}  // namespace engine
