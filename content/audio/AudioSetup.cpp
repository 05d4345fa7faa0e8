/*
 * Puts sound sources on game objects and fills them with clips from the shared library. Build
 * makes the controller with its two players and mutes the music in the world's mixer;
 * AddWorldSource equips single objects. Output groups are set by name here, so they must match the
 * mixer's.
 */
#include "content/audio/AudioSetup.h"

#include "content/audio/SoundLibrary.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "flow/AudioController.h"

namespace velmora {

AudioController* AudioSetup::Build(engine::World& world, engine::Transform* parent) {
    SoundLibrary& library = SoundLibrary::Shared();
    engine::GameObject* root = world.CreateGameObject("AudioController", parent);
    root->AddComponent<engine::AudioListener>();
    auto* controller = root->AddComponent<AudioController>();

    auto* music =
        world.CreateGameObject("MusicSource", &root->GetTransform())->AddComponent<engine::AudioSource>();
    music->OutputGroup = "Music";
    music->Loop = true;
    auto* ui = world.CreateGameObject("UISource", &root->GetTransform())->AddComponent<engine::AudioSource>();
    ui->OutputGroup = "Sounds";

    // The controller gets plain pointers to sources that belong to its child objects, so those
    // children have to live as long as it uses them.
    controller->MusicSource = music;
    controller->UISource = ui;
    controller->MenuMusic = library.MenuMusic();
    controller->InGameMusic = library.InGameMusic();
    controller->UIClips = library.UIClips();
    // The menu theme plays from the moment the scene wakes, silent until the
    // boot's InitSound sets the music level from the stored switch.
    music->Clip = controller->MenuMusic;
    music->PlayOnAwake = true;
    world.GetAudio().GetMixer().SetFloat(AudioController::MUSIC_PARAMETER, AudioController::SILENT);
    return controller;
}

engine::AudioSource* AudioSetup::AddWorldSource(engine::GameObject& object, std::string_view sound,
                                                bool playOnAwake) {
    // Adds a new component per call, so calling twice gives the object two sources.
    auto* source = object.AddComponent<engine::AudioSource>();
    source->OutputGroup = "InGame";
    source->Clip = SoundLibrary::Shared().WorldSound(sound);
    // Looping follows from the sound's name; callers choose just whether it starts on waking.
    source->Loop = SoundLibrary::IsLooping(sound);
    source->PlayOnAwake = playOnAwake;
    return source;
}

}  // namespace velmora
