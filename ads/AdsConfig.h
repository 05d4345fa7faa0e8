#pragma once
// The identifiers the video ad controller hands its network, and the template
// of the same shape whose placeholders a publishing step replaces.
#include <string>

namespace velmora {

// "true"/"false" in any letter case; anything else counts as test mode.
bool ParseTestMode(const std::string& text);

class AdsConfig {
public:
    static inline std::string GameId = "1000001";
    static inline std::string BannerPlacementId = "banner";
    static inline std::string VideoPlacementId = "video";
    static inline std::string RewardedVideoPlacementId = "rewardedVideo";
    static inline std::string IsTestMode = "false";

    static bool IsInTestMode() { return ParseTestMode(IsTestMode); }
};

class AdsConfigTemplate {
public:
    static inline std::string GameId = "_GAME_ID_";
    static inline std::string BannerPlacementId = "_BANNER_PLACEMENT_ID_";
    static inline std::string VideoPlacementId = "_VIDEO_PLACEMENT_ID_";
    static inline std::string RewardedVideoPlacementId = "_REWARDED_VIDEO_PLACEMENT_ID_";
    static inline std::string IsTestMode = "_IS_TEST_MODE_";

    static bool IsInTestMode() { return ParseTestMode(IsTestMode); }
};

}  // namespace velmora
