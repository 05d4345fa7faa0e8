#pragma once
// One shape of the tour: a fresh game in a window of that size, walked through
// every screen in one session (Tour.h). Private to the tour.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "app/Tour.h"
#include "core/ChestDropTypeEnum.h"
#include "core/SkillEnum.h"
#include "engine/scene/Object.h"

namespace engine {
class Button;
class GameObject;
class KeyValueStore;
class SdlBackend;
class World;
}  // namespace engine

namespace velmora {

class Enemy;
class GameOverSummaryScript;
class EnemyTower;
class GameApp;
class GameController;
class PlayerService;
class UIHolder;

class TourSession {
public:
    TourSession(const TourSettings& settings, TourShape shape, std::vector<TourPicture>& pictures,
                std::ostream& err);
    ~TourSession();
    TourSession(const TourSession&) = delete;
    TourSession& operator=(const TourSession&) = delete;

    // Opens the window and boots the game; false (with the reason on `err`) when it cannot.
    bool Open();
    // Walks every screen. Moments that could not be reached are said on `err`.
    void Walk();
    bool Failed() const { return failed; }
    // The shape taken: the window's own size once it opened, for a shape of the window.
    TourShape Shape() const { return shape; }
    long FramesRun() const { return framesRun; }
    long FramesDrawn() const { return framesDrawn; }

    // The profile the tour starts from: gold to spend, every spell bought, full
    // mana, a card with its 100 fragments, the crystal's 100 fragments, part of a
    // skin set, and one share short of the night.
    static void PrepareProfile(engine::KeyValueStore& store);

private:
    // ---- the walk, screen by screen ----
    void Boot();
    void MainMenu();
    void Options();
    void Upgrades();
    void Skins();
    void SharePopup();
    void FirstStage();
    void Spells();
    void Tower();
    void BossAndPause();
    void Victory();
    void LaterStage(int stage, const char* title, std::optional<ChestDropTypeEnum> chest);
    void LostStage(int stage, const char* title);
    void Night();

    // ---- looking ----
    // Draws the frame as it stands and writes the moment's picture (and, with
    // `hide`, the same frame again without those objects).
    void Shoot(const char* moment, std::vector<engine::GameObject*> hide = {},
               std::vector<std::pair<std::string, TourBox>> boxes = {});
    TourBox ScreenBoxOf(const engine::GameObject& element) const;
    // The screen box around a cylinder of the world (centre of its foot, radius, height).
    TourBox ScreenBoxAround(glm::vec3 foot, float radius, float height) const;
    void Missed(const std::string& what);

    // ---- acting ----
    void Tick(int frames = 1);
    // Takes the capture's pictures when the tower is taken (called every frame).
    void WatchTower();
    bool DrawsEveryFrame() const;
    // Runs frames until `done` holds, at most `limit`; false (said on err) when it never did.
    bool Until(const std::function<bool()>& done, int limit, const std::string& what);
    // Runs frames until the summary has slid in and its Claim button stands at full size.
    bool UntilTheSummaryStands(GameOverSummaryScript& summary, const std::string& what);
    // A tap at the centre of a control once a person could press it (live, shown, on top).
    bool Press(engine::Button* button, const std::string& what, int limit = 600);
    bool Press(engine::GameObject* object, const std::string& what, int limit = 600);
    std::optional<glm::vec2> PressPoint(engine::Button* button) const;
    engine::GameObject* Named(const char* name) const;
    // The tap point of the walker nearest the crystal.
    std::optional<glm::vec2> NearestWalker() const;
    void KillAll();
    bool ChestTap();
    void OpenChestAs(ChestDropTypeEnum kind);
    void PressStartAndReady(const char* title);
    void ClaimAndContinue(std::optional<ChestDropTypeEnum> chest, const char* chestMoment);

    GameController* Flow() const;
    UIHolder* Ui() const;
    PlayerService* Profile() const;
    engine::World& World() const;

    const TourSettings& settings;
    TourShape shape;
    std::vector<TourPicture>& pictures;
    std::ostream& err;
    std::unique_ptr<GameApp> app;
    std::unique_ptr<engine::SdlBackend> window;
    std::set<uint64_t> seenEnemies;
    std::set<std::string> taken;  // the moments pictured so far
    TourBox textBox;              // a label of the main menu, compared at the start and the end
    engine::Handle<EnemyTower> watchedTower;
    long framesRun = 0, framesDrawn = 0;  // for a look at what a tour costs
    int framesTaken = -1;                 // frames since the tower was taken
    bool beingCapturedShot = false, capturedShot = false;
    bool failed = false;
    bool quitting = false;  // the window was closed, or the last moment asked for is taken
};

}  // namespace velmora
