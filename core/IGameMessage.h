#pragma once
// Marks a message that travels on the GameMessageBus. Polymorphic, because the
// bus files a message under its run-time type.

namespace velmora {

class IGameMessage {
public:
    virtual ~IGameMessage() = default;
};

}  // namespace velmora
