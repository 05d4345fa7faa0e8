#pragma once
// The browser's page behind the web backend's Page: each call is one call of
// Emscripten's or a few lines of the page's JavaScript, with no rules of its
// own (those are in WebBackend and LocalStorageSlot, which the tests run
// natively). The page runs one game: one EmscriptenPage lives as long as it.
#include "engine/backends/web/Page.h"

namespace engine {

class EmscriptenPage final : public Page {
public:
    EmscriptenPage() = default;
    ~EmscriptenPage() override;
    EmscriptenPage(const EmscriptenPage&) = delete;
    EmscriptenPage& operator=(const EmscriptenPage&) = delete;

    double NowMs() override;
    double DateMs() override;
    bool Hidden() override;
    void SetSoundSuspended(bool suspended) override;
    void StartFrames(std::function<void()> frame) override;
    void StopFrames() override;
    void Listen(WebBackend& backend, World& world) override;
    void StopListening() override;
    std::optional<std::string> Query(const std::string& name) override;
    void Tell(const std::string& moment) override;
    std::optional<SavedCopy> ReadLocal(const std::string& key) override;
    bool WriteLocal(const std::string& key, const SavedCopy& copy) override;
    std::optional<SavedCopy> ReadDurable(const std::string& key) override;
    bool WriteDurable(const std::string& key, const SavedCopy& copy) override;
    double NextSaveStamp() override;

private:
    std::function<void()> frame;
};

}  // namespace engine
