#include "engine/backends/sdl/SdlAudioDevice.h"

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

SDL_AudioDeviceID OpenOutput() {
    SDL_AudioSpec want{};
    want.freq = AudioSystem::OUTPUT_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = AudioSystem::OUTPUT_CHANNELS;
    want.samples = 1024;
    want.callback = nullptr;  // queued
    // No allowed changes: SDL converts to whatever the hardware wants.
    return SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
}

bool Exists(const char* path) {
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

// Drivers that talk to a card straight away, and print their own complaints
// on standard error when there is none.
bool NeedsCard(std::string_view driver) {
    return driver == "alsa" || driver == "sndio" || driver == "dsp";
}

// Starts the audio subsystem on `driver` (null: as SDL_AUDIODRIVER or SDL
// chooses) and opens the output; 0, with the subsystem stopped again, when
// either fails.
SDL_AudioDeviceID OpenWith(const char* driver) {
    if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    int started = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (started != 0) return 0;
    // Someone else may hold the subsystem on another driver: switch it in place.
    const char* current = SDL_GetCurrentAudioDriver();
    bool ready = !driver || (current && std::string_view(current) == driver) || SDL_AudioInit(driver) == 0;
    SDL_AudioDeviceID id = ready ? OpenOutput() : 0;
    if (id == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return id;
}

}  // namespace

bool SdlAudioDevice::HasSoundCard() {
    std::ifstream cards("/proc/asound/cards");
    std::string first;
    if (cards && std::getline(cards, first) && first.find("no soundcards") == std::string::npos &&
        !first.empty())
        return true;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ignored))
        if (entry.path().filename().string().rfind("pcm", 0) == 0) return true;
    return Exists("/dev/dsp");
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
    SDL_AudioDeviceID id = 0;
    std::string reason;
    const char* chosen = SDL_getenv("SDL_AUDIODRIVER");
    if (chosen && *chosen) {
        // The user's choice, as SDL makes it.
        id = OpenWith(nullptr);
        if (id == 0) reason = SDL_GetError();
    } else {
        // SDL's drivers in its own order, sound servers and cards alike, but only
        // those with something to play on: without a card the card drivers would
        // fill standard error with their failures before SDL gave up on them.
        const bool card = HasSoundCard();
        for (int i = 0; i < SDL_GetNumAudioDrivers() && id == 0; ++i) {
            const std::string driver = SDL_GetAudioDriver(i);
            if (driver == "dummy" || driver == "disk" || (NeedsCard(driver) && !card)) continue;
            id = OpenWith(driver.c_str());
        }
        if (id == 0) reason = card ? SDL_GetError() : "no sound card or sound server";
    }
    if (id == 0) {
        // Real-time pacing with no sound.
        Log::Warning("Audio: the sound device did not open (" + reason + "); using SDL's dummy driver");
        id = OpenWith("dummy");
        if (id == 0) {
            Log::Warning(std::string("Audio: no sound device (") + SDL_GetError() +
                         "); the game goes on silent");
            return nullptr;
        }
    }
    const char* current = SDL_GetCurrentAudioDriver();
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(id, current ? current : "unknown"));
    Log::Info("Audio: playing through SDL's " + device->driver + " driver");
    SDL_PauseAudioDevice(id, 0);
    return device;
}

SdlAudioDevice::SdlAudioDevice(uint32_t deviceId, std::string driver)
    : deviceId(deviceId), driver(std::move(driver)), name("SDL " + this->driver) {}

SdlAudioDevice::~SdlAudioDevice() {
    SDL_CloseAudioDevice(deviceId);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudioDevice::QueuedFrames() const {
    return static_cast<int>(SDL_GetQueuedAudioSize(deviceId) /
                            (sizeof(float) * AudioSystem::OUTPUT_CHANNELS));
}

void SdlAudioDevice::Submit(const float* interleaved, int frames) {
    if (frames <= 0) return;
    int queued = QueuedFrames();
    if (queued + frames > MAX_QUEUED_FRAMES) return;
    constexpr size_t FRAME_BYTES = sizeof(float) * AudioSystem::OUTPUT_CHANNELS;
    if (queued == 0) {
        static const std::vector<float> silence(static_cast<size_t>(PRIME_FRAMES) *
                                                AudioSystem::OUTPUT_CHANNELS);
        SDL_QueueAudio(deviceId, silence.data(), static_cast<Uint32>(PRIME_FRAMES * FRAME_BYTES));
    }
    SDL_QueueAudio(deviceId, interleaved, static_cast<Uint32>(static_cast<size_t>(frames) * FRAME_BYTES));
}

}  // namespace engine
