/*
 * Each clip slot is filled on first request with an AudioClip that carries a recipe, and the
 * recipe runs only when the clip is loaded. PrepareAll first gathers the clips on the calling
 * thread and then loads them on several threads; the WAV export walks the same gathered list from
 * the shared library. The slots are filled without a lock, so requests for clips belong on one
 * thread.
 */
#include "content/audio/SoundLibrary.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <system_error>
#include <thread>

#include "content/audio/Dsp.h"
#include "content/audio/MusicComposer.h"
#include "content/audio/SoundEffects.h"
#include "engine/audio/WavFile.h"
#include "engine/util/Log.h"

namespace velmora {

// The static is constructed on the first call, and C++ makes that construction thread-safe; the
// calls made on the library afterwards have no such protection.
SoundLibrary& SoundLibrary::Shared() {
    static SoundLibrary library;
    return library;
}

namespace {

// A clip that synthesises itself the first time it is played or measured.
engine::AudioClipPtr Synthesised(std::string name, bool stereo, std::function<SoundBuffer()> make) {
    return std::make_shared<engine::AudioClip>(std::move(name), stereo ? 2 : 1,
                                               [make = std::move(make), stereo] {
                                                   // Constructed before the recipe runs and alive until
                                                   // the samples are interleaved, on whichever thread
                                                   // runs the loader.
                                                   dsp::DenormalGuard guard;
                                                   return make().Interleaved(stereo);
                                               });
}

}  // namespace

engine::AudioClipPtr SoundLibrary::UIClip(UIClipsEnum clip) {
    // A negative value would wrap to a huge size_t, so the one comparison below rejects both ends
    // of the range.
    auto i = static_cast<size_t>(clip);
    if (i >= uiClips.size()) return nullptr;
    if (!uiClips[i])
        uiClips[i] = Synthesised(std::string(SoundEffects::UIName(clip)), SoundEffects::UIStereo(clip),
                                 [clip] { return SoundEffects::MakeUI(clip); });
    return uiClips[i];
}

std::vector<engine::AudioClipPtr> SoundLibrary::UIClips() {
    std::vector<engine::AudioClipPtr> clips;
    for (int i = 0; i < UI_CLIP_COUNT; ++i)
        clips.push_back(UIClip(static_cast<UIClipsEnum>(i)));
    return clips;
}

engine::AudioClipPtr SoundLibrary::WorldSound(std::string_view name) {
    const auto& infos = SoundEffects::WorldSounds();
    // Slots run parallel to the table of infos, so index i means the same sound in both.
    if (worldClips.size() != infos.size()) worldClips.resize(infos.size());
    for (size_t i = 0; i < infos.size(); ++i) {
        if (infos[i].Name != name) continue;
        // The recipe captures the table's name, not the caller's view, which may be gone by the
        // time the clip loads.
        if (!worldClips[i])
            worldClips[i] = Synthesised(std::string(name), infos[i].Stereo,
                                        [name = infos[i].Name] { return SoundEffects::MakeWorld(name); });
        return worldClips[i];
    }
    engine::Log::Warning("No world sound named " + std::string(name));
    return nullptr;
}

std::vector<std::string_view> SoundLibrary::WorldSoundNames() {
    std::vector<std::string_view> names;
    for (auto& info : SoundEffects::WorldSounds())
        names.push_back(info.Name);
    return names;
}

bool SoundLibrary::IsLooping(std::string_view name) {
    for (auto& info : SoundEffects::WorldSounds())
        if (info.Name == name) return info.Loop;
    return false;
}

engine::AudioClipPtr SoundLibrary::MenuMusic() {
    if (!menuMusic) menuMusic = Synthesised("MenuMusic", true, &MusicComposer::MenuTheme);
    return menuMusic;
}

engine::AudioClipPtr SoundLibrary::InGameMusic() {
    if (!inGameMusic) inGameMusic = Synthesised("InGameMusic", true, &MusicComposer::InGameTheme);
    return inGameMusic;
}

std::vector<engine::AudioClipPtr> SoundLibrary::AllClips() {
    std::vector<engine::AudioClipPtr> clips = UIClips();
    for (std::string_view name : WorldSoundNames())
        clips.push_back(WorldSound(name));
    clips.push_back(MenuMusic());
    clips.push_back(InGameMusic());
    return clips;
}

double SoundLibrary::PrepareAll() {
    auto start = std::chrono::steady_clock::now();
    // Each clip is made from its own recipe and seeds, touching nothing shared,
    // so the clips are made side by side: the same samples in a fraction of the time.
    const std::vector<engine::AudioClipPtr> clips = AllClips();
    // Each next++ hands an index to exactly one thread, so no clip is loaded twice, and a thread
    // that drew a short clip simply takes the next one.
    std::atomic<size_t> next{0};
    auto work = [&clips, &next] {
        for (size_t i = next++; i < clips.size(); i = next++)
            clips[i]->Load();
    };
    // hardware_concurrency may return 0, which counts as 1 here. The calling thread works too,
    // hence the minus one: 16 cores give 7 helpers, one core gives none.
    unsigned helpers = std::min(std::max(std::thread::hardware_concurrency(), 1u), MAX_PREPARE_THREADS) - 1;
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < helpers; ++i)
        threads.emplace_back(work);
    work();
    // The workers hold references to clips and next, so they must all finish before those locals
    // go away.
    for (std::thread& thread : threads)
        thread.join();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool ExportSoundsToWav(const std::string& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        engine::Log::Error("Could not create the sound folder " + dir + ": " + error.message());
        return false;
    }
    bool ok = true;
    // WriteWav stands before "&& ok" so that one failure does not stop the remaining clips from
    // being written.
    for (const auto& clip : SoundLibrary::Shared().AllClips())
        ok = engine::WriteWav(*clip, (std::filesystem::path(dir) / (clip->Name() + ".wav")).string()) && ok;
    return ok;
}

}  // namespace velmora
