#pragma once
// Stands in for a pooled object's own behaviour until that behaviour is built
// (the coin and mana ball scripts): it implements the pool's contract and
// nothing else, so the pool warm-up creates, switches off and hands out these
// objects exactly as it will the finished ones.
#include "core/IPoolable.h"
#include "engine/scene/Component.h"

namespace velmora {

class PooledWarmUpPlaceholder : public engine::Component, public IPoolable {
public:
    bool IsAvailableForPool = true;

    bool IsAvailable() const override { return IsAvailableForPool; }
    void Recycle() override { IsAvailableForPool = true; }
    void Deactivate() override;
    void Activate() override;
};

}  // namespace velmora
