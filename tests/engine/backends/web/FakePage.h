#pragma once
// A page for the web backend's tests: its clock moves when the test says, its
// animation frames come when the test calls them, and its two stores are maps
// that the test can read, fill and make refuse.
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/backends/web/Page.h"

namespace engine::testing {

class FakePage final : public Page {
public:
    double Now = 1000.0;   // performance.now(), ms
    double Date = 1.7e12;  // Date.now(), ms
    bool IsHidden = false;
    std::vector<bool> SoundSuspended;            // every call, in order
    std::map<std::string, std::string> Address;  // the query: name -> value
    std::vector<std::string> Told;
    std::map<std::string, SavedCopy> Local, Durable;
    bool LocalRefuses = false;     // localStorage full or turned off
    bool LocalUnreadable = false;  // localStorage throws on every touch
    bool DurableRefuses = false;   // no IndexedDB copy
    int FramesStopped = 0;
    WebBackend* Listener = nullptr;

    // `count` animation frames, `intervalMs` apart (the display's pace).
    void AnimationFrames(int count, double intervalMs) {
        for (int i = 0; i < count; ++i) {
            Now += intervalMs;
            // A copy: the frame may stop the frames (and drop `frame`) while it runs.
            std::function<void()> running = frame;
            if (running) running();
        }
    }
    bool FramesRunning() const { return static_cast<bool>(frame); }

    double NowMs() override { return Now; }
    double DateMs() override { return Date; }
    bool Hidden() override { return IsHidden; }
    void SetSoundSuspended(bool suspended) override { SoundSuspended.push_back(suspended); }
    void StartFrames(std::function<void()> next) override { frame = std::move(next); }
    void StopFrames() override {
        frame = nullptr;
        ++FramesStopped;
    }
    void Listen(WebBackend& backend, World&) override { Listener = &backend; }
    void StopListening() override { Listener = nullptr; }
    std::optional<std::string> Query(const std::string& name) override {
        auto it = Address.find(name);
        if (it == Address.end()) return std::nullopt;
        return it->second;
    }
    void Tell(const std::string& moment) override { Told.push_back(moment); }
    std::optional<SavedCopy> ReadLocal(const std::string& key) override {
        auto it = Local.find(key);
        if (LocalUnreadable || it == Local.end()) return std::nullopt;
        return it->second;
    }
    bool WriteLocal(const std::string& key, const SavedCopy& copy) override {
        if (LocalRefuses || LocalUnreadable) return false;
        Local[key] = copy;
        return true;
    }
    std::optional<SavedCopy> ReadDurable(const std::string& key) override {
        auto it = Durable.find(key);
        if (it == Durable.end()) return std::nullopt;
        return it->second;
    }
    bool WriteDurable(const std::string& key, const SavedCopy& copy) override {
        if (DurableRefuses) return false;
        Durable[key] = copy;
        return true;
    }
    double NextSaveStamp() override {
        lastStamp = std::max(Date, lastStamp + 1);
        return lastStamp;
    }

private:
    std::function<void()> frame;
    double lastStamp = 0.0;
};

}  // namespace engine::testing
