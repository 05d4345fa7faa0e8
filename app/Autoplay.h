#pragma once
// The autoplay bot: plays stages of the running game the way a person would,
// by pressing the controls on the screen. Each frame it looks for the control
// the game is waiting for (the start button, the title card's ready button, the
// summary's claim button, a chest to open, the continue button) and taps the
// centre of it once it has been on screen, live and uncovered for a moment.
//
// During a stage it plays the spells as a player would, through the screen
// only: it taps the play field over the enemy nearest the crystal (or over the
// tower a conqueror holds) so that the missiles fly, presses the bolt fall's
// button when the storm is ready and enemies are near the crystal, and throws
// a fireball (button, then press, hold and release) onto a group of enemies
// when the fireball is ready and the mana bar holds a point. What it knows of a
// spell is what the HUD shows: its lock, its cooldown overlay, its highlight.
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
#include <glm/vec3.hpp>

#include "core/SkillEnum.h"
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
class UIHolder;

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

    // ---- spells during a stage ----

    enum class CastEnum { Idle, FireballChosen, FireballHeld };
    // One step of the spell play; runs every frame while the stage's outcome is awaited.
    void PlaySpells(GameController& flow, UIHolder& ui);
    // Ready as the HUD shows it: unlocked, cooldown overlay empty, and a mana point for the costly ones.
    bool SpellReady(UIHolder& ui, SkillEnum skill) const;
    engine::Button* SpellButton(UIHolder& ui, SkillEnum skill) const;
    // The pixel of a world point where a tap reaches the play field.
    std::optional<glm::vec2> PlayFieldPoint(GameController& flow, glm::vec3 world) const;
    // Where a missile tap goes: the taken tower, else the enemy nearest the crystal.
    std::optional<glm::vec2> MissileAim(GameController& flow) const;
    // The middle of the largest group of enemies worth a fireball, if any.
    std::optional<glm::vec3> FireballGroup(GameController& flow) const;
    // Enemies standing where the bolt fall rains.
    int EnemiesNearCrystal(GameController& flow) const;
    // Injected input that is play, not progress (the stuck guard ignores it).
    void Click(glm::vec2 point);
    void ReleaseHeldPointer();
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

    CastEnum casting = CastEnum::Idle;
    int castFrames = 0;        // frames in the current step of a cast
    int inputQuietFrames = 0;  // frames until the bot's last click has been taken in full
    int missileWaitFrames = 0;
    bool pointerHeld = false;
    glm::vec2 heldAt{0.f};

    engine::ObjectId candidate;  // the control being watched, and for how many frames
    int candidateFrames = 0;
    engine::ObjectId lastTapped;
    double lastTapTime = -1e9;
    double lastProgress = 0.0;
};

}  // namespace velmora
