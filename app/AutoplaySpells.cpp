// The bot's spell play during a stage: what it aims at and the taps that cast.
#include <algorithm>
#include <cmath>
#include <iterator>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "app/Autoplay.h"
#include "app/MissileAim.h"
#include "core/ClickCatcher.h"
#include "crystal/CrystalController.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyShooter.h"
#include "enemies/EnemyTower.h"
#include "engine/input/InputState.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"
#include "flow/GameController.h"
#include "flow/UIHolder.h"
#include "profile/PlayerService.h"

namespace velmora {

namespace {

// A missile tap every quarter second (the missile rests a fifth); clicks are taken
// in two frames; an aimed spell is held this many frames (slow motion) before release.
constexpr int MISSILE_TAP_FRAMES = 15;
constexpr int CLICK_FRAMES = 2;
constexpr int HOLD_FRAMES = 20;
constexpr int CAST_TIMEOUT_FRAMES = 30;
// By touch the bot plays with one finger; a phone numbers a lone finger 0.
constexpr int FINGER = 0;
// Frames the aimed spell whose turn it is may wait for a target before the other goes again.
constexpr int TURN_WAIT_FRAMES = 600;
// A fireball goes to at least this many enemies standing this close together.
constexpr int GROUP_SIZE = 3;
constexpr float FIREBALL_GROUP_RADIUS = 6.f;
// A spear goes along a lane that holds at least this many enemies, within this
// many units of its line (beyond the spearhead's own reach, the bodies' size).
constexpr int LANE_SIZE = 3;
constexpr float LANE_MARGIN = 1.f;
// The bolt fall rains within this many units of the crystal; it waits for a crowd there.
constexpr float BOLT_FALL_REACH = 10.f;
constexpr int BOLT_FALL_CROWD = 2;

const char* const SPELL_BUTTONS[] = {"SkillMagicMissile", "SkillFireBall", "SkillMagicSpear",
                                     "SkillBoltFall"};
static_assert(std::size(SPELL_BUTTONS) == SKILL_COUNT, "a button per spell");

glm::vec3 CrystalPosition(GameController& flow) {
    CrystalController* crystal = flow.Crystal.Get();
    return crystal ? crystal->GetTransform().Position() : glm::vec3(0.f);
}

bool Shown(const engine::Handle<engine::Image>& image) {
    return image && image->GetGameObject().ActiveInHierarchy();
}

glm::vec2 Flat(glm::vec3 v) {
    return {v.x, v.z};
}

}  // namespace

void Autoplay::Click(glm::vec2 point) {
    if (ByTouch())
        world.GetInput().InjectTouchTap(FINGER, point);
    else
        world.GetInput().InjectClick(point);
    inputQuietFrames = CLICK_FRAMES;
}

void Autoplay::PressPointer(glm::vec2 point) {
    if (ByTouch())
        world.GetInput().InjectTouch(FINGER, engine::TouchPhase::Began, point);
    else
        world.GetInput().InjectMouseButton(engine::MouseButton::Left, true, point);
    pointerHeld = true;
}

void Autoplay::MovePointer(glm::vec2 point) {
    if (ByTouch())
        world.GetInput().InjectTouch(FINGER, engine::TouchPhase::Moved, point);
    else
        world.GetInput().InjectMouseMove(point);
}

void Autoplay::ReleaseHeldPointer() {
    if (pointerHeld) {
        if (ByTouch())
            world.GetInput().InjectTouch(FINGER, engine::TouchPhase::Ended, heldAt);
        else
            world.GetInput().InjectMouseButton(engine::MouseButton::Left, false, heldAt);
    }
    pointerHeld = false;
    casting = CastEnum::Idle;
}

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
    engine::GameObject* hud = ui.InGameUI.Get();
    engine::GameObject* object =
        hud ? hud->FindInDescendants(SPELL_BUTTONS[static_cast<size_t>(skill)]) : nullptr;
    return object ? object->GetComponent<engine::Button>() : nullptr;
}

std::optional<glm::vec2> Autoplay::PlayFieldPoint(GameController& flow, glm::vec3 point) const {
    return velmora::PlayFieldPoint(world, flow, point);
}

std::optional<glm::vec2> Autoplay::MissileAim(GameController& flow) const {
    return velmora::MissileAim(world, flow);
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
    if (best < GROUP_SIZE || !PlayFieldPoint(flow, centre)) return std::nullopt;
    return centre;
}

std::optional<glm::vec3> Autoplay::SpearLane(GameController& flow) const {
    // The spearhead runs along the ground from the camera's holder toward where the
    // finger lets go, and strikes what comes within its reach on the way.
    engine::GameObject* holder = flow.MainCameraHolder.Get();
    PlayerService* profile = Profile();
    if (!holder || !profile) return std::nullopt;
    glm::vec2 origin = Flat(holder->GetTransform().Position());
    float halfWidth = profile->GetSkillExplosionRadius(SkillEnum::MagicSpear) + LANE_MARGIN;
    std::vector<Enemy*> living = LivingEnemies(flow);
    int best = 0;
    Enemy* aimAt = nullptr;
    for (Enemy* along : living) {
        glm::vec2 line = Flat(along->GetTransform().Position()) - origin;
        float length = glm::length(line);
        if (length < 1e-3f) continue;
        glm::vec2 direction = line / length;
        int count = 0;
        for (Enemy* other : living) {
            glm::vec2 offset = Flat(other->GetTransform().Position()) - origin;
            float ahead = glm::dot(offset, direction);
            float aside = std::abs(offset.x * direction.y - offset.y * direction.x);
            if (ahead > 0.f && aside <= halfWidth) ++count;
        }
        if (count > best) {
            best = count;
            aimAt = along;
        }
    }
    if (best < LANE_SIZE || !aimAt) return std::nullopt;
    glm::vec3 target = aimAt->GetTransform().Position() + BODY_HEIGHT;
    if (!PlayFieldPoint(flow, target)) return std::nullopt;
    return target;
}

std::optional<glm::vec3> Autoplay::CastTarget(GameController& flow) const {
    return castSkill == SkillEnum::FireBall ? FireballGroup(flow) : SpearLane(flow);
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
    switch (casting) {
        case CastEnum::Held: {
            // The aim follows the target while the game runs slowly, then lets go.
            std::optional<glm::vec3> target = CastTarget(flow);
            std::optional<glm::vec2> point = target ? PlayFieldPoint(flow, *target) : std::nullopt;
            if (point) {
                heldAt = *point;
                MovePointer(heldAt);
            }
            if (++castFrames >= HOLD_FRAMES) {
                ReleaseHeldPointer();
                inputQuietFrames = CLICK_FRAMES;
            }
            return;
        }
        case CastEnum::Chosen: {
            bool chosen = Shown(ui.SkillSelects[static_cast<size_t>(castSkill)]);
            std::optional<glm::vec3> target = CastTarget(flow);
            std::optional<glm::vec2> point = target ? PlayFieldPoint(flow, *target) : std::nullopt;
            if (chosen && point && inputQuietFrames == 0) {
                heldAt = *point;
                PressPointer(heldAt);
                casting = CastEnum::Held;
                castFrames = 0;
                return;
            }
            if (++castFrames > CAST_TIMEOUT_FRAMES) {
                // The target went away: the button again takes the missile back.
                if (std::optional<glm::vec2> button =
                        chosen ? PressPoint(SpellButton(ui, castSkill)) : std::nullopt)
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
    // The fireball and the spear share the mana: they take turns, and the one whose
    // turn it is waits a while for its target before the other may go again.
    SkillEnum turn = lastAimed == SkillEnum::FireBall ? SkillEnum::MagicSpear : SkillEnum::FireBall;
    bool turnOwned = !Shown(ui.SkillLocks[static_cast<size_t>(turn)]);
    if (turnOwned && SpellReady(ui, turn)) ++turnWaitFrames;
    for (SkillEnum aimed : {turn, lastAimed}) {
        castSkill = aimed;
        if (aimed != turn && turnOwned && turnWaitFrames < TURN_WAIT_FRAMES) continue;
        if (!SpellReady(ui, aimed) || !CastTarget(flow)) continue;
        if (std::optional<glm::vec2> button = PressPoint(SpellButton(ui, aimed))) {
            Click(*button);
            casting = CastEnum::Chosen;
            castFrames = 0;
            lastAimed = aimed;
            turnWaitFrames = 0;
            return;
        }
    }
    if (missileWaitFrames > 0) return;
    if (std::optional<glm::vec2> point = MissileAim(flow)) {
        Click(*point);
        missileWaitFrames = MISSILE_TAP_FRAMES;
    }
}

}  // namespace velmora
