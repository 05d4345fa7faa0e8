#include "engine/backends/sdl/SdlAudioDevice.h"

#include <SDL.h>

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

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
    SDL_AudioDeviceID id = 0;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        // The chosen driver does not even start: start the dummy one instead.
        Log::Warning(std::string("Audio: the sound device did not open (") + SDL_GetError() +
                     "); using SDL's dummy driver");
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        int started = SDL_InitSubSystem(SDL_INIT_AUDIO);
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (started != 0) {
            Log::Warning(std::string("Audio: no sound device (") + SDL_GetError() +
                         "); the game goes on silent");
            return nullptr;
        }
        id = OpenOutput();
    } else {
        id = OpenOutput();
        if (id == 0) {
            Log::Warning(std::string("Audio: the sound device did not open (") + SDL_GetError() +
                         "); using SDL's dummy driver");
            // Switches drivers in place, whoever else holds the audio subsystem.
            if (SDL_AudioInit("dummy") == 0) id = OpenOutput();
        }
    }
    if (id == 0) {
        Log::Warning(std::string("Audio: no sound device (") + SDL_GetError() + "); the game goes on silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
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
