#pragma once
// What the object pool asks of the objects it holds. Implementors are
// components; each keeps an `IsAvailableForPool` flag that IsAvailable returns.

namespace velmora {

class IPoolable {
public:
    virtual ~IPoolable() = default;

    // True while the object is free to be handed out.
    virtual bool IsAvailable() const = 0;
    // Resets the per-use state and marks the object free.
    virtual void Recycle() = 0;
    // Takes the object out of play (stops it, switches its scene object off) and recycles it.
    virtual void Deactivate() = 0;
    // Switches the scene object on and marks it in use.
    virtual void Activate() = 0;
};

}  // namespace velmora
