// The bot's loop: what the game waits for, and the taps that move it on.
#include "app/Autoplay.h"

#include <cmath>
#include <cstdio>
#include <ostream>

#include <glm/common.hpp>

#include "app/GameApp.h"
#include "core/GameEventBus.h"
#include "core/Hider.h"
#include "core/ObjectPool.h"
#include "core/events/EnemyDamagedEvent.h"
#include "core/events/PlayerDefeatedEvent.h"
#include "core/events/StageDefeatedEvent.h"
#include "engine/input/InputState.h"
#include "engine/render/Camera.h"
#include "engine/scene/Container.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "flow/GameController.h"
#include "flow/UIHolder.h"
#include "loot/GameOverSummaryScript.h"
#include "loot/UIChest.h"
#include "presentation/StageStartAnimationScript.h"
#include "profile/PlayerService.h"

namespace velmora {

namespace {

// A control scaled below this many pixels a side is not there for a person to see.
constexpr float MIN_PRESS_SIZE = 2.f;
// The same control is never tapped twice within this many seconds (it may stay
// pressable for a moment while it leaves).
constexpr double RETAP_SECONDS = 2.0;

// Null passes straight through this helper and the next one, so a lookup can be chained without
// checks: a missing object ends as a null button, which PressPoint refuses.
engine::Button* ButtonOf(engine::GameObject* object) {
    return object ? object->GetComponent<engine::Button>() : nullptr;
}

engine::Button* FindButton(engine::GameObject* root, const char* name) {
    return root ? ButtonOf(root->FindInDescendants(name)) : nullptr;
}

}  // namespace

// Seconds are rounded to one decimal, and snprintf cuts an overlong number short instead of
// running past the buffer. Purchases are joined by commas without spaces, so the line still splits
// cleanly at its blanks: {"missile:3", "health:2"} ends it with "bought=missile:3,health:2".
std::string AutoplayStageResult::Line() const {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", Seconds);
    std::string list;
    for (const std::string& item : Bought)
        list += (list.empty() ? "" : ",") + item;
    return "stage " + std::to_string(Stage) + ": " + (Won ? "victory" : "defeat") +
           " kills=" + std::to_string(Kills) + " gold=" + std::to_string(Gold) +
           " mana=" + std::to_string(Mana) + " seconds=" + seconds + " bought=" + (list.empty() ? "-" : list);
}

// The bot keeps references to the app and its world and a plain pointer to the backend. It owns
// none of them, so they must outlive it.
Autoplay::Autoplay(GameApp& app, AutoplaySettings settings, engine::Backend* backend)
    : app(app), backend(backend), world(app.World()), settings(settings) {}

// The handlers on the bus capture this object, so they have to go before it does. The controller
// handle is tested as well because the bus is a plain pointer that cannot tell by itself whether
// its scene is still there.
Autoplay::~Autoplay() {
    // The bus of the scene still loaded; earlier ones went with their scenes.
    if (bus && controller) {
        bus->Off<PlayerDefeatedEvent>(this);
        bus->Off<StageDefeatedEvent>(this);
        bus->Off<EnemyDamagedEvent>(this);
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

// Restarts the clock that Run compares with StuckSeconds.
void Autoplay::Progress() {
    lastProgress = world.GetTime().UnscaledTime();
}

double Autoplay::PlayTime() const {
    return world.GetTime().UnscaledTime() - startTime;
}

// Called at the start of every Step. It does its work only when the controller found differs from
// the one remembered, so the handlers are registered once per scene and not once per frame.
void Autoplay::FollowScene() {
    engine::GameObject* object = world.Find("GameController");
    GameController* current = object ? object->GetComponent<GameController>() : nullptr;
    if (!current || engine::Handle<GameController>(current) == controller) return;
    // A new gameplay scene (the first, or a reload after a defeat): listen on its bus.
    controller = current;
    // Cleared before the early return below, so a scene without a bound bus leaves null here and
    // not a pointer into the previous scene.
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
    // The damage of a stage, from the ready press to the summary (the crystal's last blast included).
    bus->On<EnemyDamagedEvent>(this, [this](EnemyDamagedEvent& blow) {
        if (waiting != WaitEnum::Outcome && waiting != WaitEnum::Summary) return;
        if (ObjectPool* pool = Pool()) kills.Damaged(blow, *pool);
    });
}

// Resolved again on each call and not cached, so after a reload the answer comes from the new
// scene's container. Null when the controller, its scene, the container or the binding is missing;
// callers must check.
PlayerService* Autoplay::Profile() const {
    GameController* flow = controller.Get();
    engine::Scene* scene = flow ? flow->GetGameObject().GetScene() : nullptr;
    engine::Container* container = scene ? scene->GetContainer() : nullptr;
    return container ? container->TryResolve<PlayerService>() : nullptr;
}

ObjectPool* Autoplay::Pool() const {
    GameController* flow = controller.Get();
    engine::Scene* scene = flow ? flow->GetGameObject().GetScene() : nullptr;
    engine::Container* container = scene ? scene->GetContainer() : nullptr;
    return container ? container->TryResolve<ObjectPool>() : nullptr;
}

// Only the first outcome of a stage counts: it moves the wait to Summary, and the guard then drops
// later events. The time is game time, the clock readyTime also uses, so ReportStage can subtract
// the two. Health is a share of the maximum, 30 of 120 giving 0.25, and stays 0 for a defeat.
void Autoplay::OnOutcome(bool won) {
    if (waiting != WaitEnum::Outcome || outcomeWon) return;
    outcomeWon = won;
    outcomeTime = world.GetTime().GameTime();
    PlayerService* profile = Profile();
    outcomeHealth = won && profile && profile->MaxHp > 0.f ? profile->Hp / profile->MaxHp : 0.f;
    waiting = WaitEnum::Summary;
    Progress();
}

// Tries up to five points and returns the first one where the button itself would take the tap.
// For a button centred at (100, 50) and 80 by 40 in size these are (100, 50), (80, 50), (120, 50),
// (100, 40) and (100, 60).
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
        // Rounding down can move a point out of the area, so it is tested after the floor. The far
        // screen edges are excluded because pixels run from 0 to width - 1 and height - 1.
        if (!area.Contains(point) || point.x < 0.f || point.y < 0.f ||
            point.x >= static_cast<float>(world.ScreenWidth()) ||
            point.y >= static_cast<float>(world.ScreenHeight()))
            continue;
        // Only what is on top there takes the tap.
        engine::GameObject* hit = world.GetUI().Raycast(point);
        // A hit on a child counts too, since a label or picture inside the button may be what lies
        // on top.
        if (hit && (hit == &button->GetGameObject() || hit->GetTransform().IsChildOf(button->GetTransform())))
            return point;
    }
    return std::nullopt;
}

void Autoplay::Tap(glm::vec2 point) {
    Click(point);
    Progress();
}

// Called once per Step for the control being waited for, and counts the calls in which it was
// pressable. With ReactionFrames at 15 the tap falls on the 15th such call in a row. There is one
// counter for all controls, so turning to another control starts the count again.
bool Autoplay::TapWhenReady(engine::Button* button) {
    std::optional<glm::vec2> point = PressPoint(button);
    engine::ObjectId id = button ? button->Id() : engine::ObjectId{};
    if (!point) {
        // Only the watched control loses its count here. Step may ask about several buttons in one
        // frame, and one that is not showing must not reset the count of another that is.
        if (candidate == id) candidateFrames = 0;
        return false;
    }
    // Returns before the counting, so a control tapped a moment ago begins its reaction frames
    // afresh only after the pause has passed.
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

// Chests are objects in the 3D scene and not buttons, so their position is projected through the
// summary's camera instead of going through PressPoint. The reaction count is the one TapWhenReady
// uses.
bool Autoplay::TapChest() {
    UIHolder* ui = controller ? controller->UI.Get() : nullptr;
    GameOverSummaryScript* summary = ui ? ui->GameOverSummaryScript.Get() : nullptr;
    if (!summary || !summary->CanClickChests() || !summary->UI3DCamera || !summary->ChestHolder3D)
        return false;
    engine::Camera& camera = *summary->UI3DCamera;
    // The first chest that projects onto the screen decides the call: the loop either waits on it
    // or taps it, and goes on only past chests out of view.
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
        Say("open a chest");
        // Not progress yet: a chest that never opens must not keep the run going for ever.
        Click({screen.x, screen.y});
        return true;
    }
    return false;
}

// Runs once per stage, straight after the claim tap. It writes the line, stores the record, feeds
// the purchase policy, and only then clears the purchases so that the next menu visit starts with
// an empty list.
void Autoplay::ReportStage(std::ostream& out, GameController& flow) {
    AutoplayStageResult result;
    result.Stage = stageNumber;
    result.Won = outcomeWon.value_or(false);
    result.Kills = flow.CreaturesKilledInStage;
    result.Gold = flow.GoldGainedInStage;  // the video's doubling comes in as gold gained
    result.Mana = flow.ManaGainedInStage;
    result.Seconds = outcomeTime - readyTime;
    result.Bought = bought;
    out << result.Line() << std::endl;
    lastResult = result;
    // Raised before the record is filled, so Try counts from 1.
    ++stagesPlayed;

    StageRecord record;
    record.Try = stagesPlayed;
    record.Stage = result.Stage;
    record.Won = result.Won;
    record.Seconds = result.Seconds;
    record.PlayTime = PlayTime();
    record.Kills = result.Kills;
    record.KillsBySpell = kills.Kills();
    // The record holds whole numbers; the policy below gets the unrounded damage.
    for (size_t kind = 0; kind < record.DamageBySpell.size(); ++kind)
        record.DamageBySpell[kind] = static_cast<int>(std::lround(kills.Damage()[kind]));
    record.GoldEarned = result.Gold;
    record.GoldSpent = goldSpent;
    PlayerService* profile = Profile();
    record.GoldHeld = profile ? profile->Gold : 0;
    record.Mana = result.Mana;
    record.HealthLeft = outcomeHealth;
    record.MaxHp = profile ? static_cast<int>(profile->MaxHp) : 0;
    record.NextPrices = pricesBefore;
    for (const std::string& item : bought)
        record.Purchases += (record.Purchases.empty() ? "" : ",") + item;
    // Stored before the callback runs, so a StagePlayed handler already finds this stage in
    // Records().
    records.push_back(record);
    if (StagePlayed) StagePlayed(record);
    // What the spells dealt in it, for the policy's next choices.
    std::array<double, SKILL_COUNT> dealt{};
    for (size_t s = 0; s < dealt.size(); ++s)
        dealt[s] = kills.Damage()[s];
    inPlay.Add(policy, View(), result.Seconds, dealt);

    // The policy weighs health by how this stage went.
    lastHealthLeft = outcomeHealth;
    lastLost = !result.Won;
    bought.clear();
    goldSpent = 0;
    Progress();
}

// One look at the game between two frames, with at most one control tapped: a branch that taps
// returns or ends the step. The wait normally runs Menu, Ready, Outcome, Summary, Leaving and back
// to Menu. The bot's own taps move it on, except that Outcome ends through the bus events.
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
    if (waiting == WaitEnum::Outcome || waiting == WaitEnum::Summary)
        if (ObjectPool* pool = Pool()) kills.Observe(*flow, *pool);
    GameOverSummaryScript* summary = ui->GameOverSummaryScript.Get();
    // A stage can end in the middle of an aimed cast. The pointer is let go here, before the taps
    // on the summary and menus begin.
    if (waiting != WaitEnum::Outcome && (pointerHeld || casting != CastEnum::Idle)) ReleaseHeldPointer();

    // What a won stage may put up on its way back to the menu: a chest to open, then continue.
    if (waiting == WaitEnum::Menu || waiting == WaitEnum::Leaving) {
        // Chest and continue come before the start button, so whatever a won stage still shows is
        // dealt with first.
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
                shop = ShopEnum::Begin;
                Progress();
                // Both limits are tested only on arrival in the menu, so neither cuts a stage
                // short, and the last stage's claim is already made. Whichever limit is reached
                // first ends the run.
                if (stagesPlayed >= settings.Stages) finished = true;
                if (settings.PlaySeconds >= 0.0 && PlayTime() >= settings.PlaySeconds) finished = true;
                return;
            }
            if (Shop(*flow, *ui)) return;
            if (TapWhenReady(start)) {
                PlayerService* profile = Profile();
                // Taken at the start press, so the report names the stage the profile stood at
                // before play began.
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
                // Must be emptied for each stage, because OnOutcome ignores an outcome while an
                // earlier one is still stored.
                outcomeWon.reset();
                kills.Reset();
                tracks.clear();
                boltReadyFrames = 0;
                waiting = WaitEnum::Outcome;
            }
            return;
        }
        case WaitEnum::Outcome:
            PlaySpells(*flow, *ui);  // the events move it on
            return;
        case WaitEnum::Summary: {
            engine::Button* claim = summary ? summary->ClaimButton.Get() : nullptr;
            // The whole screen first: the video's offer comes in last.
            if (summary && summary->IsShowing()) return;
            // The claim button is left alone while this returns true, so the video is settled
            // before ReportStage reads the stage's gold.
            if (WatchVideo(*ui)) return;
            if (TapWhenReady(claim)) {
                ReportStage(out, *flow);
                videoAsked = videoSettled = false;
                waiting = WaitEnum::Leaving;
            }
            return;
        }
    }
}

// Alternates one Step with one frame, so the bot sees the state after every frame. Asking for no
// stages, or reaching the frame limit, is a normal end and returns 0.
int Autoplay::Run(std::ostream& out, std::ostream& err) {
    startTime = world.GetTime().UnscaledTime();
    Progress();
    if (settings.Stages <= 0) return 0;
    long framesRun = 0;
    while (!finished) {
        Step(out);
        if (finished) break;
        // The counter is compared first and raised afterwards: with MaxFrames at 2, two frames run
        // and the third pass returns. A negative limit skips the count altogether.
        if (settings.MaxFrames >= 0 && framesRun++ >= settings.MaxFrames) return 0;
        double idle = world.GetTime().UnscaledTime() - lastProgress;
        // Measured in unscaled time, so a frozen game is caught as well. Actions that do not call
        // Progress, such as a chest tap, do not put this off.
        if (idle > settings.StuckSeconds) {
            err << "autoplay: stuck: no progress for " << static_cast<long>(std::lround(idle))
                << " seconds of the game's running time while waiting for " << WaitName(waiting) << " (stage "
                << (stagesPlayed + 1) << " of " << settings.Stages << ")" << std::endl;
            return 1;
        }
        // Zero frames run means the game has quit, which is an error here because stages were
        // still to be played.
        if ((backend ? app.RunFrames(*backend, 1) : app.RunFrames(1)) == 0) {
            err << "autoplay: the game quit after " << stagesPlayed << " of " << settings.Stages << " stages"
                << std::endl;
            return 1;
        }
    }
    return 0;
}

}  // namespace velmora
