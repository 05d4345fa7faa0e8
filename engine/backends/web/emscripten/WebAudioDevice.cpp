#include "engine/backends/web/emscripten/WebAudioDevice.h"

#include <emscripten.h>

#include "engine/audio/AudioSystem.h"
#include "engine/util/Log.h"

namespace engine {

namespace {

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
        context = new Context();
    }
    var output = context.createGain();
    output.connect(context.destination);
    var sound = {
        context: context, output: output, node: null, way: 'starting', stats: null,
        held: null, heldFrames: 0, nextTime: 0,
        suspend: function() {
            context.suspend();
            if (sound.node) sound.node.port.postMessage('clear');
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
        // The worklet's counts, when the page asks for them (sound.report()).
        node.port.onmessage = function(event) { sound.stats = event.data; };
        sound.report = function() { node.port.postMessage('report'); };
        node.connect(output);
        sound.node = node;
        sound.way = 'worklet';
        console.log("Audio: playing through the page's audio worklet at " + context.sampleRate + " Hz");
    }).catch(function(error) { useBuffers('the worklet did not load: ' + error.message); });
    return 1;
});

// The frames are gathered into blocks before they leave: posting a message
// costs the main thread far more than copying the samples, so the worklet gets
// one every ~33 ms (every second frame at 60 a second). Without a worklet the
// blocks are longer, ~85 ms, each starting where the last ends; after running
// dry the next starts a little ahead of the speakers, and one that would start
// more than a quarter of a second ahead is dropped.
EM_JS(void, PostPageSound, (const float* samples, int frames), {
    var sound = Module['velmoraSound'];
    if (!sound || sound.context.state != 'running' || sound.way == 'starting') return;
    var block = sound.node ? 1600 : 4096;
    if (!sound.held || sound.held.length != block * 2) {
        sound.held = new Float32Array(block * 2);
        sound.heldFrames = 0;
    }
    for (var from = samples >> 2, left = frames; left > 0;) {
        var taken = Math.min(left, block - sound.heldFrames);
        sound.held.set(HEAPF32.subarray(from, from + taken * 2), sound.heldFrames * 2);
        sound.heldFrames += taken;
        from += taken * 2;
        left -= taken;
        if (sound.heldFrames < block) return;
        sound.heldFrames = 0;
        var data = sound.held.slice();
        if (sound.node) {
            sound.node.port.postMessage(data, [data.buffer]);
            continue;
        }
        var context = sound.context;
        var now = context.currentTime;
        if (sound.nextTime < now + 0.01) sound.nextTime = now + 0.03;
        if (sound.nextTime > now + 0.25) continue;
        var buffer = context.createBuffer(2, block, 48000);
        var l = buffer.getChannelData(0), r = buffer.getChannelData(1);
        for (var i = 0; i < block; ++i) {
            l[i] = data[2 * i];
            r[i] = data[2 * i + 1];
        }
        var source = context.createBufferSource();
        source.buffer = buffer;
        source.connect(sound.output);
        source.start(sound.nextTime);
        sound.nextTime += buffer.duration;
    }
});

// Whether what is posted now is heard: the context runs and has its way out.
EM_JS(int, PageSoundPlays, (), {
    var sound = Module['velmoraSound'];
    return sound && sound.context.state == 'running' && sound.way != 'starting' ? 1 : 0;
});
// clang-format on

}  // namespace

std::unique_ptr<WebAudioDevice> WebAudioDevice::Open() {
    if (!StartPageSound()) {
        Log::Warning("Audio: this browser has no Web Audio; the game goes on silent");
        return nullptr;
    }
    return std::unique_ptr<WebAudioDevice>(new WebAudioDevice());
}

bool WebAudioDevice::WantsSamples() const {
    return PageSoundPlays() != 0;
}

void WebAudioDevice::Submit(const float* interleaved, int frames) {
    if (interleaved && frames > 0) PostPageSound(interleaved, frames);
}

}  // namespace engine
