/*
 * Plays interleaved stereo float samples through the browser's Web Audio. Open has StartPageSound
 * build the audio context and leave its state in Module['velmoraSound'], which PostPageSound looks
 * up at each Submit. Samples then go to an audio worklet node or, without one, into scheduled
 * buffers. The worklet loads asynchronously, so blocks submitted before that choice is made, or
 * while the context is not running, are dropped.
 */
#include "engine/backends/web/WebAudioDevice.h"

#include <emscripten.h>

#include "engine/audio/AudioSystem.h"
#include "engine/util/Log.h"

namespace engine {

namespace {

// The scripts below write 48000 and two channels as literals, so a change to the AudioSystem
// constants has to stop the build here.
static_assert(AudioSystem::OUTPUT_RATE == 48000 && AudioSystem::OUTPUT_CHANNELS == 2,
              "the page's output takes 48 kHz stereo");

// The blocks are JavaScript: clang-format would take === apart.
// clang-format off
EM_JS(int, StartPageSound, (), {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    var context;
    try {
        context = new Context({ sampleRate: 48000, latencyHint: 'interactive' });
    } catch (error) {
        // A browser may throw on the requested rate. This context runs at the device's own, and
        // the scheduled buffers, still marked 48000, are resampled by the browser.
        context = new Context();
    }
    var output = context.createGain();
    output.connect(context.destination);
    var sound = {
        context: context, output: output, node: null, way: 'starting', stats: null,
        held: [], heldFrames: 0, nextTime: 0,
        suspend: function() {
            context.suspend();
            // Samples held from before the pause must not be joined to those that come after it.
            if (sound.node) sound.node.port.postMessage('clear');
            sound.held = [];
            sound.heldFrames = 0;
        },
        resume: function() { context.resume(); },
    };
    Module['velmoraSound'] = sound;
    var useBuffers = function(why) {
        sound.way = 'buffers';
        console.log('Audio: playing through scheduled buffers (' + why + ')');
    };
    if (!context.audioWorklet || typeof AudioWorkletNode != 'function') {
        useBuffers('no audio worklet here');
        return 1;
    }
    context.audioWorklet.addModule('sound-worklet.js').then(function() {
        var node = new AudioWorkletNode(context, 'velmora-output',
                                        { numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2] });
        node.port.onmessage = function(event) { sound.stats = event.data; };
        node.connect(output);
        // From here PostPageSound takes the worklet path, since it tests the node before it fills
        // any buffer.
        sound.node = node;
        sound.way = 'worklet';
        console.log("Audio: playing through the page's audio worklet at " + context.sampleRate + " Hz");
    }).catch(function(error) { useBuffers('the worklet did not load: ' + error.message); });
    return 1;
});

// Without a worklet: blocks of BLOCK frames, each starting where the last ends;
// after running dry the next starts a little ahead of the speakers, and one
// that would start more than a quarter of a second ahead is dropped.
EM_JS(void, PostPageSound, (const float* samples, int frames), {
    var sound = Module['velmoraSound'];
    if (!sound || sound.context.state != 'running' || sound.way == 'starting') return;
    var data = HEAPF32.slice(samples >> 2, (samples >> 2) + frames * 2);
    if (sound.node) {
        // Transferring the buffer avoids a second copy. It is allowed because slice already copied
        // the samples out of the WebAssembly heap.
        sound.node.port.postMessage(data, [data.buffer]);
        return;
    }
    var BLOCK = 4096;
    sound.held.push(data);
    sound.heldFrames += frames;
    if (sound.heldFrames < BLOCK) return;
    var context = sound.context;
    var buffer = context.createBuffer(2, sound.heldFrames, 48000);
    var left = buffer.getChannelData(0), right = buffer.getChannelData(1);
    var at = 0;
    for (var c = 0; c < sound.held.length; ++c) {
        var chunk = sound.held[c];
        for (var i = 0; i < chunk.length; i += 2, ++at) {
            // The index runs on across chunks: with chunks of 1024 frames, the second one's first
            // pair lands at frame 1024.
            left[at] = chunk[i];
            right[at] = chunk[i + 1];
        }
    }
    sound.held = [];
    sound.heldFrames = 0;
    var now = context.currentTime;
    if (sound.nextTime < now + 0.01) sound.nextTime = now + 0.03;
    if (sound.nextTime > now + 0.25) return;
    var source = context.createBufferSource();
    source.buffer = buffer;
    source.connect(sound.output);
    source.start(sound.nextTime);
    sound.nextTime += buffer.duration;
});
// clang-format on

}  // namespace

std::unique_ptr<WebAudioDevice> WebAudioDevice::Open() {
    // Success means only that a context exists; the worklet may still be loading.
    if (!StartPageSound()) {
        Log::Warning("Audio: this browser has no Web Audio; the game goes on silent");
        return nullptr;
    }
    return std::unique_ptr<WebAudioDevice>(new WebAudioDevice());
}

void WebAudioDevice::Submit(const float* interleaved, int frames) {
    // A null pointer or a count of zero or less is ignored.
    if (interleaved && frames > 0) PostPageSound(interleaved, frames);
}

}  // namespace engine
