#pragma once
// The identifiers of the banner, interstitial and rewarded ad network, and the
// template of the same shape whose placeholders a publishing step replaces.
#include <string>

#include "ads/AdsConfig.h"

namespace velmora {

class AdMobConfig {
public:
    static inline std::string GameId = "ca-app-pub-0000000000000000~0000000000";
    static inline std::string BannerPlacementId = "ca-app-pub-0000000000000000/0000000001";
    static inline std::string VideoPlacementId = "ca-app-pub-0000000000000000/0000000002";
    static inline std::string RewardedVideoPlacementId = "ca-app-pub-0000000000000000/0000000003";
    static inline std::string IsTestMode = "false";

    static bool IsInTestMode() { return ParseTestMode(IsTestMode); }
};

class AdMobConfigTemplate {
public:
    static inline std::string GameId = "_ADMOB_GAME_ID_";
    static inline std::string BannerPlacementId = "_ADMOB_BANNER_PLACEMENT_ID_";
    static inline std::string VideoPlacementId = "_ADMOB_VIDEO_PLACEMENT_ID_";
    static inline std::string RewardedVideoPlacementId = "_ADMOB_REWARDED_VIDEO_PLACEMENT_ID_";
    static inline std::string IsTestMode = "_ADMOB_IS_TEST_MODE_";

    static bool IsInTestMode() { return ParseTestMode(IsTestMode); }
};

}  // namespace velmora
