#pragma once
// The scenes the game loads: the gameplay scene by name, the environments by
// build index (the value stored under "SelectedScene"). The content registers
// them under these names and indices; the flow loads them by the same.
namespace velmora {

struct GameScenes {
    static constexpr const char* GAMEPLAY_SCENE = "GameplayScene";
    static constexpr const char* DAY_SCENE = "DayEnvironment";
    static constexpr const char* NIGHT_SCENE = "NightEnvironment";
    static constexpr int GAMEPLAY_BUILD_INDEX = 0;
    static constexpr int DAY_BUILD_INDEX = 1;
    static constexpr int NIGHT_BUILD_INDEX = 2;
};

}  // namespace velmora
