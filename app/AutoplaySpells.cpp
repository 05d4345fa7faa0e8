// The bot's spell play during a stage: what it aims at and the taps that cast.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "app/Autoplay.h"
#include "app/MissileAim.h"
#include "core/ClickCatcher.h"
#include "core/SpellTable.h"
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
// A fireball or a spear goes to at least this many enemies, or this many when the
// mana bar is about full.
constexpr int GROUP_SIZE = 3;
constexpr int FULL_BAR_TARGETS = 2;
// The fireball's throw (25 units a second, 3 s at most), and the share of its
// blast that the bot counts on (the group keeps moving a little).
constexpr float FIREBALL_SPEED = 25.f;
constexpr float FIREBALL_MAX_FLIGHT = 3.f;
constexpr float BLAST_SHARE = 0.75f;
// The spearhead's run along the ground.
constexpr float SPEARHEAD_SPEED = 25.f;
// Faster than this is no walk (units a second).
constexpr float MAX_WALK_SPEED = 20.f;
// A spear's lane holds the enemies within this many units of its line (beyond
// the spearhead's own reach, the bodies' size).
constexpr float LANE_MARGIN = 1.f;
// The bolt fall rains within this many units of the crystal, for five seconds; it
// waits for a crowd there (those about to arrive count). It costs no mana, only
// its long rest: once it has waited a while, a single enemy there is worth it.
constexpr float BOLT_FALL_REACH = 10.f;
constexpr float BOLT_FALL_LOOKAHEAD = 2.f;
constexpr int BOLT_FALL_CROWD = 3;
constexpr int BOLT_FALL_SMALL_CROWD = 1;
constexpr int BOLT_FALL_PATIENCE_FRAMES = 15 * 60;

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
    engine::GameObject* object = hud ? hud->FindInDescendants(SpellButtonName(skill)) : nullptr;
    return object ? object->GetComponent<engine::Button>() : nullptr;
}

std::optional<glm::vec2> Autoplay::PlayFieldPoint(GameController& flow, glm::vec3 point) const {
    return velmora::PlayFieldPoint(world, flow, point);
}

std::optional<glm::vec2> Autoplay::MissileAim(GameController& flow) const {
    return velmora::MissileAim(world, flow);
}

void Autoplay::TrackEnemies(GameController& flow) {
    // A person sees where each enemy is heading: its walk since the last frame.
    double now = world.GetTime().GameTime();
    double elapsed = now - trackedAt;
    std::vector<EnemyTrack> seen;
    for (Enemy* enemy : LivingEnemies(flow)) {
        engine::Handle<Enemy> handle(enemy);
        glm::vec3 position = enemy->GetTransform().Position();
        EnemyTrack track{handle, position, glm::vec3(0.f)};
        auto before = std::find_if(tracks.begin(), tracks.end(),
                                   [&](const EnemyTrack& t) { return t.Walker == handle; });
        if (before != tracks.end()) {
            track.Velocity = before->Velocity;
            if (elapsed > 1e-4) track.Velocity = (position - before->Position) / static_cast<float>(elapsed);
            // A jump (a ragdoll's flight, a respawn) is no walk.
            if (glm::length(track.Velocity) > MAX_WALK_SPEED) track.Velocity = glm::vec3(0.f);
        }
        seen.push_back(track);
    }
    if (elapsed > 1e-4 || tracks.empty()) trackedAt = now;
    if (elapsed > 1e-4 || seen.size() != tracks.size()) tracks = std::move(seen);
}

glm::vec3 Autoplay::Ahead(const EnemyTrack& track, float seconds) {
    glm::vec3 walked = track.Velocity * seconds;
    walked.y = 0.f;
    return track.Position + walked;
}

int Autoplay::ManaPoints(UIHolder& ui) const {
    engine::Image* mana = ui.ManaBar.Get();
    return mana ? static_cast<int>(std::lround(mana->FillAmount * PlayerService::MAX_MANA)) : 0;
}

std::optional<Autoplay::AimedCast> Autoplay::FireballGroup(GameController& flow) const {
    // The fireball is lobbed from the camera and lands where it was aimed after
    // its flight (25 units a second, 3 s at most): it is aimed where the group
    // will stand then, and counts who stands within most of its blast.
    engine::GameObject* holder = flow.MainCameraHolder.Get();
    PlayerService* profile = Profile();
    if (!holder || !profile || tracks.empty()) return std::nullopt;
    glm::vec3 from = holder->GetTransform().Position();
    float reach = profile->GetSkillExplosionRadius(SkillEnum::FireBall) * BLAST_SHARE;
    auto flight = [&](glm::vec3 to) {
        return std::min(FIREBALL_MAX_FLIGHT, glm::distance(from, to) / FIREBALL_SPEED);
    };
    std::optional<AimedCast> best;
    for (const EnemyTrack& around : tracks) {
        float seconds = flight(Ahead(around, flight(around.Position)));
        glm::vec3 middle = Ahead(around, seconds);
        glm::vec3 sum{0.f};
        int count = 0;
        for (const EnemyTrack& other : tracks) {
            glm::vec3 there = Ahead(other, seconds);
            if (glm::distance(Flat(there), Flat(middle)) > reach) continue;
            sum += there;
            ++count;
        }
        if (count == 0) continue;
        glm::vec3 centre = sum / static_cast<float>(count);
        int within = 0;
        for (const EnemyTrack& other : tracks)
            if (glm::distance(Flat(Ahead(other, seconds)), Flat(centre)) <= reach) ++within;
        if ((!best || within > best->Targets) && PlayFieldPoint(flow, centre))
            best = AimedCast{centre, within};
    }
    return best;
}

std::optional<Autoplay::AimedCast> Autoplay::SpearLane(GameController& flow) const {
    // The spearhead runs along the ground from the camera's holder toward where the
    // finger lets go, 25 units a second, and strikes what comes within its reach on
    // the way: an enemy counts where it will stand when the spearhead gets there.
    engine::GameObject* holder = flow.MainCameraHolder.Get();
    PlayerService* profile = Profile();
    if (!holder || !profile || tracks.empty()) return std::nullopt;
    glm::vec2 origin = Flat(holder->GetTransform().Position());
    float halfWidth = profile->GetSkillExplosionRadius(SkillEnum::MagicSpear) + LANE_MARGIN;
    auto there = [&](const EnemyTrack& track) {
        float seconds = glm::length(Flat(track.Position) - origin) / SPEARHEAD_SPEED;
        return Flat(Ahead(track, seconds));
    };
    std::optional<AimedCast> best;
    for (const EnemyTrack& along : tracks) {
        glm::vec2 line = there(along) - origin;
        float length = glm::length(line);
        if (length < 1e-3f) continue;
        glm::vec2 direction = line / length;
        int count = 0;
        for (const EnemyTrack& other : tracks) {
            glm::vec2 offset = there(other) - origin;
            float ahead = glm::dot(offset, direction);
            float aside = std::abs(offset.x * direction.y - offset.y * direction.x);
            if (ahead > 0.f && aside <= halfWidth) ++count;
        }
        if (best && count <= best->Targets) continue;
        // The release point: over the enemy's body, on the line it will stand on.
        glm::vec2 at = origin + direction * glm::length(Flat(along.Position) - origin);
        glm::vec3 target{at.x, along.Position.y + BODY_HEIGHT.y, at.y};
        if (PlayFieldPoint(flow, target)) best = AimedCast{target, count};
    }
    return best;
}

std::optional<Autoplay::AimedCast> Autoplay::CastTarget(GameController& flow) const {
    return castSkill == SkillEnum::FireBall ? FireballGroup(flow) : SpearLane(flow);
}

int Autoplay::EnemiesNearCrystal(GameController& flow) const {
    // The bolts rain for some seconds: those walking in count with those already there.
    glm::vec3 crystal = CrystalPosition(flow);
    int near = 0;
    for (const EnemyTrack& track : tracks) {
        glm::vec3 position = Ahead(track, BOLT_FALL_LOOKAHEAD);
        if (std::abs(position.x - crystal.x) <= BOLT_FALL_REACH &&
            std::abs(position.z - crystal.z) <= BOLT_FALL_REACH)
            ++near;
    }
    return near;
}

int Autoplay::TargetsWorthMana(UIHolder& ui) const {
    // Mana comes slowly and both aimed spells spend it: a cast waits for a good
    // group or lane, unless the bar is so full that the next ball would be lost.
    return ManaPoints(ui) >= PlayerService::MAX_MANA - 1 ? FULL_BAR_TARGETS : GROUP_SIZE;
}

double Autoplay::CastDamage(SkillEnum skill, int targets) const {
    PlayerService* profile = Profile();
    if (!profile || profile->GetSkillDamageLevel(skill) < 1) return 0.0;
    // The struck enemy takes the direct blow, the rest the splash.
    double direct = profile->GetSkillDamage(skill);
    double splash = skill == SkillEnum::FireBall ? profile->GetIndirectSkillDamage(skill) : direct;
    return targets > 0 ? direct + splash * (targets - 1) : 0.0;
}

void Autoplay::PlaySpells(GameController& flow, UIHolder& ui) {
    if (inputQuietFrames > 0) --inputQuietFrames;
    if (missileWaitFrames > 0) --missileWaitFrames;
    if (boltReadyFrames > 0 || SpellReady(ui, SkillEnum::BoltFall)) ++boltReadyFrames;
    TrackEnemies(flow);
    switch (casting) {
        case CastEnum::Held: {
            // The aim follows the target while the game runs slowly, then lets go.
            std::optional<AimedCast> target = CastTarget(flow);
            std::optional<glm::vec2> point = target ? PlayFieldPoint(flow, target->Point) : std::nullopt;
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
            std::optional<AimedCast> target = CastTarget(flow);
            std::optional<glm::vec2> point = target ? PlayFieldPoint(flow, target->Point) : std::nullopt;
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

    // The bolt fall rains around the crystal for seconds and then rests long: it
    // waits for a crowd there, and settles for less once it has waited a while.
    int crowd = boltReadyFrames >= BOLT_FALL_PATIENCE_FRAMES ? BOLT_FALL_SMALL_CROWD : BOLT_FALL_CROWD;
    int nearCrystal = SpellReady(ui, SkillEnum::BoltFall) ? EnemiesNearCrystal(flow) : 0;
    if (nearCrystal >= crowd)
        if (std::optional<glm::vec2> button = PressPoint(SpellButton(ui, SkillEnum::BoltFall))) {
            Say("bolt fall on " + std::to_string(nearCrystal) + " enemies at the crystal");
            Click(*button);
            boltReadyFrames = 0;
            return;
        }
    // The fireball and the spear share the mana: the point goes to the one that
    // deals more with the target it has now.
    std::optional<SkillEnum> pick;
    double pickDamage = 0.0;
    int pickTargets = 0;
    int worth = TargetsWorthMana(ui);
    for (SkillEnum aimed : {SkillEnum::FireBall, SkillEnum::MagicSpear}) {
        if (!SpellReady(ui, aimed)) continue;
        castSkill = aimed;
        std::optional<AimedCast> target = CastTarget(flow);
        if (!target || target->Targets < worth) continue;
        double damage = CastDamage(aimed, target->Targets);
        if (!pick || damage > pickDamage) {
            pick = aimed;
            pickDamage = damage;
            pickTargets = target->Targets;
        }
    }
    if (pick)
        if (std::optional<glm::vec2> button = PressPoint(SpellButton(ui, *pick))) {
            castSkill = *pick;
            Say(std::string(*pick == SkillEnum::FireBall ? "fireball" : "spear") + " on " +
                std::to_string(pickTargets) + " enemies");
            Click(*button);
            casting = CastEnum::Chosen;
            castFrames = 0;
            return;
        }
    if (missileWaitFrames > 0) return;
    if (std::optional<glm::vec2> point = MissileAim(flow)) {
        Click(*point);
        missileWaitFrames = MISSILE_TAP_FRAMES;
    }
}

}  // namespace velmora
