/*
 * Builds a whole WAV file in memory, a 44-byte header followed by the samples, and writes it in
 * one go. Sizes in the header are computed from the clip before any sample is converted, so they
 * must match what the loop appends.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

#include "engine/util/Log.h"

namespace engine {
namespace {

// WAV numbers are little-endian, so the low byte goes first whatever the machine's own order.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xffff);
    Put16(b, v >> 16);
}
void PutTag(std::vector<uint8_t>& b, const char* tag) {
    b.insert(b.end(), tag, tag + 4);
}

}  // namespace

bool WriteWav(const AudioClip& clip, const std::string& path) {
    const auto channels = static_cast<uint32_t>(clip.Channels());
    const auto rate = static_cast<uint32_t>(clip.SampleRate());
    const auto dataBytes = static_cast<uint32_t>(clip.Samples().size() * 2);
    std::vector<uint8_t> bytes;
    bytes.reserve(44 + dataBytes);
    PutTag(bytes, "RIFF");
    // This size leaves out the tag and the size field themselves. One second of 48 kHz stereo has
    // 192000 data bytes, so it is 192036.
    Put32(bytes, 36 + dataBytes);
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    Put32(bytes, 16);
    Put16(bytes, 1);  // PCM
    Put16(bytes, channels);
    Put32(bytes, rate);
    Put32(bytes, rate * channels * 2);
    Put16(bytes, channels * 2);
    Put16(bytes, 16);
    PutTag(bytes, "data");
    Put32(bytes, dataBytes);
    for (float s : clip.Samples()) {
        float c = std::isnan(s) ? 0.f : std::clamp(s, -1.f, 1.f);
        // Scaling by 32767 keeps +1 within 16 bits; -1 becomes -32767.
        auto v = static_cast<int16_t>(std::lround(c * 32767.f));
        Put16(bytes, static_cast<uint16_t>(v));
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file)
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open also ends here, since the stream stays in its failed state.
    if (!file) {
        Log::Error("Could not write the sound file " + path);
        return false;
    }
    return true;
}

}  // namespace engine
