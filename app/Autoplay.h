#pragma once
// The autoplay bot: plays stages of the running game the way a person would,
// by pressing the controls on the screen. Each frame it looks for the control
// the game is waiting for (the start button, the title card's ready button, the
// summary's claim button, a chest to open, the continue button) and taps the
// centre of it once it has been on screen, live and uncovered for a moment.
// It casts no spells.
//
// For every stage it writes one line,
//   stage <n>: <victory|defeat> kills=<k> gold=<g> mana=<m> seconds=<s>
// with the profile's stage number, the stage's tallies as the summary shows
// them and the game seconds from the ready press to the outcome.
//
// A game that stops moving (no tap, outcome or summary for StuckSeconds of the
// game's running time, which counts on even while the game is frozen) ends the
// run with an error instead of spinning for ever.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/scene/Object.h"

namespace engine {
class Backend;
class Button;
class GameObject;
class World;
}  // namespace engine

namespace velmora {

class GameApp;
class GameController;
class GameEventBus;
class PlayerService;

struct AutoplaySettings {
    int Stages = 1;
    // How long the game may go without progress before the bot gives up.
    double StuckSeconds = 20.0 * 60.0;
    // Frames a control must stay pressable before the bot taps it (a person's reaction).
    int ReactionFrames = 15;
    // Stop after this many frames even if stages remain (screenshots); negative: no limit.
    long MaxFrames = -1;
};

// One stage as the bot reports it.
struct AutoplayStageResult {
    int Stage = 0;
    bool Won = false;
    int Kills = 0;
    int Gold = 0;
    int Mana = 0;
    double Seconds = 0.0;
    // "stage 1: defeat kills=12 gold=40 mana=0 seconds=93.4"
    std::string Line() const;
};

class Autoplay {
public:
    // Frames run headless unless a backend (the window) is given.
    Autoplay(GameApp& app, AutoplaySettings settings, engine::Backend* backend = nullptr);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    // Plays the stages, writing a line per stage to `out`. 0 when every stage was
    // played; 1, with the reason on `err`, when the game got stuck or quit.
    int Run(std::ostream& out, std::ostream& err);

    int StagesPlayed() const { return stagesPlayed; }
    const std::optional<AutoplayStageResult>& LastResult() const { return lastResult; }

private:
    enum class WaitEnum { Menu, Ready, Outcome, Summary, Leaving };

    // Looks at the game and taps what it waits for. Writes the stage's line when its summary is up.
    void Step(std::ostream& out);
    // Taps `button` once it has been pressable for ReactionFrames; true when it tapped.
    bool TapWhenReady(engine::Button* button);
    bool TapChest();
    // The tap point of a control a person could press now: live, shown, uncovered.
    std::optional<glm::vec2> PressPoint(engine::Button* button);
    void Tap(glm::vec2 point);
    void Progress();
    void FollowScene();
    void OnOutcome(bool won);
    PlayerService* Profile() const;
    static const char* WaitName(WaitEnum wait);

    GameApp& app;
    engine::Backend* backend;
    engine::World& world;
    AutoplaySettings settings;

    engine::Handle<GameController> controller;
    GameEventBus* bus = nullptr;  // the bus of `controller`'s scene
    WaitEnum waiting = WaitEnum::Menu;
    int stagesPlayed = 0;
    int stageNumber = 0;
    double readyTime = 0.0;
    std::optional<bool> outcomeWon;
    double outcomeTime = 0.0;
    std::optional<AutoplayStageResult> lastResult;

    bool readyStampPending = false;
    bool reported = false;
    bool finished = false;

    engine::ObjectId candidate;  // the control being watched, and for how many frames
    int candidateFrames = 0;
    engine::ObjectId lastTapped;
    double lastTapTime = -1e9;
    double lastProgress = 0.0;
};

}  // namespace velmora
