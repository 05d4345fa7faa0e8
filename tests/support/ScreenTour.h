#pragma once
// Every screen a player meets, reached as a player reaches it, pressed by
// touch: the menu, each upgrade page, the skins, the options with the consent
// prompt, the share popup, the stage's title card, the HUD, the pause menu and
// the summary of a won stage. At each one `visit` is called with its name.
// The same walk runs headless and in the window: the caller gives the world
// and the way frames run. PrepareStore gives a profile that shows every page
// of the upgrades and the menu's stage.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "enemies/Enemy.h"
#include "enemies/EnemyManager.h"
#include "engine/input/InputState.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "flow/GameController.h"
#include "flow/UIHolder.h"
#include "loot/GameOverSummaryScript.h"
#include "presentation/StageStartAnimationScript.h"

namespace velmora::testing {

class ScreenTour {
public:
    using Visit = std::function<void(const std::string& screen)>;

    ScreenTour(engine::World& world, std::function<void(int frames)> tick)
        : world(world), tick(std::move(tick)) {}

    // A finger down and up at the centre of the active object named `name`.
    bool Tap(std::string_view name) {
        engine::GameObject* object = world.Find(name);
        EXPECT_NE(object, nullptr) << name << " is not on the screen";
        if (!object) return false;
        glm::vec2 at = object->GetComponent<engine::RectTransform>()->ScreenRect().Center();
        world.GetInput().InjectTouch(FINGER, engine::TouchPhase::Began, at);
        tick(1);
        world.GetInput().InjectTouch(FINGER, engine::TouchPhase::Ended, at);
        tick(1);
        return true;
    }

    // Every spell bought and gold to spend: the upgrade menu shows all its pages and prices.
    static void PrepareStore(engine::KeyValueStore& store) {
        for (int s = 1; s < 4; ++s)
            store.SetInt("SpellDamage_" + std::to_string(s), 1);
        store.SetInt("Gold", 500);
        store.SetInt("Stage", 2);  // the menu shows its stage from the second on
    }

    // With `playTheStage` false the walk ends on the pause menu (the window's
    // frames are too slow to win a stage in a test).
    void Run(const Visit& visit, bool playTheStage = true) {
        GameController* flow = Controller();
        ASSERT_NE(flow, nullptr);
        for (int frames = 0; frames < 400 && !MenuShown(); ++frames)
            tick(1);
        ASSERT_TRUE(MenuShown());
        tick(SETTLE);
        visit("menu");

        ASSERT_TRUE(Tap("UpgradeButton"));
        tick(CARDS_SETTLE);
        // The pages, as far as the arrow leads (a profile with the spells bought shows them all).
        for (int page = 1; page <= MAX_UPGRADE_PAGES; ++page) {
            visit("upgrades page " + std::to_string(page));
            if (!world.Find("RightButton")) break;
            ASSERT_TRUE(Tap("RightButton"));
            tick(CARDS_SETTLE);
        }
        TapInside("UpgradeMenu", "CloseButton");
        tick(SETTLE);

        ASSERT_TRUE(Tap("SkinButton"));
        tick(SETTLE);
        visit("skins");
        TapInside("SkinMenu", "CloseButton");
        tick(SETTLE);

        ASSERT_TRUE(Tap("OptionsButton"));
        tick(SETTLE);
        visit("options");
        ASSERT_TRUE(Tap("AdsConsentSwitch"));  // no consent yet: the prompt asks
        tick(SETTLE);
        visit("consent prompt");
        ASSERT_TRUE(Tap("DeclineButton"));
        tick(SETTLE);
        ASSERT_TRUE(Tap("CloseOptionsButton"));
        tick(SETTLE);

        ASSERT_TRUE(Tap("ChangeSceneButton"));  // the night is locked: the share popup
        tick(SETTLE);
        visit("share popup");
        ASSERT_TRUE(Tap("BackButton"));
        tick(SETTLE);

        ASSERT_TRUE(Tap("StartButton"));
        StageStartAnimationScript* card = flow->UI->StageStartAnimation.Get();
        ASSERT_NE(card, nullptr);
        for (int frames = 0; frames < 600 && card->PrimarySequence.IsActive(); ++frames)
            tick(1);
        tick(10);
        visit("title card");
        ASSERT_TRUE(Tap("ReadyButton"));
        tick(SETTLE);
        visit("hud");
        ASSERT_TRUE(Tap("PauseButton"));
        tick(SETTLE);
        visit("pause");
        ASSERT_TRUE(Tap("ResumeButton"));
        tick(SETTLE);
        if (!playTheStage) return;

        // The stage won as the spells would win it, then its summary.
        EnemyManager& waves = *flow->EnemyManager;
        for (int frames = 0; frames < 60 * 240 && !flow->AwaitingRestart; ++frames) {
            for (auto* root :
                 {&waves.runnersRoot, &waves.shootersRoot, &waves.bossesRoot, &waves.conquerorsRoot})
                if (*root)
                    for (Enemy* enemy : (*root)->GetComponentsInChildren<Enemy>())
                        if (!enemy->Dead) enemy->TakeDamage(1e7f, 0.f, enemy->GetTransform().Position());
            tick(1);
        }
        ASSERT_TRUE(flow->AwaitingRestart) << "the stage is won";
        GameOverSummaryScript* summary = flow->UI->GameOverSummaryScript.Get();
        for (int frames = 0; frames < 60 * 30; ++frames) {
            if (summary->GetGameObject().ActiveInHierarchy() && !summary->IsShowing() &&
                summary->ClaimButton->GetTransform().LocalScale().x > 0.99f)
                break;
            tick(1);
        }
        tick(SETTLE);
        visit("summary");
    }

    static constexpr int SETTLE = 75;         // a panel's one-second slide and a margin
    static constexpr int CARDS_SETTLE = 200;  // the spell cards dissolve in, then their buttons pop
    static constexpr int MAX_UPGRADE_PAGES = 4;
    static constexpr int FINGER = 3;

private:
    GameController* Controller() {
        engine::GameObject* object = world.Find("GameController");
        return object ? object->GetComponent<GameController>() : nullptr;
    }
    bool MenuShown() {
        GameController* flow = Controller();
        UIHolder* ui = flow ? flow->UI.Get() : nullptr;
        return ui && ui->MainMenu && ui->MainMenu->ActiveInHierarchy();
    }
    void TapInside(std::string_view parent, std::string_view name) {
        engine::GameObject* root = world.Find(parent);
        ASSERT_NE(root, nullptr) << parent;
        engine::GameObject* object = root->FindInDescendants(name);
        ASSERT_NE(object, nullptr) << name;
        glm::vec2 at = object->GetComponent<engine::RectTransform>()->ScreenRect().Center();
        world.GetInput().InjectTouch(FINGER, engine::TouchPhase::Began, at);
        tick(1);
        world.GetInput().InjectTouch(FINGER, engine::TouchPhase::Ended, at);
        tick(1);
    }

    engine::World& world;
    std::function<void(int)> tick;
};

}  // namespace velmora::testing
