#pragma once
// The autoplay bot: plays the whole loop of the running game the way a person
// would, by pressing the controls on the screen. Each frame it looks for the
// control the game is waiting for and taps the centre of it once it has been on
// screen, live and uncovered for a moment (a person's reaction). It never
// changes the profile itself: every purchase, claim and choice goes through a
// button of the menus. (Autoplay.cpp: the loop and the taps; AutoplaySpells.cpp:
// the spells during a stage; AutoplayMenus.cpp: the menus and the summary.)
//
// During a stage it plays every spell it owns, through the screen only:
//   - missiles: a tap every quarter second over the threat it picks: the tower a
//     conqueror holds, else an archer or mage that stands back to shoot, else the
//     enemy nearest the crystal;
//   - the fireball: its button, then press, hold (the aim follows the group) and
//     release over the group that the blast will catch most of where the group
//     will stand when the fireball lands (it follows each enemy's walk from frame
//     to frame, as a person sees it);
//   - the ice spear: its button, then press, hold and release along the lane from
//     the camera that holds the most enemies as the spearhead runs by;
//   - the bolt fall: its button, when the storm is ready and enemies crowd the
//     crystal (or are about to), or once it has waited a while, any enemy there.
// The fireball and the spear share the mana: a point goes to the one that deals
// more with the target it has now, on three enemies at least (two when the bar
// is about full and the next mana ball would be lost). What the bot knows of a
// spell is what the HUD shows: its lock, its cooldown overlay, its highlight, the
// mana bar. Every aimed cast and bolt fall is a log line ("autoplay: spear on 4
// enemies").
//
// It presses with the mouse, or with `--input touch` by touch: one finger taps,
// holds and drags as the mouse would, the summary's chests included.
//
// After a stage: on a won stage's summary it waits for the whole screen, presses
// the video button that doubles the stage's gold when it is offered (accepting
// the ad-targeting question if it is asked) and watches the video to the end;
// then it claims, opens a chest when there is one, and continues.
//
// In the main menu, before each stage: when a skin set is complete it opens
// Skins, claims the set and selects the new skin; then it opens Upgrades,
// combines any spell or crystal card with 100 fragments, and buys by the
// purchase policy of app/PurchasePolicy.h: the affordable next level (a spell's
// unlock or level, or a max-health level) that most raises the bot's damage per
// second (each spell weighed by what it has dealt in play so far) or the
// crystal's survivable hits per gold, keeping the gold for a
// better purchase when the affordable ones score less than half of it. It
// switches the menu's pages with the arrows to reach a card, and closes the
// menus before it starts. Each choice is one line of the engine's log, starting
// "autoplay: ".
//
// For every stage it writes one line,
//   stage <n>: <victory|defeat> kills=<k> gold=<g> mana=<m> seconds=<s> bought=<list>
// with the profile's stage number, the stage's tallies as the summary shows them
// (gold after a doubling), the game seconds from the ready press to the outcome,
// and what it bought before the stage ("missile:3,health:2", "-" for nothing).
// It also keeps a StageRecord of each for the balance report.
//
// A game that stops moving (no tap, outcome or summary for StuckSeconds of the
// game's running time, which counts on even while the game is frozen) ends the
// run with an error instead of spinning for ever.
#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "app/InputModeEnum.h"
#include "app/KillTally.h"
#include "app/PurchasePolicy.h"
#include "app/StageRecord.h"
#include "core/SkillEnum.h"
#include "engine/scene/Object.h"
#include "profile/MagicMissileSkinsEnum.h"

namespace engine {
class Backend;
class Button;
class GameObject;
class World;
}  // namespace engine

namespace velmora {

class GameApp;
class GameController;
class Enemy;
class GameEventBus;
class ObjectPool;
class PlayerService;
class SkinMenuController;
class UIHolder;
class UpgradeMenuController;

struct AutoplaySettings {
    int Stages = 1;
    // Stop in the menu, before the next stage, once this many seconds of play
    // (real time, as a person plays it) have passed; negative: no limit.
    double PlaySeconds = -1.0;
    // How long the game may go without progress before the bot gives up.
    double StuckSeconds = 20.0 * 60.0;
    // Frames a control must stay pressable before the bot taps it (a person's reaction).
    int ReactionFrames = 15;
    // Stop after this many frames even if stages remain (screenshots); negative: no limit.
    long MaxFrames = -1;
    // Taps, holds and drags with the left mouse button, or by touch with one
    // finger (Mixed presses with the mouse, as the bot always did).
    InputModeEnum Input = InputModeEnum::Mouse;
};

// One stage as the bot reports it.
struct AutoplayStageResult {
    int Stage = 0;
    bool Won = false;
    int Kills = 0;
    int Gold = 0;
    int Mana = 0;
    double Seconds = 0.0;
    std::vector<std::string> Bought;  // short names, in the order bought
    // "stage 1: defeat kills=12 gold=40 mana=0 seconds=93.4 bought=-"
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
    // played (or the play time ran out); 1, with the reason on `err`, when the
    // game got stuck or quit.
    int Run(std::ostream& out, std::ostream& err);

    int StagesPlayed() const { return stagesPlayed; }
    const std::optional<AutoplayStageResult>& LastResult() const { return lastResult; }
    const std::vector<StageRecord>& Records() const { return records; }
    // Called with every stage's record as soon as its line is written.
    std::function<void(const StageRecord&)> StagePlayed;

private:
    enum class WaitEnum { Menu, Ready, Outcome, Summary, Leaving };
    // The menu visit before a stage, in order.
    enum class ShopEnum {
        Begin,
        OpenSkins,
        InSkins,
        CloseSkins,
        OpenUpgrades,
        InUpgrades,
        CloseUpgrades,
        Done
    };
    enum class CastEnum { Idle, Chosen, Held };

    // ---- the loop (Autoplay.cpp) ----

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
    void ReportStage(std::ostream& out, GameController& flow);
    double PlayTime() const;
    PlayerService* Profile() const;
    ObjectPool* Pool() const;
    static const char* WaitName(WaitEnum wait);

    // ---- the spells during a stage (AutoplaySpells.cpp) ----

    // One step of the spell play; runs every frame while the stage's outcome is awaited.
    void PlaySpells(GameController& flow, UIHolder& ui);
    // Ready as the HUD shows it: unlocked, cooldown overlay empty, and a mana point for the costly ones.
    bool SpellReady(UIHolder& ui, SkillEnum skill) const;
    engine::Button* SpellButton(UIHolder& ui, SkillEnum skill) const;
    // The pixel of a world point where a tap reaches the play field.
    std::optional<glm::vec2> PlayFieldPoint(GameController& flow, glm::vec3 world) const;
    // Where a missile tap goes: the taken tower, a shooter standing back, else the enemy nearest the crystal.
    std::optional<glm::vec2> MissileAim(GameController& flow) const;
    // Where an aimed spell goes, and how many enemies it should strike there.
    struct AimedCast {
        glm::vec3 Point;
        int Targets = 0;
    };
    // An enemy as the bot follows it from frame to frame: where it is and where it walks.
    struct EnemyTrack {
        engine::Handle<Enemy> Walker;
        glm::vec3 Position;
        glm::vec3 Velocity;  // units per second of game time, 0 for one standing
    };
    void TrackEnemies(GameController& flow);
    // Where `track` will stand after `seconds` of its walk.
    static glm::vec3 Ahead(const EnemyTrack& track, float seconds);
    // The mana points the HUD's bar shows.
    int ManaPoints(UIHolder& ui) const;
    // The group a fireball lands on best, where it will stand when the fireball lands.
    std::optional<AimedCast> FireballGroup(GameController& flow) const;
    // The lane from the camera's holder that holds the most enemies when the spearhead passes.
    std::optional<AimedCast> SpearLane(GameController& flow) const;
    // Where the spell being cast aims now.
    std::optional<AimedCast> CastTarget(GameController& flow) const;
    // The fewest targets worth a point of mana now.
    int TargetsWorthMana(UIHolder& ui) const;
    // The damage a cast of `skill` deals to `targets` enemies at the profile's level.
    double CastDamage(SkillEnum skill, int targets) const;
    // Enemies standing, or about to stand, where the bolt fall rains.
    int EnemiesNearCrystal(GameController& flow) const;
    // Injected input that is play, not progress (the stuck guard ignores it).
    void Click(glm::vec2 point);
    // The held pointer of an aimed spell: down, moved, lifted (by mouse or by touch).
    void PressPointer(glm::vec2 point);
    void MovePointer(glm::vec2 point);
    void ReleaseHeldPointer();
    bool ByTouch() const { return settings.Input == InputModeEnum::Touch; }

    // ---- between stages (AutoplayMenus.cpp) ----

    // One step of the menu visit; true while it is not done (the start button waits).
    bool Shop(GameController& flow, UIHolder& ui);
    // A skin whose set is complete and not yet claimed.
    std::optional<MagicMissileSkinsEnum> ClaimableSkin() const;
    bool BrowseSkins(SkinMenuController& menu);
    bool BrowseUpgrades(UpgradeMenuController& menu);
    // Taps the arrow toward the page that holds `card`; true when it did or waits for the page.
    bool TurnToPage(UpgradeMenuController& menu, engine::GameObject& card);
    ShopView View() const;
    // One log line of what each spell has dealt in play so far.
    void SayInPlay() const;
    // What a purchase or a combine changes in the profile, to see that a tap went through.
    std::vector<int> Signature() const;
    // The summary after the outcome: true while the bot waits there (the video, the question).
    bool WatchVideo(UIHolder& ui);
    static void Say(const std::string& choice);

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
    float outcomeHealth = 1.f;  // share of the maximum at the outcome
    std::optional<AutoplayStageResult> lastResult;
    std::vector<StageRecord> records;
    KillTally kills;

    bool readyStampPending = false;
    bool finished = false;

    // The menu visit and its purchases, reported with the stage that follows.
    ShopEnum shop = ShopEnum::Begin;
    PurchasePolicy policy;
    InPlayRecord inPlay;  // what each spell has dealt so far, against the policy's promise
    std::vector<std::string> bought;
    int goldSpent = 0;
    std::array<int, StageRecord::PRICES> pricesBefore{};
    std::optional<MagicMissileSkinsEnum> claimedSkin;  // to select once its claim has played
    // A tapped purchase or combine, until the profile shows it.
    struct PendingTap {
        std::string What;
        std::optional<Purchase> Buy;
        std::vector<int> Before;  // the profile's signature at the tap
    };
    std::optional<PendingTap> pending;
    int pageFrames = 0;  // frames since the last choice in a menu
    int missedTaps = 0;  // taps of this menu visit that the menu did not take
    bool savingSaid = false;
    float lastHealthLeft = 1.f;
    bool lastLost = false;

    // The summary's video.
    bool videoAsked = false;
    bool videoSettled = false;
    int goldBeforeVideo = 0;
    int stageGoldBeforeVideo = 0;
    int videoFrames = 0;

    CastEnum casting = CastEnum::Idle;
    SkillEnum castSkill = SkillEnum::FireBall;
    std::vector<EnemyTrack> tracks;
    double trackedAt = 0.0;
    int boltReadyFrames = 0;   // frames the bolt fall has been ready, 0 when cast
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
    double startTime = 0.0;
};

}  // namespace velmora
