/*
 * Keeps a tree of volume groups and turns their decibels into the linear gain a voice is
 * multiplied by. Parameters hold indices into the group list, so a name leads to one group's
 * level, which is set at once or moved by Update during a fade. Groups are added under an existing
 * parent and never removed, so indices stay valid and a parent comes before its children.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

float AudioMixer::DecibelsToGain(float decibels) {
    // -6 dB gives 10^(-6/20), about 0.5, and the 20 dB cap gives 10. The floor gives exactly 0,
    // not the 0.0001 of the formula.
    if (!(decibels > SILENT_DB)) return 0.f;  // also catches NaN
    return std::pow(10.f, std::min(decibels, MAX_DB) / 20.f);
}

float AudioMixer::GainToDecibels(float gain) {
    if (!(gain > 0.f)) return SILENT_DB;
    return std::clamp(20.f * std::log10(gain), SILENT_DB, MAX_DB);
}

AudioMixer::AudioMixer() {
    // Master must come first: GroupGain falls back to index 0, and AddGroup needs a parent it can
    // find.
    groups.push_back(Group{"Master", -1});
    AddGroup("Music", "Master");
    AddGroup("Sounds", "Master");
    AddGroup("InGame", "Sounds");
    ExposeParameter("Music", "Music");
    ExposeParameter("Sounds", "Sounds");
    ExposeParameter("InGame", "InGame");
}

bool AudioMixer::AddGroup(std::string name, std::string_view parent) {
    int p = GroupIndex(parent);
    if (p < 0 || GroupIndex(name) >= 0) return false;
    groups.push_back(Group{std::move(name), p});
    return true;
}

bool AudioMixer::ExposeParameter(std::string name, std::string_view group) {
    int g = GroupIndex(group);
    if (g < 0) return false;
    // Exposing a known name again points it at the new group instead of adding a second entry.
    for (auto& p : parameters)
        if (p.name == name) {
            p.group = g;
            return true;
        }
    parameters.push_back(Parameter{std::move(name), g});
    return true;
}

int AudioMixer::GroupIndex(std::string_view name) const {
    for (size_t i = 0; i < groups.size(); ++i)
        if (groups[i].name == name) return static_cast<int>(i);
    return -1;
}

const AudioMixer::Parameter* AudioMixer::FindParameter(std::string_view name) const {
    for (auto& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    const Parameter* p = FindParameter(parameter);
    if (!p) return false;
    Group& g = groups[static_cast<size_t>(p->group)];
    g.decibels = std::isnan(decibels) ? SILENT_DB : std::clamp(decibels, SILENT_DB, MAX_DB);
    // A fade left running would overwrite this level on the next Update.
    g.fading = false;
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
    const Parameter* p = FindParameter(parameter);
    if (!p) return false;
    decibels = groups[static_cast<size_t>(p->group)].decibels;
    return true;
}

bool AudioMixer::FadeFloat(std::string_view parameter, float decibels, float seconds) {
    const Parameter* p = FindParameter(parameter);
    if (!p) return false;
    if (!(seconds > 0.f)) return SetFloat(parameter, decibels);
    Group& g = groups[static_cast<size_t>(p->group)];
    g.fadeFrom = g.decibels;
    g.fadeTo = std::isnan(decibels) ? SILENT_DB : std::clamp(decibels, SILENT_DB, MAX_DB);
    g.fadeDuration = seconds;
    g.fadeElapsed = 0.f;
    g.fading = true;
    return true;
}

float AudioMixer::GroupGain(int index) const {
    if (index < 0 || index >= static_cast<int>(groups.size())) index = 0;
    float gain = 1.f;
    // InGame and Sounds at -6 dB under Master at 0 dB give about 0.5 * 0.5 * 1 = 0.25; one silent
    // ancestor makes the whole product 0.
    for (int i = index; i >= 0; i = groups[static_cast<size_t>(i)].parent)
        gain *= DecibelsToGain(groups[static_cast<size_t>(i)].decibels);
    return gain;
}

void AudioMixer::Update(float scaledDelta, float unscaledDelta) {
    float dt = updateMode == AudioMixerUpdateModeEnum::UnscaledTime ? unscaledDelta : scaledDelta;
    for (auto& g : groups) {
        if (!g.fading) continue;
        g.fadeElapsed += std::max(dt, 0.f);
        // A fade from 0 to -80 dB over 2 s stands at -20 dB after 0.5 s. FadeFloat lets only
        // positive durations through, so the divisor is not 0.
        float t = std::min(g.fadeElapsed / g.fadeDuration, 1.f);
        g.decibels = g.fadeFrom + (g.fadeTo - g.fadeFrom) * t;
        if (t >= 1.f) g.fading = false;
    }
}

}  // namespace engine
