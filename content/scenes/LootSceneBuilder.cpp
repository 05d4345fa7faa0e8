/*
 * Fills the UIHolder with the loot templates, gives the wave manager its chest templates, builds
 * the summary and binds the HUD's restart button to the flow. The UIHolder must already carry the
 * HUD, because the restart button is looked up there and not created.
 */
#include "content/scenes/LootSceneBuilder.h"

#include "content/scenes/SummaryBuilder.h"
#include "content/templates/ContentAssets.h"
#include "content/templates/LootTemplates.h"
#include "enemies/EnemyManager.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "flow/FlowParts.h"
#include "flow/UIHolder.h"

namespace velmora {

void LootSceneBuilder::Build(engine::World& world, GameController& controller, UIHolder& ui,
                             const ContentAssets& assets) {
    ui.CoinTemplate = LootTemplates::Coin(assets.Materials);
    ui.ManaBallTemplate = LootTemplates::ManaBall(assets.Materials);
    ui.ChestCoinTemplate = LootTemplates::ChestCoin(assets.Materials);
    ui.ChestManaBallTemplate = LootTemplates::ChestManaBall(assets.Materials);
    ui.SkinCardTemplate = LootTemplates::SkinCard(assets.Materials);
    ui.SkillCardTemplate = LootTemplates::SkillCard(assets.Materials);
    FlowParts flow = FlowParts::Of(controller);
    // The wave manager is reached through the controller's parts. If there is none, only the chest
    // drops are skipped and the summary is still built.
    if (EnemyManager* waves = flow.EnemyManager.Get())
        waves->DropChests = LootTemplates::DropChests(assets.Materials);
    SummaryBuilder::Build(world, controller, ui);
    // The HUD's victory restart button takes the same way back as the summary.
    if (engine::GameObject* button = ui.VictoryRestartButton.Get())
        if (auto* press = button->GetComponent<engine::Button>())
            BindFlowCommand(*press, flow.Flow, FlowCommandEnum::VictoryRestart);
}

}  // namespace velmora
