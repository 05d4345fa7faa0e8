/*
 * Chooses the pixel for the next missile tap by trying targets in order of threat until one can be
 * reached. MissileAim starts with a tower that has been taken over, then goes through the living
 * enemies in sorted order. Each candidate passes through PlayFieldPoint, which turns a world
 * position into a pixel and refuses it when a tap there would not reach the play field.
 */
#include "app/MissileAim.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "core/ClickCatcher.h"
#include "crystal/CrystalController.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyManager.h"
#include "enemies/EnemyShooter.h"
#include "enemies/EnemyTower.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/UISystem.h"
#include "flow/FlowParts.h"

namespace velmora {

namespace {

// Falls back to the world's origin without a crystal, so distances can still be compared.
glm::vec3 CrystalPosition(GameController& flow) {
    CrystalController* crystal = FlowParts::Of(flow).Crystal.Get();
    return crystal ? crystal->GetTransform().Position() : glm::vec3(0.f);
}

// A shooter that has stopped short of the crystal to shoot at it.
bool StandsBackToShoot(Enemy& enemy) {
    return dynamic_cast<EnemyShooter*>(&enemy) && !enemy.MoveTween.IsActive();
}

}  // namespace

std::vector<Enemy*> LivingEnemies(GameController& flow) {
    std::vector<Enemy*> alive;
    EnemyManager* waves = FlowParts::Of(flow).EnemyManager.Get();
    if (!waves) return alive;
    // The result follows this order of groups, which the stable sort in MissileAim keeps for
    // enemies that compare equal. A missing group is passed over.
    for (const auto* root :
         {&waves->runnersRoot, &waves->shootersRoot, &waves->bossesRoot, &waves->conquerorsRoot})
        if (engine::GameObject* group = root->Get())
            for (Enemy* enemy : group->GetComponentsInChildren<Enemy>())
                if (!enemy->Dead) alive.push_back(enemy);
    return alive;
}

std::optional<glm::vec2> PlayFieldPoint(engine::World& world, GameController& flow, glm::vec3 point) {
    engine::Camera* camera = FlowParts::Of(flow).MainCamera.Get();
    if (!camera) return std::nullopt;
    glm::vec3 screen = camera->WorldToScreenPoint(point);
    glm::vec2 pixel = glm::floor(glm::vec2(screen));
    // A depth of 0 or less lies behind the camera, where the projected pixel means nothing. On a
    // screen 1280 wide the valid columns are 0 to 1279.
    if (screen.z <= 0.f || pixel.x < 0.f || pixel.y < 0.f ||
        pixel.x >= static_cast<float>(world.ScreenWidth()) ||
        pixel.y >= static_cast<float>(world.ScreenHeight()))
        return std::nullopt;
    // Only where no control covers the play field does a tap cast.
    engine::GameObject* hit = world.GetUI().Raycast(pixel);
    // The topmost control must itself be the click catcher; a button or panel over it takes the
    // tap instead.
    if (!hit || !hit->GetComponent<ClickCatcher>()) return std::nullopt;
    return pixel;
}

std::optional<glm::vec2> MissileAim(engine::World& world, GameController& flow) {
    engine::GameObject* towerObject = world.Find("EnemyTower");
    EnemyTower* tower = towerObject ? towerObject->GetComponent<EnemyTower>() : nullptr;
    if (tower && tower->State() == TowerState::TakenOver) {
        auto* body = towerObject->GetComponent<engine::CapsuleCollider>();
        // The collider's centre is in the tower's own space and has to be carried into the world.
        glm::vec3 centre = body ? towerObject->GetTransform().TransformPoint(body->Center())
                                : towerObject->GetTransform().Position();
        // A tower that is covered or off the screen does not end the search; the enemies below get
        // their turn.
        if (std::optional<glm::vec2> point = PlayFieldPoint(world, flow, centre)) return point;
    }
    glm::vec3 crystal = CrystalPosition(flow);
    std::vector<Enemy*> living = LivingEnemies(flow);
    // Archers and mages that stand back shoot the crystal every moment they live;
    // then the walkers, nearest the crystal first.
    std::stable_sort(living.begin(), living.end(), [&](Enemy* a, Enemy* b) {
        // The group is compared before the distance: a standing shooter 40 away comes before a
        // walker 5 away, and two shooters are ordered by distance.
        bool aShoots = StandsBackToShoot(*a), bShoots = StandsBackToShoot(*b);
        if (aShoots != bShoots) return aShoots;
        return glm::distance(a->GetTransform().Position(), crystal) <
               glm::distance(b->GetTransform().Position(), crystal);
    });
    // The first enemy whose body can be tapped wins, so a covered one gives way to the next.
    for (Enemy* enemy : living)
        if (std::optional<glm::vec2> point =
                PlayFieldPoint(world, flow, enemy->GetTransform().Position() + BODY_HEIGHT))
            return point;
    return std::nullopt;
}

}  // namespace velmora
