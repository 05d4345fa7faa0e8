// GameController: the development keyboard shortcuts, tested every frame in
// this order (a key counts on the frame it goes down):
//   G   1000 gold
//   D   50 damage to the crystal
//   M   the next magic-missile skin (after the last, the first)
//   W   a won stage with made-up tallies (10 kills, 200 gold, 6 mana)
#include "engine/input/InputState.h"
#include "engine/scene/World.h"
#include "flow/GameController.h"
#include "profile/MagicMissileSkinsEnum.h"
#include "profile/PlayerService.h"

namespace velmora {

namespace {
constexpr int DEV_GOLD = 1000;
constexpr float DEV_DAMAGE = 50.f;
constexpr int DEV_VICTORY_KILLS = 10;
constexpr int DEV_VICTORY_GOLD = 200;
constexpr int DEV_VICTORY_MANA = 6;
}  // namespace

void GameController::Update() {
    if (glm::ivec2(GetWorld().ScreenWidth(), GetWorld().ScreenHeight()) != fittedScreen) RefitToScreen();
    PauseOnFocusLoss();
    if (DevelopmentShortcuts) HandleDevelopmentKeys();
}

void GameController::HandleDevelopmentKeys() {
    engine::InputState& input = GetInput();
    if (input.GetKeyDown(engine::KeyFromChar('g'))) _playerService->ReceiveGold(DEV_GOLD);
    if (input.GetKeyDown(engine::KeyFromChar('d'))) _playerService->TakeDamage(DEV_DAMAGE);
    if (input.GetKeyDown(engine::KeyFromChar('m'))) {
        int next =
            (static_cast<int>(_playerService->MagicMissileSkinSelected) + 1) % MAGIC_MISSILE_SKIN_COUNT;
        _playerService->SetMagicMissileSkin(static_cast<MagicMissileSkinsEnum>(next));
        ReinitializeMagicMissiles();
    }
    if (input.GetKeyDown(engine::KeyFromChar('w'))) {
        CreaturesKilledInStage = DEV_VICTORY_KILLS;
        GoldGainedInStage = DEV_VICTORY_GOLD;
        ManaGainedInStage = DEV_VICTORY_MANA;
        DisplayVictory();
    }
}

}  // namespace velmora
