// The game's speakers, on the browser's audio thread. The game mixes its sound
// on its own frame (engine/audio/AudioSystem) and posts each frame's samples
// here (engine/backends/web/WebAudioDevice.cpp): 48 kHz interleaved stereo.
// This only plays them out in order, so nothing of the sound runs on the page's
// main thread while the page draws.
//
// It counts what it played (frames, frames not silent, frames dropped, times it
// ran dry) and tells the page when asked ('report').
//
// The queue holds at most a quarter of a second: what comes beyond it is
// dropped (the game's clock ran ahead of the speakers'). After running dry it
// starts again behind a little silence, so the next frames have room.
'use strict';

const RATE = 48000;
const MAX_QUEUED = 12000;   // 250 ms
const PRIME = 1600;         // 33 ms

class VelmoraOutput extends AudioWorkletProcessor {
  constructor() {
    super();
    this.chunks = [];     // Float32Array, interleaved stereo
    this.offset = 0;      // frames of chunks[0] already played
    this.queued = 0;      // frames waiting
    this.dry = true;
    this.position = 0;    // fractional frame, when the output's rate is not 48 kHz
    this.step = RATE / sampleRate;
    this.stats = { played: 0, heard: 0, dropped: 0, underruns: 0 };
    this.port.onmessage = (event) => this.receive(event.data);
  }

  receive(data) {
    if (data === 'report') {
      this.port.postMessage({ ...this.stats, queued: this.queued });
      return;
    }
    if (data === 'clear') {
      this.chunks = [];
      this.offset = this.queued = 0;
      this.dry = true;
      return;
    }
    const frames = data.length >> 1;
    if (this.queued + frames + (this.dry ? PRIME : 0) > MAX_QUEUED) {
      this.stats.dropped += frames;
      return;
    }
    if (this.dry) {
      this.chunks.push(new Float32Array(PRIME * 2));
      this.queued += PRIME;
      this.dry = false;
    }
    this.chunks.push(data);
    this.queued += frames;
  }

  // The next frame of the queue into left[i], right[i]; false when it is dry.
  next(left, right, i) {
    while (this.chunks.length && this.offset >= this.chunks[0].length >> 1) {
      this.offset -= this.chunks[0].length >> 1;
      this.chunks.shift();
    }
    if (!this.chunks.length) return false;
    const chunk = this.chunks[0], at = this.offset * 2;
    left[i] = chunk[at];
    right[i] = chunk[at + 1];
    return true;
  }

  process(inputs, outputs) {
    const out = outputs[0];
    const left = out[0], right = out[1] || out[0];
    let heard = 0;
    for (let i = 0; i < left.length; ++i) {
      if (!this.next(left, right, i)) {
        left.fill(0, i);
        right.fill(0, i);
        if (!this.dry) ++this.stats.underruns;
        this.dry = true;
        break;
      }
      if (left[i] !== 0 || right[i] !== 0) ++heard;
      // Another output rate: frames of the queue are skipped or repeated (the
      // page asks for 48 kHz, which every browser we know gives).
      this.position += this.step;
      const whole = Math.floor(this.position);
      this.position -= whole;
      this.offset += whole;
      this.queued = Math.max(0, this.queued - whole);
    }
    this.stats.played += left.length;
    this.stats.heard += heard;
    return true;
  }
}

registerProcessor('velmora-output', VelmoraOutput);
