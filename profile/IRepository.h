#pragma once
// Read access to fixed records by key.

namespace velmora {

template <class TKey, class TValue>
class IRepository {
public:
    virtual ~IRepository() = default;
    // The record stored under key.
    virtual const TValue& Get(TKey key) const = 0;
};

}  // namespace velmora
