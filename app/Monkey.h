#pragma once
// The monkey: random input for the real game, headless, to find what no test
// thought of. For a number of frames it presses, holds, drags and lets go
// anywhere on the screen, on live controls, on hidden or covered ones and off
// them, with the mouse and with up to three fingers at once (or only by touch,
// or only with the mouse), in very fast
// repeats, and now and then it walks away for a while. On a summary's chest
// choice it mostly presses a chest, as a player picks one. Every few thousand
// frames (and whenever the game quits) it shuts the program down and boots it
// again on the same data directory; now and then a boot lasts long enough for
// a stage to end. It never presses a key, so the development shortcuts stay
// out of it. It counts what it did and which controls took its presses.
//
// After every frame it checks:
//   - the saved profile is readable and only goes forward, except by spending
//     (see ProfileWatch.h);
//   - the game is not stuck: when for StuckSeconds no control can be pressed
//     and nothing in the game moves, it stops and prints what is on screen.
// A crash or a sanitizer report ends the process on its own.
//
// The same seed gives the same run.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "app/InputModeEnum.h"
#include "app/ProfileWatch.h"
#include "engine/scene/Object.h"

namespace engine {
class World;
class HeadlessBackend;
}  // namespace engine

namespace velmora {

class GameApp;

struct MonkeySettings {
    long Frames = 10000;
    uint64_t Seed = 1;
    std::filesystem::path DataDirectory;
    // The program is rebooted after a number of frames drawn from this range.
    long MinFramesBetweenReboots = 2000;
    long MaxFramesBetweenReboots = 6000;
    // Some boots last longer, up to this many frames, so that stages run to their
    // end (a stage takes a minute or more of play) and the outcome and summary get played too.
    double LongBootChance = 0.25;
    long LongBootFrames = 30000;
    // Game seconds without a live control and without any change that make a soft lock.
    double StuckSeconds = 120.0;
    // Presses by touch and with the mouse mixed, or only one of them.
    InputModeEnum Input = InputModeEnum::Mixed;
    // Called after every boot, before the first frame (tests set up a game this way).
    std::function<void(GameApp&)> AfterBoot;
    // Called after every frame, before the checks (tests break the game this way).
    std::function<void(GameApp&, long frame)> AfterFrame;
};

// What the monkey did, for its summary and to show that every kind of input happened.
struct MonkeyInputTally {
    long Taps = 0, Holds = 0, Drags = 0;
    long FastRepeats = 0;  // bursts of one tap a frame on one spot
    long MouseGestures = 0, TouchGestures = 0;
    long TwoFingerFrames = 0;    // frames with two or more pointers down at once
    long ReleasesElsewhere = 0;  // let go at another point than the gesture led to
    long Cancels = 0;            // touches the system took back
    long Idles = 0;              // spells of putting the phone down
    long GyroTurns = 0, FocusChanges = 0;
    long ChestsOpened = 0;  // chests of a summary chosen by a press
    // Where presses landed: on a control that took them, on one that takes
    // none now (not interactable), or on no control at all.
    long PressesOnLiveControls = 0, PressesOnDeadControls = 0, PressesOffControls = 0;
    std::map<std::string, long> ControlsPressed;  // by the control's name: the presses it took
};

// A control on the screen, as the monkey sees it.
struct ScreenControl {
    std::string Path;  // "GameplayScene/Canvas/MainMenu/StartButton"
    glm::vec2 Min{0.f}, Max{0.f};
    // Pressable now: shown, enabled, interactable, large enough and on top at some point.
    bool Live = false;
    // Why it is not: "not interactable", "covered by <path>", "too small", "off screen".
    std::string Why;
    glm::vec2 PressPoint{0.f};  // where a press reaches it, when live
};

// Every pointer-handling control of the loaded scenes that is active in the hierarchy.
std::vector<ScreenControl> ControlsOnScreen(engine::World& world);
// The panels shown: the active children of every screen canvas, as paths.
std::vector<std::string> PanelsOnScreen(engine::World& world);
// A number that changes whenever what the game shows or simulates changes: the
// interface's elements (shown, placed, sized, their texts and fills) and every
// creature and projectile in the field. Cosmetic motion (foliage, the
// crystal's spin, the camera) does not count.
uint64_t GameFingerprint(engine::World& world);

class Monkey {
public:
    explicit Monkey(MonkeySettings settings);
    ~Monkey();
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    // Runs the frames; 0 when every check held, 1 with the fault on `err`.
    // A summary line goes to `out` either way.
    int Run(std::ostream& out, std::ostream& err);

    long FramesRun() const { return frame; }
    int Boots() const { return boots; }
    const ProfileProgress& Progress() const { return watch.Progress(); }
    const MonkeyInputTally& Tally() const { return tally; }

private:
    struct Gesture {
        bool mouse = false;
        int finger = 0;  // touch finger id, or the mouse button's index
        glm::vec2 from{0.f}, to{0.f};
        int length = 1;  // frames from press to release
        int age = 0;
        bool releaseElsewhere = false;
        bool cancel = false;  // a touch the system takes back
    };

    bool Boot(std::ostream& err);
    void Shutdown();
    void Act();
    void StartGesture();
    void StepGestures();
    glm::vec2 PickPoint();
    glm::vec2 AnyPoint();
    std::optional<glm::vec2> EnemyPoint();
    // A chest of the summary while one may be chosen, where its camera shows it.
    std::optional<glm::vec2> ChestPoint();
    void CountOpenedChest();
    void CountPress(glm::vec2 point);
    bool FingerFree(int finger) const;
    bool MouseFree(int button) const;
    std::optional<std::string> CheckStuck();
    std::string ScreenReport();

    double Chance() { return std::uniform_real_distribution<double>(0.0, 1.0)(random); }
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

    MonkeySettings settings;
    std::mt19937_64 random;
    ProfileWatch watch;
    MonkeyInputTally tally;
    std::unique_ptr<engine::HeadlessBackend> backend;
    std::unique_ptr<GameApp> app;
    std::vector<Gesture> gestures;
    long frame = 0;
    long nextReboot = 0;
    long idleUntil = 0;
    int boots = 0;
    int quits = 0;
    long quietSince = 0;  // the frame since which nothing was live and nothing changed
    uint64_t lastFingerprint = 0;
    engine::ObjectId lastOpenedChest;
};

}  // namespace velmora
