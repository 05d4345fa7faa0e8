#pragma once
// Builds the audio part of the gameplay scene: the audio controller's object
// with its two players and every clip from the shared sound library, and the
// sources that world objects (projectiles, coins, chests, towers) carry.
#include <string_view>

#include "engine/audio/AudioSource.h"

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace velmora {

class AudioController;

class AudioSetup {
public:
    // "AudioController" under `parent` (a root when null): the controller, an
    // AudioListener that keeps the world's audio rendering each frame, and two
    // children, "MusicSource" (looping, group "Music", the menu theme playing
    // from the start) and "UISource" (group "Sounds"). Until the controller's
    // InitSound the music group stays silent. The scene still sets the
    // controller's UI and injects it.
    static AudioController* Build(engine::World& world, engine::Transform* parent = nullptr);

    // An AudioSource on `object` in the in-game group (silenced while paused)
    // holding the named world sound; loops for the looping sounds.
    static engine::AudioSource* AddWorldSource(engine::GameObject& object, std::string_view sound,
                                               bool playOnAwake = false);
};

}  // namespace velmora
