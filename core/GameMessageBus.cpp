/*
 * Picks a message's stack by applying typeid to the object, not the pointer, which yields the
 * derived type.
 */
#include "core/GameMessageBus.h"

namespace velmora {

void GameMessageBus::Send(std::shared_ptr<IGameMessage> message) {
    if (!message) return;
    const IGameMessage& object = *message;
    messages[typeid(object)].push_back(std::move(message));
}

}  // namespace velmora
