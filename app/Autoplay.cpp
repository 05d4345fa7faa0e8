#include "app/Autoplay.h"

#include <cmath>
#include <cstdio>
#include <ostream>

#include <glm/common.hpp>

#include "app/GameApp.h"
#include "core/ClickCatcher.h"
#include "core/GameEventBus.h"
#include "core/Hider.h"
#include "core/events/PlayerDefeatedEvent.h"
#include "core/events/StageDefeatedEvent.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyManager.h"
#include "enemies/EnemyTower.h"
#include "engine/input/InputState.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Container.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "flow/GameController.h"
#include "flow/UIHolder.h"
#include "loot/GameOverSummaryScript.h"
#include "loot/UIChest.h"
#include "presentation/StageStartAnimationScript.h"
#include "profile/PlayerService.h"
#include "spells/CrystalController.h"

namespace velmora {

namespace {

// A control scaled below this many pixels a side is not there for a person to see.
constexpr float MIN_PRESS_SIZE = 2.f;
// The same control is never tapped twice within this many seconds (it may stay
// pressable for a moment while it leaves).
constexpr double RETAP_SECONDS = 2.0;

// The spell play: a missile tap every quarter second (the missile rests a fifth),
// clicks taken in two frames, a fireball held this many frames while aimed.
constexpr int MISSILE_TAP_FRAMES = 15;
constexpr int CLICK_FRAMES = 2;
constexpr int FIREBALL_HOLD_FRAMES = 20;
constexpr int CAST_TIMEOUT_FRAMES = 30;
// A fireball goes to at least this many enemies standing this close together.
constexpr int FIREBALL_GROUP_SIZE = 3;
constexpr float FIREBALL_GROUP_RADIUS = 6.f;
// The bolt fall rains within this many units of the crystal; it waits for a crowd there.
constexpr float BOLT_FALL_REACH = 10.f;
constexpr int BOLT_FALL_CROWD = 2;
// Where on an enemy a tap aims: its body, above its feet.
constexpr glm::vec3 BODY_HEIGHT{0.f, 1.f, 0.f};

const char* const SPELL_BUTTONS[SKILL_COUNT] = {"SkillMagicMissile", "SkillFireBall", "SkillMagicSpear",
                                                "SkillBoltFall"};

std::vector<Enemy*> LivingEnemies(GameController& flow) {
    std::vector<Enemy*> living;
    EnemyManager* waves = flow.EnemyManager.Get();
    if (!waves) return living;
    for (const auto* root :
         {&waves->runnersRoot, &waves->shootersRoot, &waves->bossesRoot, &waves->conquerorsRoot})
        if (engine::GameObject* group = root->Get())
            for (Enemy* enemy : group->GetComponentsInChildren<Enemy>())
                if (!enemy->Dead) living.push_back(enemy);
    return living;
}

glm::vec3 CrystalPosition(GameController& flow) {
    CrystalController* crystal = flow.Crystal.Get();
    return crystal ? crystal->GetTransform().Position() : glm::vec3(0.f);
}

bool Shown(const engine::Handle<engine::Image>& image) {
    return image && image->GetGameObject().ActiveInHierarchy();
}

engine::Button* ButtonOf(engine::GameObject* object) {
    return object ? object->GetComponent<engine::Button>() : nullptr;
}

engine::Button* FindButton(engine::GameObject* root, const char* name) {
    return root ? ButtonOf(root->FindInDescendants(name)) : nullptr;
}

}  // namespace

std::string AutoplayStageResult::Line() const {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", Seconds);
    return "stage " + std::to_string(Stage) + ": " + (Won ? "victory" : "defeat") +
           " kills=" + std::to_string(Kills) + " gold=" + std::to_string(Gold) +
           " mana=" + std::to_string(Mana) + " seconds=" + seconds;
}

Autoplay::Autoplay(GameApp& app, AutoplaySettings settings, engine::Backend* backend)
    : app(app), backend(backend), world(app.World()), settings(settings) {}

Autoplay::~Autoplay() {
    // The bus of the scene still loaded; earlier ones went with their scenes.
    if (bus && controller) {
        bus->Off<PlayerDefeatedEvent>(this);
        bus->Off<StageDefeatedEvent>(this);
    }
}

const char* Autoplay::WaitName(WaitEnum wait) {
    switch (wait) {
        case WaitEnum::Menu:
            return "the main menu's start button";
        case WaitEnum::Ready:
            return "the title card's ready button";
        case WaitEnum::Outcome:
            return "the stage's outcome";
        case WaitEnum::Summary:
            return "the summary's claim button";
        case WaitEnum::Leaving:
            return "the way back to the menu";
    }
    return "the game";
}

void Autoplay::Progress() {
    lastProgress = world.GetTime().UnscaledTime();
}

void Autoplay::FollowScene() {
    engine::GameObject* object = world.Find("GameController");
    GameController* current = object ? object->GetComponent<GameController>() : nullptr;
    if (!current || engine::Handle<GameController>(current) == controller) return;
    // A new gameplay scene (the first, or a reload after a defeat): listen on its bus.
    controller = current;
    bus = nullptr;
    engine::Scene* scene = object->GetScene();
    engine::Container* container = scene ? scene->GetContainer() : nullptr;
    if (!container || !container->IsBound<GameEventBus>()) return;
    bus = &container->Resolve<GameEventBus>();
    bus->On<PlayerDefeatedEvent>(this, [this](PlayerDefeatedEvent&) { OnOutcome(false); });
    // The flow has decided by now (it listens first): a win counts unless the crystal fell.
    bus->On<StageDefeatedEvent>(this, [this](StageDefeatedEvent&) {
        GameController* flow = controller.Get();
        PlayerService* profile = Profile();
        if (flow && !flow->GameOvered && profile && profile->Hp > 0.f) OnOutcome(true);
    });
}

PlayerService* Autoplay::Profile() const {
    GameController* flow = controller.Get();
    engine::Scene* scene = flow ? flow->GetGameObject().GetScene() : nullptr;
    engine::Container* container = scene ? scene->GetContainer() : nullptr;
    return container ? container->TryResolve<PlayerService>() : nullptr;
}

void Autoplay::OnOutcome(bool won) {
    if (waiting != WaitEnum::Outcome || outcomeWon) return;
    outcomeWon = won;
    outcomeTime = world.GetTime().GameTime();
    waiting = WaitEnum::Summary;
    Progress();
}

std::optional<glm::vec2> Autoplay::PressPoint(engine::Button* button) {
    if (!button || !button->IsActiveAndEnabled() || !button->Interactable()) return std::nullopt;
    auto* rect = button->GetGameObject().GetComponent<engine::RectTransform>();
    if (!rect) return std::nullopt;
    engine::Rect area = rect->ScreenRect();
    if (area.Size().x < MIN_PRESS_SIZE || area.Size().y < MIN_PRESS_SIZE) return std::nullopt;
    // Whole pixels, as a screen reports touches: the centre first, then a little
    // around it, for a control partly covered where the finger would land first.
    glm::vec2 centre = area.Center();
    glm::vec2 quarter = area.Size() * 0.25f;
    for (glm::vec2 offset : {glm::vec2(0.f), glm::vec2(-quarter.x, 0.f), glm::vec2(quarter.x, 0.f),
                             glm::vec2(0.f, -quarter.y), glm::vec2(0.f, quarter.y)}) {
        glm::vec2 point = glm::floor(centre + offset);
        if (!area.Contains(point) || point.x < 0.f || point.y < 0.f ||
            point.x >= static_cast<float>(world.ScreenWidth()) ||
            point.y >= static_cast<float>(world.ScreenHeight()))
            continue;
        // Only what is on top there takes the tap.
        engine::GameObject* hit = world.GetUI().Raycast(point);
        if (hit && (hit == &button->GetGameObject() || hit->GetTransform().IsChildOf(button->GetTransform())))
            return point;
    }
    return std::nullopt;
}

void Autoplay::Tap(glm::vec2 point) {
    Click(point);
    Progress();
}

void Autoplay::Click(glm::vec2 point) {
    world.GetInput().InjectClick(point);
    inputQuietFrames = CLICK_FRAMES;
}

void Autoplay::ReleaseHeldPointer() {
    if (pointerHeld) world.GetInput().InjectMouseButton(engine::MouseButton::Left, false, heldAt);
    pointerHeld = false;
    casting = CastEnum::Idle;
}

// ---- spells during a stage ---------------------------------------------------------

bool Autoplay::SpellReady(UIHolder& ui, SkillEnum skill) const {
    auto i = static_cast<size_t>(skill);
    if (Shown(ui.SkillLocks[i])) return false;
    engine::Image* cooldown = ui.SkillCooldowns[i].Get();
    if (cooldown && cooldown->FillAmount > 0.f) return false;
    if (skill == SkillEnum::FireBall || skill == SkillEnum::MagicSpear) {
        engine::Image* mana = ui.ManaBar.Get();
        return mana && mana->FillAmount > 0.f;
    }
    return true;
}

engine::Button* Autoplay::SpellButton(UIHolder& ui, SkillEnum skill) const {
    return FindButton(ui.InGameUI.Get(), SPELL_BUTTONS[static_cast<size_t>(skill)]);
}

std::optional<glm::vec2> Autoplay::PlayFieldPoint(GameController& flow, glm::vec3 point) const {
    engine::Camera* camera = flow.MainCamera.Get();
    if (!camera) return std::nullopt;
    glm::vec3 screen = camera->WorldToScreenPoint(point);
    glm::vec2 pixel = glm::floor(glm::vec2(screen));
    if (screen.z <= 0.f || pixel.x < 0.f || pixel.y < 0.f ||
        pixel.x >= static_cast<float>(world.ScreenWidth()) ||
        pixel.y >= static_cast<float>(world.ScreenHeight()))
        return std::nullopt;
    // Only where no control covers the play field does a tap cast.
    engine::GameObject* hit = world.GetUI().Raycast(pixel);
    if (!hit || !hit->GetComponent<ClickCatcher>()) return std::nullopt;
    return pixel;
}

std::optional<glm::vec2> Autoplay::MissileAim(GameController& flow) const {
    // A held tower shoots the crystal until it falls: it comes first.
    engine::GameObject* towerObject = world.Find("EnemyTower");
    EnemyTower* tower = towerObject ? towerObject->GetComponent<EnemyTower>() : nullptr;
    if (tower && tower->State() == TowerState::TakenOver) {
        auto* body = towerObject->GetComponent<engine::CapsuleCollider>();
        glm::vec3 centre = body ? towerObject->GetTransform().TransformPoint(body->Center())
                                : towerObject->GetTransform().Position();
        if (std::optional<glm::vec2> point = PlayFieldPoint(flow, centre)) return point;
    }
    glm::vec3 crystal = CrystalPosition(flow);
    std::vector<Enemy*> living = LivingEnemies(flow);
    std::stable_sort(living.begin(), living.end(), [&](Enemy* a, Enemy* b) {
        return glm::distance(a->GetTransform().Position(), crystal) <
               glm::distance(b->GetTransform().Position(), crystal);
    });
    for (Enemy* enemy : living)
        if (std::optional<glm::vec2> point =
                PlayFieldPoint(flow, enemy->GetTransform().Position() + BODY_HEIGHT))
            return point;
    return std::nullopt;
}

std::optional<glm::vec3> Autoplay::FireballGroup(GameController& flow) const {
    std::vector<Enemy*> living = LivingEnemies(flow);
    int best = 0;
    glm::vec3 centre{0.f};
    for (Enemy* around : living) {
        glm::vec3 middle = around->GetTransform().Position();
        glm::vec3 sum{0.f};
        int count = 0;
        for (Enemy* other : living) {
            glm::vec3 position = other->GetTransform().Position();
            if (glm::distance(position, middle) > FIREBALL_GROUP_RADIUS) continue;
            sum += position;
            ++count;
        }
        if (count > best) {
            best = count;
            centre = sum / static_cast<float>(count);
        }
    }
    if (best < FIREBALL_GROUP_SIZE || !PlayFieldPoint(flow, centre)) return std::nullopt;
    return centre;
}

int Autoplay::EnemiesNearCrystal(GameController& flow) const {
    glm::vec3 crystal = CrystalPosition(flow);
    int near = 0;
    for (Enemy* enemy : LivingEnemies(flow)) {
        glm::vec3 position = enemy->GetTransform().Position();
        if (std::abs(position.x - crystal.x) <= BOLT_FALL_REACH &&
            std::abs(position.z - crystal.z) <= BOLT_FALL_REACH)
            ++near;
    }
    return near;
}

void Autoplay::PlaySpells(GameController& flow, UIHolder& ui) {
    if (inputQuietFrames > 0) --inputQuietFrames;
    if (missileWaitFrames > 0) --missileWaitFrames;
    engine::InputState& input = world.GetInput();
    switch (casting) {
        case CastEnum::FireballHeld: {
            // The aim follows the group while the game runs slowly, then lets go.
            std::optional<glm::vec3> group = FireballGroup(flow);
            std::optional<glm::vec2> point = group ? PlayFieldPoint(flow, *group) : std::nullopt;
            if (point) {
                heldAt = *point;
                input.InjectMouseMove(heldAt);
            }
            if (++castFrames >= FIREBALL_HOLD_FRAMES) {
                ReleaseHeldPointer();
                inputQuietFrames = CLICK_FRAMES;
            }
            return;
        }
        case CastEnum::FireballChosen: {
            bool chosen = Shown(ui.SkillSelects[static_cast<size_t>(SkillEnum::FireBall)]);
            std::optional<glm::vec3> group = FireballGroup(flow);
            std::optional<glm::vec2> point = group ? PlayFieldPoint(flow, *group) : std::nullopt;
            if (chosen && point && inputQuietFrames == 0) {
                heldAt = *point;
                input.InjectMouseButton(engine::MouseButton::Left, true, heldAt);
                pointerHeld = true;
                casting = CastEnum::FireballHeld;
                castFrames = 0;
                return;
            }
            if (++castFrames > CAST_TIMEOUT_FRAMES) {
                // The group broke up: the button again takes the missile back.
                if (std::optional<glm::vec2> button =
                        chosen ? PressPoint(SpellButton(ui, SkillEnum::FireBall)) : std::nullopt)
                    Click(*button);
                casting = CastEnum::Idle;
            }
            return;
        }
        case CastEnum::Idle:
            break;
    }
    if (inputQuietFrames > 0) return;

    if (SpellReady(ui, SkillEnum::BoltFall) && EnemiesNearCrystal(flow) >= BOLT_FALL_CROWD)
        if (std::optional<glm::vec2> button = PressPoint(SpellButton(ui, SkillEnum::BoltFall))) {
            Click(*button);
            return;
        }
    if (SpellReady(ui, SkillEnum::FireBall) && FireballGroup(flow))
        if (std::optional<glm::vec2> button = PressPoint(SpellButton(ui, SkillEnum::FireBall))) {
            Click(*button);
            casting = CastEnum::FireballChosen;
            castFrames = 0;
            return;
        }
    if (missileWaitFrames > 0) return;
    if (std::optional<glm::vec2> point = MissileAim(flow)) {
        Click(*point);
        missileWaitFrames = MISSILE_TAP_FRAMES;
    }
}

bool Autoplay::TapWhenReady(engine::Button* button) {
    std::optional<glm::vec2> point = PressPoint(button);
    engine::ObjectId id = button ? button->Id() : engine::ObjectId{};
    if (!point) {
        if (candidate == id) candidateFrames = 0;
        return false;
    }
    if (lastTapped == id && world.GetTime().UnscaledTime() - lastTapTime < RETAP_SECONDS) return false;
    if (!(candidate == id)) {
        candidate = id;
        candidateFrames = 0;
    }
    if (++candidateFrames < settings.ReactionFrames) return false;
    candidate = {};
    candidateFrames = 0;
    lastTapped = id;
    lastTapTime = world.GetTime().UnscaledTime();
    Tap(*point);
    return true;
}

bool Autoplay::TapChest() {
    UIHolder* ui = controller ? controller->UI.Get() : nullptr;
    GameOverSummaryScript* summary = ui ? ui->GameOverSummaryScript.Get() : nullptr;
    if (!summary || !summary->CanClickChests() || !summary->UI3DCamera || !summary->ChestHolder3D)
        return false;
    engine::Camera& camera = *summary->UI3DCamera;
    for (UIChest* chest : summary->ChestHolder3D->GetComponentsInChildren<UIChest>()) {
        glm::vec3 screen = camera.WorldToScreenPoint(chest->GetTransform().Position());
        if (screen.z <= 0.f || screen.x < 0.f || screen.y < 0.f ||
            screen.x >= static_cast<float>(world.ScreenWidth()) ||
            screen.y >= static_cast<float>(world.ScreenHeight()))
            continue;
        engine::ObjectId id = chest->Id();
        if (!(candidate == id)) {
            candidate = id;
            candidateFrames = 0;
        }
        if (++candidateFrames < settings.ReactionFrames) return false;
        candidate = {};
        candidateFrames = 0;
        lastTapped = id;
        lastTapTime = world.GetTime().UnscaledTime();
        Tap({screen.x, screen.y});
        return true;
    }
    return false;
}

void Autoplay::Step(std::ostream& out) {
    FollowScene();
    GameController* flow = controller.Get();
    UIHolder* ui = flow ? flow->UI.Get() : nullptr;
    if (!ui) return;
    if (readyStampPending) {
        // The ready tap's release was routed at the start of the frame just run.
        readyTime = world.GetTime().GameTime();
        readyStampPending = false;
    }
    GameOverSummaryScript* summary = ui->GameOverSummaryScript.Get();
    if (waiting != WaitEnum::Outcome && (pointerHeld || casting != CastEnum::Idle)) ReleaseHeldPointer();

    // What a won stage may put up on its way back to the menu: a chest to open, then continue.
    if (waiting == WaitEnum::Menu || waiting == WaitEnum::Leaving) {
        if (TapChest()) return;
        if (summary && TapWhenReady(ButtonOf(summary->ContinueButton.Get()))) return;
    }

    switch (waiting) {
        case WaitEnum::Menu:
        case WaitEnum::Leaving: {
            engine::Button* start = FindButton(ui->MainMenu.Get(), "StartButton");
            if (waiting == WaitEnum::Leaving) {
                // Back in the menu (the same scene after a victory, a new one after a defeat).
                if (!PressPoint(start)) return;
                waiting = WaitEnum::Menu;
                Progress();
                if (stagesPlayed >= settings.Stages) finished = true;
                return;
            }
            if (TapWhenReady(start)) {
                PlayerService* profile = Profile();
                stageNumber = profile ? profile->Stage : 0;
                waiting = WaitEnum::Ready;
            }
            return;
        }
        case WaitEnum::Ready: {
            StageStartAnimationScript* card = ui->StageStartAnimation.Get();
            Hider* ready = card ? card->ReadyButton.Get() : nullptr;
            if (TapWhenReady(ready ? ButtonOf(&ready->GetGameObject()) : nullptr)) {
                readyStampPending = true;
                outcomeWon.reset();
                waiting = WaitEnum::Outcome;
            }
            return;
        }
        case WaitEnum::Outcome:
            PlaySpells(*flow, *ui);  // the events move it on
            return;
        case WaitEnum::Summary: {
            engine::Button* claim = summary ? summary->ClaimButton.Get() : nullptr;
            if (!PressPoint(claim)) return;
            if (!reported) {
                AutoplayStageResult result;
                result.Stage = stageNumber;
                result.Won = outcomeWon.value_or(false);
                result.Kills = flow->CreaturesKilledInStage;
                result.Gold = flow->GoldGainedInStage;
                result.Mana = flow->ManaGainedInStage;
                result.Seconds = outcomeTime - readyTime;
                out << result.Line() << std::endl;
                lastResult = result;
                ++stagesPlayed;
                reported = true;
                Progress();
            }
            if (TapWhenReady(claim)) {
                reported = false;
                waiting = WaitEnum::Leaving;
            }
            return;
        }
    }
}

int Autoplay::Run(std::ostream& out, std::ostream& err) {
    Progress();
    if (settings.Stages <= 0) return 0;
    long framesRun = 0;
    while (!finished) {
        Step(out);
        if (finished) break;
        if (settings.MaxFrames >= 0 && framesRun++ >= settings.MaxFrames) return 0;
        double idle = world.GetTime().UnscaledTime() - lastProgress;
        if (idle > settings.StuckSeconds) {
            err << "autoplay: stuck: no progress for " << static_cast<long>(std::lround(idle))
                << " seconds of the game's running time while waiting for " << WaitName(waiting) << " (stage "
                << (stagesPlayed + 1) << " of " << settings.Stages << ")" << std::endl;
            return 1;
        }
        if ((backend ? app.RunFrames(*backend, 1) : app.RunFrames(1)) == 0) {
            err << "autoplay: the game quit after " << stagesPlayed << " of " << settings.Stages << " stages"
                << std::endl;
            return 1;
        }
    }
    return 0;
}

}  // namespace velmora
