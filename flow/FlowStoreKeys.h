#pragma once
// The store keys the game flow writes and its boot reads (the profile's own are
// in profile/ProfileKeys.h, the sound switches' on AudioController).
namespace velmora::flow_keys {

inline constexpr const char* SELECTED_SCENE = "SelectedScene";  // the environment's build index
inline constexpr const char* GAME_SHARED = "GameShared";        // how often the game was shared
inline constexpr const char* ADS_CONSENT = "AdsConsent";        // "true" or "false"

}  // namespace velmora::flow_keys
