#pragma once
// The speakers in a browser page. The game mixes on its own frame as anywhere
// else (AudioSystem); the samples, gathered into blocks of ~33 ms, are posted
// to an AudioWorklet (web/page/sound-worklet.js), which plays them out on the
// browser's audio thread. Nothing is resampled or copied out on the page's
// main thread between frames (SDL's Web Audio output does that in a
// ScriptProcessorNode callback on that thread, which browsers also call
// deprecated).
//
// Where the page has no AudioWorklet (an address that is not a secure context,
// an old browser), the samples are gathered into blocks of about 85 ms and
// scheduled back to back as audio buffers instead.
//
// The page's sound lives in Module.velmoraSound: its AudioContext (48 kHz),
// the output node every path plays into, suspend() and resume() (the page
// resumes at the first touch, browsers keep sound off until one), and
// report(), which has the worklet put its counts in `stats` (frames played,
// frames heard, frames dropped, times it ran dry).
// While the context is not running (before that touch, a hidden tab) the
// frames are not posted, nor mixed (WantsSamples): the voices only move on,
// and nothing stale waits for the speakers.
#include <memory>
#include <string_view>

#include "engine/audio/AudioDevice.h"

namespace engine {

class WebAudioDevice final : public AudioDevice {
public:
    // Starts the page's output; null, with a warning, when the browser has no Web Audio.
    static std::unique_ptr<WebAudioDevice> Open();

    std::string_view Name() const override { return "web audio"; }
    void Submit(const float* interleaved, int frames) override;
    bool WantsSamples() const override;

private:
    WebAudioDevice() = default;
};

}  // namespace engine
