#pragma once
// The mixer: a tree of groups, each with a volume in decibels, and exposed
// parameters that name a group's volume. -80 dB and below is silence.
//
// The default tree is the one the game routes into:
//   Master ─┬─ Music            exposed as "Music"
//           └─ Sounds ── InGame  exposed as "Sounds" and "InGame"
// A source's gain is the product of its group's gain and every ancestor's.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Which clock the mixer's own timed changes (FadeFloat) follow.
enum class AudioMixerUpdateModeEnum { Normal, UnscaledTime };

class AudioMixer {
public:
    static constexpr float SILENT_DB = -80.f;
    static constexpr float MAX_DB = 20.f;

    // 0 dB = 1; -80 dB or less = 0.
    static float DecibelsToGain(float decibels);
    // The inverse; 0 (or less) gives -80.
    static float GainToDecibels(float gain);

    AudioMixer();

    // Adds a group under `parent` (which must exist); false when the name is taken.
    bool AddGroup(std::string name, std::string_view parent = "Master");
    bool HasGroup(std::string_view name) const { return GroupIndex(name) >= 0; }
    // Exposes a group's volume under a parameter name; false for an unknown group.
    bool ExposeParameter(std::string name, std::string_view group);

    // Sets an exposed parameter (clamped to [-80, 20] dB) and stops its fade.
    // False when no such parameter exists.
    bool SetFloat(std::string_view parameter, float decibels);
    // Reads an exposed parameter into `decibels`; false when it does not exist.
    bool GetFloat(std::string_view parameter, float& decibels) const;
    // Moves a parameter linearly in decibels to `decibels` over `seconds` of the
    // clock chosen by the update mode.
    bool FadeFloat(std::string_view parameter, float decibels, float seconds);

    AudioMixerUpdateModeEnum UpdateMode() const { return updateMode; }
    void SetUpdateMode(AudioMixerUpdateModeEnum mode) { updateMode = mode; }

    // Index of a group, or -1.
    int GroupIndex(std::string_view name) const;
    // Linear gain of a group including its ancestors; an unknown index is Master.
    float GroupGain(int index) const;
    float GroupGain(std::string_view name) const { return GroupGain(GroupIndex(name)); }

    // Advances fades (called by the audio system once per frame).
    void Update(float scaledDelta, float unscaledDelta);

private:
    struct Group {
        std::string name;
        int parent;  // -1 for Master
        float decibels = 0.f;
        // Fade in progress (remaining > 0).
        float fadeFrom = 0.f, fadeTo = 0.f, fadeDuration = 0.f, fadeElapsed = 0.f;
        bool fading = false;
    };
    struct Parameter {
        std::string name;
        int group;
    };
    const Parameter* FindParameter(std::string_view name) const;

    std::vector<Group> groups;
    std::vector<Parameter> parameters;
    AudioMixerUpdateModeEnum updateMode = AudioMixerUpdateModeEnum::Normal;
};

}  // namespace engine
