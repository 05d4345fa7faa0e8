/*
 * Keeps one registered player in function-local state. PlayUISound goes through Player(), which
 * first discards a registration whose tracked owner no longer resolves.
 */
#include "core/AudioRouter.h"

#include "engine/scene/Object.h"

namespace velmora {
namespace {

struct Registration {
    IUISoundPlayer* player = nullptr;
    engine::ObjectId owner;
    bool tracked = false;
};

Registration& Current() {
    static Registration registration;
    return registration;
}

}  // namespace

void AudioRouter::Register(IUISoundPlayer* player, const engine::Object* owner) {
    auto& r = Current();
    r.player = player;
    r.tracked = player && owner;
    r.owner = r.tracked ? owner->Id() : engine::ObjectId{};
}

void AudioRouter::Unregister(const IUISoundPlayer* player) {
    // A late call from a player that has already been replaced leaves its successor registered.
    if (player && Current().player == player) Current() = {};
}

IUISoundPlayer* AudioRouter::Player() {
    auto& r = Current();
    // The player is a raw pointer and cannot show that its object is gone, so the owner's id is
    // resolved first.
    if (r.player && r.tracked && !engine::Object::Resolve(r.owner)) r = {};
    return r.player;
}

void AudioRouter::PlayUISound(UIClipsEnum uiClip, float delay, float volume) {
    if (IUISoundPlayer* player = Player()) player->PlayUISound(uiClip, volume, delay);
}

}  // namespace velmora
