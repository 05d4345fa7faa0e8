#pragma once
// What the game asks of a video ad network: a consent record, listeners for its
// notifications, start-up with the game's id, per-placement readiness and showing.
// Notifications arrive on the main loop.
#include <string>

namespace velmora {

// As the video ad network defines them.
enum class ShowResultEnum { Failed = 0, Skipped = 1, Finished = 2 };

class IVideoAdListener {
public:
    virtual ~IVideoAdListener() = default;
    virtual void OnVideoAdReady(const std::string& placementId) = 0;
    virtual void OnVideoAdError(const std::string& message) = 0;
    virtual void OnVideoAdStarted(const std::string& placementId) = 0;
    virtual void OnVideoAdFinished(const std::string& placementId, ShowResultEnum result) = 0;
};

class IVideoAdNetwork {
public:
    virtual ~IVideoAdNetwork() = default;
    // A named settings record, e.g. ("gdpr", "consent", "true").
    virtual void SetMetaData(const std::string& name, const std::string& key, const std::string& value) = 0;
    virtual void AddListener(IVideoAdListener* listener) = 0;
    virtual void RemoveListener(IVideoAdListener* listener) = 0;
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool IsReady(const std::string& placementId) const = 0;
    // The result arrives later through OnVideoAdFinished.
    virtual void Show(const std::string& placementId) = 0;
};

}  // namespace velmora
