#pragma once
// The UI sounds. The value is also the index into the audio controller's clip list.
// A new sound takes a value here and its row in the content's table of UI clips,
// which a static assert holds to UI_CLIP_COUNT and to this order.
#include <cstdint>

namespace velmora {

enum class UIClipsEnum : int32_t {
    Click = 0,
    ParchmentFly = 1,
    ParchmentOpen = 2,
    ParchmentClose = 3,
    Upgrade = 4,
    StageEndDefeatSting = 5,
    StageEndVictorySting = 6,
    StageEndWhoosh1 = 7,
    StageEndWhoosh2 = 8,
    Click2 = 9,
    MagicMissileSelected = 10,
    FireballSelected = 11,
    MagicSpearSelected = 12,
    LightningStormSelected = 13,
    StageEndDefeatCrystal = 14,
    StageEndWingsWoosh = 15,
    WaveStart = 16,
    Coin = 17,
    Click3 = 18,
    WaveIn = 19,
    WaveOut = 20,
    WaveNumberShow = 21,
    WaveTextShow = 22,
    CombineBoom = 23,
    CombineWhoosh = 24,
    CombineFlyIn = 25,
    CombineFlyOut = 26,
    StageStart = 27,
    ManaDepleted = 28,
    SkinCardHit = 29,
};

constexpr int UI_CLIP_COUNT = 30;

}  // namespace velmora
