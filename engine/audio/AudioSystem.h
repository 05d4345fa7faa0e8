#pragma once
// The audio of one world: clips, sources and the mixer.
namespace engine {

class AudioSystem {
public:
    virtual ~AudioSystem() = default;
};

}  // namespace engine
