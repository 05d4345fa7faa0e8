#pragma once
// The message bus: messages wait on a last-in-first-out stack per run-time type
// until someone reads them. The game defines no message yet; the bus is part of
// the core services all the same.
#include <concepts>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/IGameMessage.h"

namespace velmora {

class GameMessageBus {
public:
    // Pushes the message onto the stack of its run-time type. A null message is ignored.
    void Send(std::shared_ptr<IGameMessage> message);
    template <std::derived_from<IGameMessage> M>
    void Send(M message) {
        Send(std::make_shared<M>(std::move(message)));
    }

    // True while at least one message of type T waits.
    template <std::derived_from<IGameMessage> T>
    bool Has() const {
        auto it = messages.find(typeid(T));
        return it != messages.end() && !it->second.empty();
    }

    // Takes the newest message of type T off its stack; null when there is none.
    template <std::derived_from<IGameMessage> T>
    std::shared_ptr<T> Read() {
        auto it = messages.find(typeid(T));
        if (it == messages.end() || it->second.empty()) return nullptr;
        auto message = std::move(it->second.back());
        it->second.pop_back();
        // Filed under typeid(T) only when its run-time type is exactly T.
        return std::static_pointer_cast<T>(std::move(message));
    }

private:
    std::unordered_map<std::type_index, std::vector<std::shared_ptr<IGameMessage>>> messages;
};

}  // namespace velmora
