// One shape of the tour: the walk through the game's screens, in the order a
// player meets them, and the pictures taken on the way.
#include "app/TourSession.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <ostream>

#include <glm/common.hpp>

#include "ads/HouseVideoAdNetwork.h"
#include "app/GameApp.h"
#include "app/MissileAim.h"
#include "core/GameEventBus.h"
#include "core/Hider.h"
#include "core/SpellTable.h"
#include "core/events/ChestOpenedEvent.h"
#include "crystal/CrystalController.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyManager.h"
#include "enemies/EnemyTower.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/input/InputState.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Container.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/storage/MemoryStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "flow/AdsTargetingConsentPopup.h"
#include "flow/GameController.h"
#include "flow/LoadingScreenScript.h"
#include "flow/ShareGamePopup.h"
#include "flow/UIHolder.h"
#include "loot/GameOverSummaryScript.h"
#include "loot/UIChest.h"
#include "menus/SkinMenuController.h"
#include "menus/SpellCard.h"
#include "menus/UpgradeMenuController.h"
#include "presentation/StageStartAnimationScript.h"
#include "profile/PlayerService.h"
#include "profile/ProfileKeys.h"

namespace velmora {

namespace {

// A person's pause before a tap: a control is pressed once it has stood still this long.
constexpr int SETTLE_FRAMES = 20;
// Frames of the menus' one-second slides, and a little more.
constexpr int SLIDE_FRAMES = 75;
constexpr int SECOND = 60;
// A chest's opening animation before its content rises (UIChest), and a moment after.
constexpr int CHEST_OPEN_FRAMES = 150;
constexpr int CHEST_SHOW_FRAMES = 150;
constexpr float MIN_PRESS_SIZE = 2.f;
// How near the crystal the boss comes before its picture (world units): the
// near half of its road, where it stands large enough to be seen with its bar.
constexpr float BOSS_SHOT_DISTANCE = 20.f;

engine::Button* ButtonOf(engine::GameObject* object) {
    return object ? object->GetComponent<engine::Button>() : nullptr;
}

template <class T>
engine::GameObject* ObjectOf(const engine::Handle<T>& part) {
    return part ? &part->GetGameObject() : nullptr;
}

uint64_t Key(engine::ObjectId id) {
    return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

}  // namespace

TourSession::TourSession(const TourSettings& settings, TourShape shape, std::vector<TourPicture>& pictures,
                         std::ostream& err)
    : settings(settings), shape(shape), pictures(pictures), err(err) {}

TourSession::~TourSession() {
    // The game goes before its window (the window's renderer drew the game's meshes).
    app.reset();
    window.reset();
}

void TourSession::PrepareProfile(engine::KeyValueStore& store) {
    namespace keys = profile_keys;
    store.SetInt(keys::GOLD, 20000);
    store.SetInt(keys::MANA, 8);
    for (int s = 0; s < SKILL_COUNT; ++s)
        store.SetInt(keys::SpellDamage(static_cast<SkillEnum>(s)), 1);
    store.SetInt(keys::SpellCardFragments(SkillEnum::FireBall), 100);
    store.SetInt(keys::SpellCardFragments(SkillEnum::MagicSpear), 40);
    store.SetInt(keys::CRYSTAL_CARD_FRAGMENTS, 100);
    store.SetInt(keys::SkinCards(MagicMissileSkinsEnum::Dazzle), 1);
    store.SetInt(keys::SkinCards(MagicMissileSkinsEnum::Ghost), 2);
    store.SetInt(GameController::GAME_SHARED_KEY, GameController::SHARES_TO_UNLOCK_NIGHT - 1);
}

bool TourSession::Open() {
    GameAppSettings gameSettings;
    gameSettings.Seed = settings.Seed;
    // A shape of the window: the window takes the size it is given (a page's
    // canvas follows the page's own layout), and the tour takes it as it opened.
    const bool ofTheWindow = shape.OfTheWindow();
    if (!ofTheWindow) {
        gameSettings.ScreenWidth = shape.Width;
        gameSettings.ScreenHeight = shape.Height;
    }
    auto store = std::make_unique<engine::MemoryStore>();
    PrepareProfile(*store);
    app = std::make_unique<GameApp>(gameSettings, std::move(store));

    engine::SdlBackendSettings windowSettings;
    windowSettings.Title = "Velmora tour";
    if (!ofTheWindow) {
        windowSettings.Width = shape.Width;
        windowSettings.Height = shape.Height;
    }
    windowSettings.Resizable = ofTheWindow;
    if (!settings.FontPath.empty()) windowSettings.FontPath = settings.FontPath;
    if (!settings.BoldFontPath.empty()) windowSettings.BoldFontPath = settings.BoldFontPath;
    windowSettings.Multisample = settings.Multisample;
    windowSettings.VideoDriver = settings.VideoDriver;
    windowSettings.FixedFrameTime = gameSettings.FrameTime;
    window = std::make_unique<engine::SdlBackend>(windowSettings);
    if (!window->Open(app->World())) {
        err << "tour: cannot open the window: " << window->Error() << "\n";
        return false;
    }
    if (ofTheWindow) shape = {window->DrawableWidth(), window->DrawableHeight()};
    if (window->DrawableWidth() != shape.Width || window->DrawableHeight() != shape.Height) {
        err << "tour: asked for a window of " << shape.Width << "x" << shape.Height << ", got "
            << window->DrawableWidth() << "x" << window->DrawableHeight() << "\n";
        return false;
    }
    if (!app->Boot()) {
        err << "tour: the game did not boot\n";
        return false;
    }
    return true;
}

void TourSession::Walk() {
    Boot();
    MainMenu();
    Options();
    Upgrades();
    Skins();
    SharePopup();
    FirstStage();
    Spells();
    Tower();
    BossAndPause();
    Victory();
    // Later stages: reaching them by play takes hours, so the profile is set to
    // them in the menu (the tour's own store) before the start button is pressed.
    LaterStage(7, "title-stage-7", ChestDropTypeEnum::Gold);
    LaterStage(10, "title-stage-10", ChestDropTypeEnum::Mana);
    LaterStage(16, "title-stage-16", ChestDropTypeEnum::SkillCard);
    LostStage(128, "title-stage-128");
    Night();
}

// ---- the walk ---------------------------------------------------------------

void TourSession::Boot() {
    // The loading bar part way: the jobs run one per frame after the environment is in.
    Until(
        [this]() -> bool {
            UIHolder* ui = Ui();
            return ui && ui->LoadingScreen && ui->LoadingScreen->GetGameObject().ActiveInHierarchy() &&
                   World().GetTime().FrameCount() > 30;
        },
        300, "the loading screen");
    Shoot("loading");
}

void TourSession::MainMenu() {
    Until([this] { return PressPoint(ButtonOf(Named("StartButton"))).has_value(); }, 900, "the main menu");
    Tick(SLIDE_FRAMES);
    // The label whose pixels must look the same at the end of the tour.
    if (engine::GameObject* label = Named("OptionsButton")) {
        if (auto* text = label->GetComponentInChildren<engine::Text>())
            textBox = ScreenBoxOf(text->GetGameObject());
    }
    Shoot("menu-day", {}, {{"text", textBox}});
}

void TourSession::Options() {
    if (!Press(Named("OptionsButton"), "the options button")) return;
    Tick(SLIDE_FRAMES);
    Shoot("options");
    // No consent is stored yet: the switch asks for it.
    if (Press(Named("AdsConsentSwitch"), "the consent switch")) {
        Tick(SLIDE_FRAMES);
        Shoot("consent");
        AdsTargetingConsentPopup* popup = Ui() ? Ui()->AdsTargetingConsentPopup.Get() : nullptr;
        if (popup) Press(popup->AcceptButton.Get(), "the consent's accept button");
        Tick(SLIDE_FRAMES);
    }
    Press(Named("CloseOptionsButton"), "the options' close button");
    Tick(SLIDE_FRAMES);
}

void TourSession::Upgrades() {
    GameController* flow = Flow();
    UpgradeMenuController* menu = flow ? flow->UpgradeMenuController.Get() : nullptr;
    if (!menu || !Press(Named("UpgradeButton"), "the upgrades button")) return;
    Tick(SLIDE_FRAMES);
    // The crystal panel's reveal is a scene binding that no control of the menu
    // calls: the tour plays it as the binding would.
    menu->ShowCrystal();
    Tick(40);
    Shoot("crystal-reveal");
    Until([menu] { return !menu->ShowCrystalSequence.IsActive(); }, 5 * SECOND,
          "the end of the crystal's reveal");
    Tick(SETTLE_FRAMES);

    // The crystal's 100 fragments combine into its bonus.
    if (Press(ButtonOf(menu->CrystalCombineButton.Get()), "the crystal's combine button")) {
        Tick(40);
        Shoot("combine-crystal");
        Until([menu] { return !menu->CombineSequence.IsActive(); }, 10 * SECOND, "the end of the combine");
        Tick(SETTLE_FRAMES);
    }
    // A max-health level: the crystal's level-up effect.
    if (Press(ButtonOf(ObjectOf(menu->HealthUpgradeButton)), "the health upgrade")) {
        Tick(20);
        Shoot("level-up");
        Tick(2 * SECOND);
    }

    // Every page from the first, turned by the arrows.
    for (int turn = 0; turn < 8 && PressPoint(ButtonOf(menu->LeftButton.Get())); ++turn) {
        if (!Press(ButtonOf(menu->LeftButton.Get()), "the left arrow")) break;
        Until([menu] { return !menu->ScrollSequence.IsActive(); }, 5 * SECOND, "the page turn");
    }
    const int pages = static_cast<int>(menu->Tabs.size());
    for (int page = 0; page < pages; ++page) {
        // The page's cards pop in one after another once it has unrolled: the
        // picture waits for the last one, with its fragment count and buttons.
        const std::string name = "upgrades-page-" + std::to_string(page + 1);
        Until(
            [menu] {
                for (const auto& card : menu->SpellCards)
                    if (card && card->ShowSequence.IsActive()) return false;
                return true;
            },
            5 * SECOND, "the cards of " + name);
        Tick(SETTLE_FRAMES);
        Shoot(name.c_str());
        if (page + 1 == pages) break;
        if (!Press(ButtonOf(menu->RightButton.Get()), "the right arrow")) break;
        Until([menu] { return !menu->ScrollSequence.IsActive(); }, 5 * SECOND, "the page turn");
    }
    // The fireball's 100 fragments, on whichever page holds its card.
    SpellCard* card = menu->SpellCards.size() > 1 ? menu->SpellCards[1].Get() : nullptr;
    if (card) {
        // The menu was left on its last page; the card is on an earlier one.
        for (int turn = 0; turn < 8 && PressPoint(ButtonOf(menu->LeftButton.Get())) &&
                           !PressPoint(card->CombineButton.Get());
             ++turn) {
            if (!Press(ButtonOf(menu->LeftButton.Get()), "the left arrow")) break;
            Until([menu] { return !menu->ScrollSequence.IsActive(); }, 5 * SECOND, "the page turn");
            Tick(SLIDE_FRAMES);
        }
        if (Press(card->CombineButton.Get(), "the fireball's combine button")) {
            Tick(40);
            Shoot("combine-spell");
            Until([menu] { return !menu->CombineSequence.IsActive(); }, 10 * SECOND,
                  "the end of the combine");
            Tick(SETTLE_FRAMES);
        }
        // A spell level bought: the card's level-up shine.
        if (Press(ButtonOf(ObjectOf(card->UpgradeButton)), "the fireball's upgrade")) {
            Tick(20);
            Shoot("level-up-spell");
            Tick(2 * SECOND);
        }
    }
    Press(ButtonOf(ObjectOf(menu->CloseButton)), "the upgrades' close button");
    Tick(SLIDE_FRAMES);
}

void TourSession::Skins() {
    GameController* flow = Flow();
    SkinMenuController* menu = flow ? flow->SkinMenuController.Get() : nullptr;
    if (!menu || !Press(Named("SkinButton"), "the skins button")) return;
    Tick(SLIDE_FRAMES + 30);
    Shoot("skins");
    Press(ButtonOf(ObjectOf(menu->CloseButton)), "the skins' close button");
    Tick(SLIDE_FRAMES);
}

void TourSession::SharePopup() {
    UIHolder* ui = Ui();
    if (!ui || !Press(ui->ChangeSceneButtonGO.Get(), "the environment button")) return;
    Tick(SLIDE_FRAMES);
    Shoot("share-popup");
    ShareGamePopup* popup = ui->ShareGamePopup.Get();
    if (popup) Press(popup->BackButton.Get(), "the share popup's back button");
    Tick(SLIDE_FRAMES);
}

void TourSession::PressStartAndReady(const char* title) {
    UIHolder* ui = Ui();
    if (!ui || !Press(Named("StartButton"), "the start button")) return;
    StageStartAnimationScript* card = ui->StageStartAnimation.Get();
    if (!card) return Missed("the title card");
    Tick(5);
    Until([card] { return !card->PrimarySequence.IsActive(); }, 20 * SECOND, "the title card");
    Tick(SETTLE_FRAMES);
    Shoot(title);
    Hider* ready = card->ReadyButton.Get();
    Press(ready ? &ready->GetGameObject() : nullptr, "the ready button");
}

void TourSession::FirstStage() {
    PressStartAndReady("title-stage-1");
    GameController* flow = Flow();
    EnemyManager* waves = flow ? flow->EnemyManager.Get() : nullptr;
    if (!waves) return Missed("the stage");
    Tick(30);
    // The tower stands neutral before the first wave.
    EnemyTower* tower = nullptr;
    for (auto& scene : World().GetScenes().LoadedScenes())
        for (engine::GameObject* root : scene->GetRootGameObjects())
            if (!tower) tower = root->GetComponentInChildren<EnemyTower>();
    if (tower)
        Shoot("tower-neutral", {&tower->GetGameObject()}, {{"tower", ScreenBoxOf(tower->GetGameObject())}});

    // The first frame of the first enemy: drawn once with the enemies and once without.
    if (Until([flow] { return !LivingEnemies(*flow).empty(); }, 10 * SECOND, "the first spawn")) {
        std::vector<engine::GameObject*> enemies;
        for (Enemy* enemy : LivingEnemies(*flow)) {
            enemies.push_back(&enemy->GetGameObject());
            seenEnemies.insert(Key(enemy->Id()));
        }
        glm::vec3 crystal = flow->Crystal ? flow->Crystal->GetTransform().Position() : glm::vec3(0.f);
        Shoot("spawn-first-frame", enemies, {{"crystal", ScreenBoxAround(crystal, 3.f, 4.f)}});
    }

    // The HUD slides in as the stage starts: its picture once the pause button
    // and the spells' row stand where a thumb finds them.
    engine::GameObject* hud = Ui() ? Ui()->InGameUI.Get() : nullptr;
    engine::Button* pause = Ui() ? Ui()->PauseButton.Get() : nullptr;
    engine::Button* spell =
        ButtonOf(hud ? hud->FindInDescendants(SpellButtonName(SkillEnum::MagicMissile)) : nullptr);
    std::optional<glm::vec2> lastPause, lastSpell;
    int still = 0;
    Until(
        [&] {
            std::optional<glm::vec2> p = PressPoint(pause), q = PressPoint(spell);
            still = p && q && p == lastPause && q == lastSpell ? still + 1 : 0;
            lastPause = p;
            lastSpell = q;
            return still >= SETTLE_FRAMES;
        },
        10 * SECOND, "the HUD in place");
    Shoot("hud");
}

void TourSession::Spells() {
    GameController* flow = Flow();
    UIHolder* ui = Ui();
    if (!flow || !ui) return;
    engine::GameObject* hud = ui->InGameUI.Get();
    auto spellButton = [hud](SkillEnum skill) {
        return ButtonOf(hud ? hud->FindInDescendants(SpellButtonName(skill)) : nullptr);
    };
    // Let the first walkers come into view.
    Tick(3 * SECOND);
    const glm::vec2 field(static_cast<float>(shape.Width) * 0.5f, static_cast<float>(shape.Height) * 0.55f);
    engine::InputState& input = World().GetInput();

    // The missile: a tap at the nearest walker, then its hit's flash.
    if (Press(spellButton(SkillEnum::MagicMissile), "the missile's button")) {
        Tick(10);
        Shoot("spell-missile-selected");
        std::optional<glm::vec2> aim = NearestWalker();
        input.InjectClick(aim ? *aim : field);
        Tick(8);
        Shoot("spell-missile-aimed");
        // Every creature of the stage, the dying too: a missile's hit often kills, and
        // the flash shows on the falling body.
        auto flashing = [flow] {
            EnemyManager* waves = flow->EnemyManager.Get();
            if (!waves) return false;
            for (const auto* root :
                 {&waves->runnersRoot, &waves->shootersRoot, &waves->bossesRoot, &waves->conquerorsRoot})
                if (engine::GameObject* group = root->Get())
                    for (Enemy* enemy : group->GetComponentsInChildren<Enemy>())
                        if (enemy->DamageSequence.IsActive()) return true;
            return false;
        };
        // Taps at the walker nearest the crystal until a missile strikes.
        for (int tries = 0; tries < 12 && !flashing(); ++tries) {
            if (std::optional<glm::vec2> at = NearestWalker()) input.InjectClick(*at);
            for (int f = 0; f < 40 && !flashing(); ++f)
                Tick();
        }
        if (flashing())
            Shoot("hit-flash");
        else
            Missed("a hit's flash");
    }
    // The fireball and the spear: chosen, then held on the field in slow motion.
    for (auto [skill, name] :
         {std::pair{SkillEnum::FireBall, "fireball"}, std::pair{SkillEnum::MagicSpear, "spear"}}) {
        Tick(SECOND);
        if (!Press(spellButton(skill), std::string("the ") + name + "'s button")) continue;
        Tick(10);
        Shoot(("spell-" + std::string(name) + "-selected").c_str());
        input.InjectMouseButton(engine::MouseButton::Left, true, field);
        Tick(20);
        input.InjectMouseMove(field + glm::vec2(static_cast<float>(shape.Width) * 0.05f, 0.f));
        Tick(20);
        Shoot(("spell-" + std::string(name) + "-aimed").c_str());
        input.InjectMouseButton(engine::MouseButton::Left, false,
                                field + glm::vec2(static_cast<float>(shape.Width) * 0.05f, 0.f));
        Tick(SECOND);
    }
    // The bolt fall is cast as its button is pressed.
    if (Press(spellButton(SkillEnum::BoltFall), "the bolt fall's button")) {
        Tick(10);
        Shoot("spell-bolt-fall-selected");
        Tick(50);
        Shoot("spell-bolt-fall-cast");
    }
    Press(spellButton(SkillEnum::MagicMissile), "the missile's button");
}

void TourSession::Tower() {
    GameController* flow = Flow();
    EnemyTower* tower = nullptr;
    for (auto& scene : World().GetScenes().LoadedScenes())
        for (engine::GameObject* root : scene->GetRootGameObjects())
            if (!tower) tower = root->GetComponentInChildren<EnemyTower>();
    if (!flow || !tower) return Missed("the enemy tower");
    engine::Handle<EnemyTower> held(tower);
    auto box = [this, held] { return held ? ScreenBoxOf(held->GetGameObject()) : TourBox{}; };
    // Whether a conqueror comes is the stage's draw (and when, its spawn count):
    // without one on its way, the tour has the spawner send one now, so that every
    // seed shows the capture. The walkers are cleared meanwhile to spare the crystal.
    EnemyManager* waves = flow->EnemyManager.Get();
    engine::GameObject* conquerors = waves ? waves->conquerorsRoot.Get() : nullptr;
    bool coming = conquerors && !conquerors->GetComponentsInChildren<Enemy>().empty();
    if (waves && held->State() == TowerState::Empty && !coming) {
        std::vector<engine::Template> one;
        waves->AddEnemiesToSpawnForWave(0, waves->conquerorRacesToSpawn, 1, one);
        waves->StartCoroutine(waves->Spawn(std::move(one), waves->conquerorsRoot, 0.f, false, true));
    }
    for (int frame = 0; frame < 90 * SECOND && held && !(capturedShot && beingCapturedShot); ++frame) {
        for (Enemy* enemy : LivingEnemies(*flow))
            if (!conquerors || !enemy->GetGameObject().GetTransform().IsChildOf(conquerors->GetTransform()))
                enemy->TakeDamage(1e7f, 0.f, enemy->GetTransform().Position());
        Tick();
    }
    if (!held || !capturedShot) return Missed("the captured tower");

    // Missiles at the taken tower until it falls, as a player brings it down.
    engine::InputState& input = World().GetInput();
    for (int tap = 0; tap < 60 && held && held->State() == TowerState::TakenOver; ++tap) {
        // The middle of its body, or the nearest point of it that no control covers.
        for (float height : {6.f, 8.f, 4.f, 10.f, 12.f})
            if (std::optional<glm::vec2> at = PlayFieldPoint(
                    World(), *flow, held->GetTransform().Position() + glm::vec3(0.f, height, 0.f))) {
                input.InjectClick(*at);
                break;
            }
        Tick(15);
    }
    if (!held || held->State() != TowerState::Destroyed) return Missed("the tower's fall");
    Tick(SECOND);
    Shoot("tower-destroying", {&held->GetGameObject()}, {{"tower", box()}});
    Tick(static_cast<int>(EnemyTower::DESTROY_SECONDS * SECOND));
    Shoot("tower-destroyed", {&held->GetGameObject()}, {{"tower", box()}});
}

void TourSession::BossAndPause() {
    GameController* flow = Flow();
    UIHolder* ui = Ui();
    EnemyManager* waves = flow ? flow->EnemyManager.Get() : nullptr;
    if (!waves || !ui) return;
    // The waves are cleared by damage (what the spells would do, in a fraction of
    // the time) until the boss of the last wave comes; the next wave's start
    // restores the tower on the way.
    auto boss = [waves]() -> Enemy* {
        engine::GameObject* root = waves->bossesRoot.Get();
        if (!root) return nullptr;
        for (Enemy* enemy : root->GetComponentsInChildren<Enemy>())
            if (!enemy->Dead) return enemy;
        return nullptr;
    };
    EnemyTower* tower = nullptr;
    for (auto& scene : World().GetScenes().LoadedScenes())
        for (engine::GameObject* root : scene->GetRootGameObjects())
            if (!tower) tower = root->GetComponentInChildren<EnemyTower>();
    engine::Handle<EnemyTower> held(tower);
    bool restoredShot = false;
    for (int frame = 0; frame < 240 * SECOND && !boss(); ++frame) {
        KillAll();
        Tick();
        if (!restoredShot && held && held->State() == TowerState::Empty) {
            Tick(SECOND + 20);
            if (held)
                Shoot("tower-restored", {&held->GetGameObject()},
                      {{"tower", ScreenBoxOf(held->GetGameObject())}});
            restoredShot = true;
        }
    }
    if (!restoredShot) Missed("the restored tower");
    if (!boss()) return Missed("the boss");
    // Its bar shows from the first hit on: the boss walks up to the near half
    // of its road, and missiles are tapped at it until one strikes.
    Until(
        [&] {
            Enemy* b = boss();
            glm::vec3 crystal = flow->Crystal ? flow->Crystal->GetTransform().Position() : glm::vec3(0.f);
            return b && glm::distance(b->GetTransform().Position(), crystal) < BOSS_SHOT_DISTANCE;
        },
        60 * SECOND, "the boss near the crystal");
    engine::InputState& input = World().GetInput();
    for (int tries = 0; tries < 12 && boss() && !boss()->HealthBar(); ++tries) {
        if (std::optional<glm::vec2> at =
                PlayFieldPoint(World(), *flow, boss()->GetTransform().Position() + glm::vec3(0.f, 2.f, 0.f)))
            input.InjectClick(*at);
        for (int f = 0; f < 40 && boss() && !boss()->HealthBar(); ++f)
            Tick();
    }
    if (!boss() || !boss()->HealthBar()) return Missed("the boss's health bar");
    // The hit's flash fades before the picture.
    Tick(SECOND / 2);
    if (Enemy* b = boss()) {
        engine::Image* bar = b->HealthBar();
        Shoot("boss", {},
              {{"boss", ScreenBoxAround(b->GetTransform().Position(), 2.f, 6.f)},
               {"bar", bar ? ScreenBoxOf(bar->GetGameObject()) : TourBox{}}});
    }

    if (Press(ui->PauseButton.Get(), "the pause button")) {
        Tick(40);
        Shoot("pause");
        Press(Named("ResumeButton"), "the resume button");
        Tick(10);
    }
}

void TourSession::Victory() {
    GameController* flow = Flow();
    UIHolder* ui = Ui();
    if (!flow || !ui) return;
    for (int frame = 0; frame < 120 * SECOND && !flow->AwaitingRestart; ++frame) {
        KillAll();
        Tick();
    }
    if (!flow->AwaitingRestart) return Missed("the victory");
    Tick(40);
    Shoot("victory");
    GameOverSummaryScript* summary = ui->GameOverSummaryScript.Get();
    if (!summary) return Missed("the summary");
    UntilTheSummaryStands(*summary, "the summary");
    Tick(SECOND);
    Shoot("summary");
    // The video doubles the stage's gold (consent was given in the options).
    if (Press(summary->AdButton.Get(), "the summary's video button")) {
        engine::Scene* scene = flow->GetGameObject().GetScene();
        auto* network = scene && scene->GetContainer()
                            ? scene->GetContainer()->TryResolve<HouseVideoAdNetwork>()
                            : nullptr;
        Tick(10);
        if (network) Until([network] { return !network->IsPlaying(); }, 90 * SECOND, "the video's end");
        Tick(2 * SECOND);
        Shoot("summary-doubled");
    }
    // A chest draws gold or a skin card by chance: this one is opened as a skin card.
    ClaimAndContinue(ChestDropTypeEnum::SkinCard, "chest-skin-card");
}

void TourSession::ClaimAndContinue(std::optional<ChestDropTypeEnum> chest, const char* chestMoment) {
    UIHolder* ui = Ui();
    GameOverSummaryScript* summary = ui ? ui->GameOverSummaryScript.Get() : nullptr;
    if (!summary) return Missed("the summary");
    if (!Press(summary->ClaimButton.Get(), "the claim button")) return;
    if (!Until([summary] { return summary->CanClickChests(); }, 10 * SECOND, "the chests to choose from"))
        return;
    Tick(SETTLE_FRAMES);
    // The victory filled the mana; a mana chest pays only below full, so the
    // tour's profile spends it first.
    if (chest == ChestDropTypeEnum::Mana)
        if (PlayerService* profile = Profile()) profile->Mana = 2;
    if (!ChestTap()) return Missed("a chest to tap");
    if (chest) OpenChestAs(*chest);
    // The result box comes a while after the content has risen (Continue
    // grows meanwhile, and again with the box): the picture waits for the box
    // and for Continue to stand beneath it.
    engine::GameObject* box = summary->ChestSummary.Get();
    engine::Button* next = ButtonOf(summary->ContinueButton.Get());
    Until([box] { return box && box->ActiveInHierarchy(); }, CHEST_OPEN_FRAMES + CHEST_SHOW_FRAMES,
          std::string("the result box of ") + chestMoment);
    Until([this, summary, next] { return !summary->IsShowing() && PressPoint(next).has_value(); }, 5 * SECOND,
          std::string("the continue button of ") + chestMoment);
    Tick(SETTLE_FRAMES);
    Shoot(chestMoment);
    Press(summary->ContinueButton.Get(), "the continue button", 20 * SECOND);
    Until([this] { return PressPoint(ButtonOf(Named("StartButton"))).has_value(); }, 20 * SECOND,
          "the menu after the summary");
    Tick(SLIDE_FRAMES);
}

bool TourSession::ChestTap() {
    UIHolder* ui = Ui();
    GameOverSummaryScript* summary = ui ? ui->GameOverSummaryScript.Get() : nullptr;
    if (!summary || !summary->UI3DCamera || !summary->ChestHolder3D) return false;
    for (UIChest* chest : summary->ChestHolder3D->GetComponentsInChildren<UIChest>()) {
        glm::vec3 screen = summary->UI3DCamera->WorldToScreenPoint(chest->GetTransform().Position() +
                                                                   glm::vec3(0.f, -0.2f, 0.f));
        if (screen.z <= 0.f || screen.x < 0.f || screen.y < 0.f ||
            screen.x >= static_cast<float>(shape.Width) || screen.y >= static_cast<float>(shape.Height))
            continue;
        World().GetInput().InjectClick({std::floor(screen.x), std::floor(screen.y)});
        Tick(2);
        return true;
    }
    return false;
}

void TourSession::OpenChestAs(ChestDropTypeEnum kind) {
    // A chest draws only gold or a skin card (the mana and spell-card kinds come
    // from the flow's rules alone): the tour hands the flow the chest's opening
    // with the kind it wants in place of the drawn one, for this one chest.
    GameController* flow = Flow();
    engine::Scene* scene = flow ? flow->GetGameObject().GetScene() : nullptr;
    GameEventBus* bus =
        scene && scene->GetContainer() ? scene->GetContainer()->TryResolve<GameEventBus>() : nullptr;
    if (!flow || !bus) return Missed("the opened chest");
    engine::Handle<GameController> held(flow);
    bool opened = false;
    bus->Off(flow, &GameController::OnChestOpened);
    bus->On<ChestOpenedEvent>(this, [held, kind, &opened](ChestOpenedEvent& e) {
        e.DropType = kind;
        opened = true;
        if (held) held->OnChestOpened(e);
    });
    Until([&opened] { return opened; }, CHEST_OPEN_FRAMES + SECOND, "the chest's opening");
    bus->Off<ChestOpenedEvent>(this);
    if (held) bus->On(held.Get(), &GameController::OnChestOpened);
}

void TourSession::LaterStage(int stage, const char* title, std::optional<ChestDropTypeEnum> chest) {
    PlayerService* profile = Profile();
    if (!profile) return Missed("the profile");
    profile->Stage = stage;
    app->Store().SetInt(profile_keys::STAGE, stage);
    PressStartAndReady(title);
    GameController* flow = Flow();
    if (!flow) return;
    for (int frame = 0; frame < 400 * SECOND && !flow->AwaitingRestart; ++frame) {
        KillAll();
        Tick();
    }
    if (!flow->AwaitingRestart) return Missed("the victory of stage " + std::to_string(stage));
    UIHolder* ui = Ui();
    GameOverSummaryScript* summary = ui ? ui->GameOverSummaryScript.Get() : nullptr;
    if (!summary) return;
    Until(
        [summary] {
            return summary->GetGameObject().ActiveInHierarchy() && !summary->IsShowing() &&
                   summary->ClaimButton && summary->ClaimButton->GetTransform().LocalScale().x > 0.99f;
        },
        30 * SECOND, "the summary of stage " + std::to_string(stage));
    const char* moment = !chest                                   ? "chest"
                         : *chest == ChestDropTypeEnum::Gold      ? "chest-gold"
                         : *chest == ChestDropTypeEnum::Mana      ? "chest-mana"
                         : *chest == ChestDropTypeEnum::SkillCard ? "chest-spell-card"
                                                                  : "chest-skin-card";
    ClaimAndContinue(chest, moment);
}

void TourSession::LostStage(int stage, const char* title) {
    PlayerService* profile = Profile();
    if (!profile) return Missed("the profile");
    profile->Stage = stage;
    app->Store().SetInt(profile_keys::STAGE, stage);
    PressStartAndReady(title);
    GameController* flow = Flow();
    if (!flow) return;
    // The crystal falls to the stage's walkers.
    Until([flow] { return flow->GameOvered; }, 600 * SECOND, "the defeat");
    Tick(40);
    Shoot("defeat");
    UIHolder* ui = Ui();
    GameOverSummaryScript* summary = ui ? ui->GameOverSummaryScript.Get() : nullptr;
    if (!summary) return Missed("the defeat's summary");
    UntilTheSummaryStands(*summary, "the defeat's summary");
    Tick(SECOND);
    Shoot("defeat-summary");
    Press(summary->ClaimButton.Get(), "the defeat's claim button");
    // A defeat reloads the game.
    Until([this] { return PressPoint(ButtonOf(Named("StartButton"))).has_value(); }, 60 * SECOND,
          "the menu after the defeat");
    Tick(SLIDE_FRAMES);
    Shoot("menu-end", {}, {{"text", textBox}});
}

void TourSession::Night() {
    UIHolder* ui = Ui();
    if (!ui || !Press(ui->ChangeSceneButtonGO.Get(), "the environment button")) return;
    Tick(SLIDE_FRAMES);
    ShareGamePopup* popup = ui->ShareGamePopup.Get();
    // The fifth share unlocks the night, and the valley changes to it at once.
    if (!popup || !Press(popup->ShareButton.Get(), "the share button")) return;
    Tick(10);
    Until(
        [this] {
            return Flow() && Flow()->CurrentEnviroScene() == GameController::NIGHT_ENVIRONMENT &&
                   PressPoint(ButtonOf(Named("StartButton"))).has_value();
        },
        60 * SECOND, "the night's menu");
    Tick(SLIDE_FRAMES);
    Shoot("menu-night");
}

// ---- looking ----------------------------------------------------------------

void TourSession::Shoot(const char* moment, std::vector<engine::GameObject*> hide,
                        std::vector<std::pair<std::string, TourBox>> boxes) {
    if (quitting) return;
    TourPicture picture;
    picture.Moment = moment;
    picture.Width = shape.Width;
    picture.Height = shape.Height;
    const std::string stem =
        std::string(moment) + "-" + std::to_string(shape.Width) + "x" + std::to_string(shape.Height);
    picture.File = stem + ".png";
    if (!window->SaveScreenshot(World(), (settings.Directory / picture.File).string())) {
        err << "tour: " << moment << ": " << window->Error() << "\n";
        failed = true;
        return;
    }
    if (!hide.empty()) {
        std::vector<std::pair<engine::GameObject*, bool>> was;
        for (engine::GameObject* object : hide)
            if (object) {
                was.emplace_back(object, object->ActiveSelf());
                object->SetActive(false);
            }
        picture.WithoutFile = stem + "-without.png";
        if (!window->SaveScreenshot(World(), (settings.Directory / picture.WithoutFile).string())) {
            err << "tour: " << moment << " without its subject: " << window->Error() << "\n";
            failed = true;
        }
        for (auto& [object, active] : was)
            object->SetActive(active);
    }
    for (auto& [name, box] : boxes)
        picture.Boxes[name] = box;
    pictures.push_back(std::move(picture));
    // The walk ends once it has every moment up to the last one asked for (a
    // capture comes when it comes, so those may be taken in another order).
    taken.insert(moment);
    if (!settings.LastMoment.empty()) {
        std::vector<TourMoment> wanted = TourMoments(settings.LastMoment);
        quitting = std::all_of(wanted.begin(), wanted.end(),
                               [this](const TourMoment& m) { return taken.count(m.Name) > 0; });
    }
}

TourBox TourSession::ScreenBoxOf(const engine::GameObject& element) const {
    if (auto* rect = element.GetComponent<engine::RectTransform>()) {
        engine::Rect area = rect->ScreenRect();
        return {static_cast<int>(std::floor(area.min.x)), static_cast<int>(std::floor(area.min.y)),
                static_cast<int>(std::ceil(area.max.x)), static_cast<int>(std::ceil(area.max.y))};
    }
    // A thing of the world: the box around its renderers' positions, seen by the main camera.
    GameController* flow = Flow();
    engine::Camera* camera = flow ? flow->MainCamera.Get() : nullptr;
    if (!camera) return {};
    glm::vec3 foot = element.GetTransform().Position();
    return ScreenBoxAround(foot, 4.f, 14.f);
}

TourBox TourSession::ScreenBoxAround(glm::vec3 foot, float radius, float height) const {
    GameController* flow = Flow();
    engine::Camera* camera = flow ? flow->MainCamera.Get() : nullptr;
    if (!camera) return {};
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (int corner = 0; corner < 8; ++corner) {
        glm::vec3 p = foot + glm::vec3((corner & 1) ? radius : -radius, (corner & 2) ? height : 0.f,
                                       (corner & 4) ? radius : -radius);
        glm::vec3 s = camera->WorldToScreenPoint(p);
        if (s.z <= 0.f) continue;
        lo = glm::min(lo, glm::vec2(s));
        hi = glm::max(hi, glm::vec2(s));
    }
    if (hi.x < lo.x) return {};
    TourBox box{static_cast<int>(std::floor(lo.x)), static_cast<int>(std::floor(lo.y)),
                static_cast<int>(std::ceil(hi.x)), static_cast<int>(std::ceil(hi.y))};
    box.X0 = std::clamp(box.X0, 0, shape.Width);
    box.X1 = std::clamp(box.X1, 0, shape.Width);
    box.Y0 = std::clamp(box.Y0, 0, shape.Height);
    box.Y1 = std::clamp(box.Y1, 0, shape.Height);
    return box;
}

void TourSession::Missed(const std::string& what) {
    if (quitting) return;
    err << "tour " << shape.Width << "x" << shape.Height << ": did not reach " << what << "\n";
    failed = true;
}

// ---- acting -----------------------------------------------------------------

void TourSession::Tick(int frames) {
    // The frames between the pictures are not drawn: the game runs as headless.
    for (int frame = 0; frame < frames && !quitting; ++frame) {
        // The window's events: a close or Ctrl-C ends the tour.
        if (!window->PumpEvents(World())) {
            quitting = true;
            err << "tour: the window was closed\n";
            failed = true;
            return;
        }
        app->RunFrames(1);
        ++framesRun;
        if (DrawsEveryFrame()) {
            window->Present(World());
            ++framesDrawn;
        }
        WatchTower();
    }
}

bool TourSession::DrawsEveryFrame() const {
    // The title cards and the summaries' count are drawn frame by frame, as a
    // player's window draws them: their growing texts pass glyphs of many sizes
    // through the font atlas, which a session of play fills and starts again.
    UIHolder* ui = Ui();
    if (!ui) return false;
    GameOverSummaryScript* summary = ui->GameOverSummaryScript.Get();
    StageStartAnimationScript* card = ui->StageStartAnimation.Get();
    return (summary && summary->IsShowing()) || (card && card->PrimarySequence.IsActive());
}

void TourSession::WatchTower() {
    // A capture may come at any moment of the stage: its pictures are taken when it does.
    if (capturedShot) return;
    if (!watchedTower) {
        for (auto& scene : World().GetScenes().LoadedScenes())
            for (engine::GameObject* root : scene->GetRootGameObjects())
                if (EnemyTower* tower = root->GetComponentInChildren<EnemyTower>()) watchedTower = tower;
        if (!watchedTower) return;
    }
    if (framesTaken < 0) {
        if (watchedTower->State() == TowerState::TakenOver) framesTaken = 0;
        return;
    }
    ++framesTaken;
    engine::GameObject& tower = watchedTower->GetGameObject();
    if (framesTaken == static_cast<int>(EnemyTower::CAPTURE_SECONDS * SECOND / 2)) {
        Shoot("tower-being-captured", {&tower}, {{"tower", ScreenBoxOf(tower)}});
        beingCapturedShot = true;
    } else if (framesTaken == static_cast<int>(EnemyTower::CAPTURE_SECONDS * SECOND) + SECOND) {
        Shoot("tower-captured", {&tower}, {{"tower", ScreenBoxOf(tower)}});
        capturedShot = true;
    }
}

bool TourSession::UntilTheSummaryStands(GameOverSummaryScript& summary, const std::string& what) {
    return Until(
        [&summary] {
            return summary.GetGameObject().ActiveInHierarchy() && !summary.IsShowing() &&
                   summary.ClaimButton && summary.ClaimButton->GetTransform().LocalScale().x > 0.99f;
        },
        30 * SECOND, what);
}

bool TourSession::Until(const std::function<bool()>& done, int limit, const std::string& what) {
    for (int frame = 0; frame < limit && !quitting; ++frame) {
        if (done()) return true;
        Tick();
    }
    if (done()) return true;
    Missed(what);
    return false;
}

std::optional<glm::vec2> TourSession::PressPoint(engine::Button* button) const {
    if (!button || !button->IsActiveAndEnabled() || !button->Interactable()) return std::nullopt;
    auto* rect = button->GetGameObject().GetComponent<engine::RectTransform>();
    if (!rect) return std::nullopt;
    engine::Rect area = rect->ScreenRect();
    if (area.Size().x < MIN_PRESS_SIZE || area.Size().y < MIN_PRESS_SIZE) return std::nullopt;
    glm::vec2 point = glm::floor(area.Center());
    if (point.x < 0.f || point.y < 0.f || point.x >= static_cast<float>(shape.Width) ||
        point.y >= static_cast<float>(shape.Height))
        return std::nullopt;
    engine::GameObject* hit = World().GetUI().Raycast(point);
    if (!hit || (hit != &button->GetGameObject() && !hit->GetTransform().IsChildOf(button->GetTransform())))
        return std::nullopt;
    return point;
}

bool TourSession::Press(engine::Button* button, const std::string& what, int limit) {
    engine::Handle<engine::Button> held(button);
    int still = 0;
    std::optional<glm::vec2> last;
    for (int frame = 0; frame < limit && !quitting; ++frame) {
        std::optional<glm::vec2> point = held ? PressPoint(held.Get()) : std::nullopt;
        still = point && last && *point == *last ? still + 1 : 0;
        last = point;
        if (point && still >= SETTLE_FRAMES) {
            World().GetInput().InjectClick(*point);
            Tick(2);
            return true;
        }
        Tick();
    }
    Missed(what);
    return false;
}

bool TourSession::Press(engine::GameObject* object, const std::string& what, int limit) {
    return Press(ButtonOf(object), what, limit);
}

engine::GameObject* TourSession::Named(const char* name) const {
    UIHolder* ui = Ui();
    engine::GameObject* found = ui ? ui->GetGameObject().FindInDescendants(name) : nullptr;
    return found ? found : World().Find(name);
}

std::optional<glm::vec2> TourSession::NearestWalker() const {
    GameController* flow = Flow();
    if (!flow) return std::nullopt;
    glm::vec3 crystal = flow->Crystal ? flow->Crystal->GetTransform().Position() : glm::vec3(0.f);
    std::optional<glm::vec2> at;
    float nearest = 1e9f;
    for (Enemy* enemy : LivingEnemies(*flow)) {
        glm::vec3 p = enemy->GetTransform().Position();
        std::optional<glm::vec2> point = PlayFieldPoint(World(), *flow, p + BODY_HEIGHT);
        if (point && glm::distance(p, crystal) < nearest) {
            nearest = glm::distance(p, crystal);
            at = point;
        }
    }
    return at;
}

void TourSession::KillAll() {
    GameController* flow = Flow();
    if (!flow) return;
    for (Enemy* enemy : LivingEnemies(*flow))
        enemy->TakeDamage(1e7f, 0.f, enemy->GetTransform().Position());
}

GameController* TourSession::Flow() const {
    engine::GameObject* object = World().Find("GameController");
    return object ? object->GetComponent<GameController>() : nullptr;
}

UIHolder* TourSession::Ui() const {
    GameController* flow = Flow();
    return flow ? flow->UI.Get() : nullptr;
}

PlayerService* TourSession::Profile() const {
    GameController* flow = Flow();
    engine::Scene* scene = flow ? flow->GetGameObject().GetScene() : nullptr;
    engine::Container* container = scene ? scene->GetContainer() : nullptr;
    return container ? container->TryResolve<PlayerService>() : nullptr;
}

engine::World& TourSession::World() const {
    return app->World();
}

}  // namespace velmora
