// The four spells on the real game booted headless: the HUD's spell buttons
// clicked where they are, taps and holds on the play field injected as a mouse
// would make them, and the projectiles followed through the pool and physics.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

#include "core/AudioRouter.h"
#include "core/IUISoundPlayer.h"
#include "core/ObjectPool.h"
#include "crystal/CrystalController.h"
#include "enemies/EnemyConqueror.h"
#include "enemies/EnemyManager.h"
#include "enemies/EnemyTower.h"
#include "engine/input/InputState.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "profile/PlayerService.h"
#include "spells/CameraRotationController.h"
#include "spells/GroundTraceProjectile.h"
#include "spells/HomingProjectileScript.h"
#include "spells/ProjectileScript.h"
#include "tests/flow/OutcomeScenario.h"

namespace velmora::testing {
namespace {

// Compared character for character in several tests, so a change to the game's missile hint has to
// be made here too.
constexpr const char* MISSILE_HINT = "Tap to launch a magic missile.";

// The defaulted equality lets a whole list of sounds be compared in one expectation. Volumes are
// compared exactly, which works because 0.25 and 0.5 have exact binary forms.
struct PlayedSound {
    UIClipsEnum Clip;
    float Volume;
    bool operator==(const PlayedSound&) const = default;
};

// Stands in for the audio controller to hear which selection sounds play.
class SoundRecorder : public IUISoundPlayer {
public:
    // The third argument is dropped, so a test can check which clip was asked for and how loud,
    // but nothing about that last value.
    void PlayUISound(UIClipsEnum clip, float volume, float) override { Played.push_back({clip, volume}); }
    std::vector<PlayedSound> Played;
};

// Starts at 1, so skill 0 gets no key: the fresh-profile tests show that the missile can be
// selected without one, while the other three spells stay locked.
void UnlockEverySpell(engine::KeyValueStore& store) {
    for (int s = 1; s < SKILL_COUNT; ++s)
        store.SetInt("SpellDamage_" + std::to_string(s), 1);
}

class Spells : public ::testing::Test {
protected:
    // The recorder is registered after the stage has started, so sounds played while booting and
    // starting never enter the list. Passing nullptr for prepare leaves the store without the
    // unlock keys.
    explicit Spells(void (*prepare)(engine::KeyValueStore&) = UnlockEverySpell) : game(prepare) {
        game.StartStage();
        AudioRouter::Register(&sounds, nullptr);
    }
    // The body of a destructor runs before the members are destroyed, so the router lets go of the
    // recorder while it still exists. Without this it would keep a pointer to a dead object while
    // the game, destroyed after the recorder, shuts down.
    ~Spells() override { AudioRouter::Unregister(&sounds); }

    GameController& flow() { return *game.Controller(); }
    UIHolder& ui() { return *game.UI(); }
    PlayerService& profile() { return game.Profile(); }
    ObjectPool& pool() { return game.Service<ObjectPool>(); }
    engine::Time& time() { return game.World().GetTime(); }
    engine::Camera& camera() { return *flow().MainCamera; }
    engine::InputState& input() { return game.World().GetInput(); }

    // The screen pixel of a world point, checked to land on the play field.
    glm::vec2 PixelOf(glm::vec3 world) {
        // Projects the point, rounds down to a whole pixel and asks the UI what lies on top there.
        // A button or panel in the way would swallow the tap, and a later expectation would then
        // fail for a misleading reason. The check does not stop the test, so the pixel is returned
        // either way.
        glm::vec3 screen = camera().WorldToScreenPoint(world);
        glm::vec2 pixel = glm::floor(glm::vec2(screen));
        engine::GameObject* top = game.World().GetUI().Raycast(pixel);
        EXPECT_TRUE(top && top->Name() == "PlayArea")
            << "not on the play field: " << pixel.x << "," << pixel.y;
        return pixel;
    }
    // The road in front of the crystal.
    glm::vec2 GroundPixel() {
        // Offset by 14 units along z from wherever the crystal stands, so tests that move the
        // crystal must put it back before asking for this pixel.
        return PixelOf(flow().Crystal->GetTransform().Position() + glm::vec3(0, 0, 14));
    }
    // Open sky, above the far hills.
    glm::vec2 SkyPixel() {
        // The pixel is 60% across and 90 pixels below the top edge, as screen y grows upward here.
        // The ray check that follows fails the test if a changed camera or terrain puts something
        // solid behind it.
        glm::vec2 pixel{static_cast<float>(game.World().ScreenWidth()) * 0.6f,
                        static_cast<float>(game.World().ScreenHeight()) - 90.f};
        engine::Ray ray = camera().ScreenPointToRay(pixel);
        EXPECT_FALSE(game.World().GetPhysics().Raycast(ray.Origin, ray.Direction, 1000.f)) << "not sky";
        return pixel;
    }

    void Tap(glm::vec2 pixel) {
        // Runs two frames after the click so that its effects are in place when the caller looks.
        // Rests and timers advance by those frames as well.
        input().InjectClick(pixel);
        game.Tick(2);
    }
    void Press(glm::vec2 pixel) {
        // Leaves the button down after one frame. Further ticks before the matching Release count
        // as holding, which is what the aimed spells react to.
        input().InjectMouseButton(engine::MouseButton::Left, true, pixel);
        game.Tick();
    }
    void Release(glm::vec2 pixel) {
        input().InjectMouseButton(engine::MouseButton::Left, false, pixel);
        game.Tick();
    }
    void ClickSpell(const char* button) { game.ClickNamed(button); }

    std::vector<IPoolable*> Active(PoolTypeEnum kind) { return pool().GetAllActive(kind); }
    // Folds four images into one number. With images 1 and 2 active the value goes from -1 to 1
    // and then to 99, and a third active image keeps it at 99, so a test expecting a single index
    // also proves that the others are off.
    int Shown(const std::array<engine::Handle<engine::Image>, 4>& images) {
        int shown = -1;
        for (size_t i = 0; i < images.size(); ++i)
            if (images[i]->GetGameObject().ActiveSelf()) shown = shown == -1 ? static_cast<int>(i) : 99;
        return shown;  // the one shown, -1 for none, 99 for several
    }
    bool Available(SkillEnum skill) { return flow().SkillsAvailable[static_cast<size_t>(skill)]; }

    OutcomeScenario game;
    SoundRecorder sounds;
};

class SpellsFreshProfile : public Spells {
protected:
    // Without the unlock keys, the fireball, spear and bolt fall buttons behave as locked.
    SpellsFreshProfile() : Spells(nullptr) {}
};

// ---- selection -------------------------------------------------------------------

TEST_F(Spells, EachButtonSelectsItsSpellWithHintHighlightAndSound) {
    // The rows run in order on one running game, so each click starts from the selection the
    // previous row left. The bolt fall comes last because it casts at once and leaves a rest and a
    // running sequence, which are checked after the loop.
    const struct {
        const char* button;
        SkillEnum selected;
        const char* hint;
        int highlight;
        PlayedSound sound;
    } cases[] = {
        {"SkillMagicMissile",
         SkillEnum::MagicMissile,
         MISSILE_HINT,
         0,
         {UIClipsEnum::MagicMissileSelected, 0.25f}},
        {"SkillFireBall",
         SkillEnum::FireBall,
         "Tap and hold to target the fireball.",
         1,
         {UIClipsEnum::FireballSelected, 0.25f}},
        {"SkillMagicSpear",
         SkillEnum::MagicSpear,
         "Tap and hold to target the spear.",
         2,
         {UIClipsEnum::MagicSpearSelected, 0.25f}},
        // Cast at once: the missile is selected again (silently) and the storm sounds after.
        {"SkillBoltFall",
         SkillEnum::MagicMissile,
         MISSILE_HINT,
         0,
         {UIClipsEnum::LightningStormSelected, 0.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Cleared before each click so that the comparison with a one-element list proves this
        // click made exactly one sound, not merely that the right one was among them.
        sounds.Played.clear();
        ClickSpell(c.button);
        EXPECT_EQ(flow().SelectedSkill(), c.selected);
        EXPECT_EQ(ui().InstructionText->Value, c.hint);
        // The highlight exists as two sets of images, and both have to show the same single index.
        EXPECT_EQ(Shown(ui().SkillSelects), c.highlight);
        EXPECT_EQ(Shown(ui().SkillSelects2), c.highlight);
        EXPECT_EQ(sounds.Played, std::vector<PlayedSound>{c.sound});
    }
    EXPECT_FALSE(Available(SkillEnum::BoltFall)) << "the storm was cast and rests";
    EXPECT_TRUE(flow().LightningSequence.IsActive());
}

TEST_F(Spells, WithoutManaTheFireballAndSpearShakeTheBarButTheButtonStillTogglesBack) {
    // With no mana the click is refused: the missile stays selected and the depleted sound is the
    // one sound heard.
    profile().Mana = 0;
    for (const char* button : {"SkillFireBall", "SkillMagicSpear"}) {
        SCOPED_TRACE(button);
        sounds.Played.clear();
        ClickSpell(button);
        EXPECT_EQ(flow().SelectedSkill(), SkillEnum::MagicMissile);
        EXPECT_EQ(sounds.Played, (std::vector<PlayedSound>{{UIClipsEnum::ManaDepleted, 0.25f}}));
    }

    // One point is enough to select the fireball. The mana is then taken away while it is
    // selected, to show that a click on the button of the selected spell goes back to the missile
    // without asking for mana.
    profile().Mana = 1;
    ClickSpell("SkillFireBall");
    ASSERT_EQ(flow().SelectedSkill(), SkillEnum::FireBall);
    profile().Mana = 0;
    sounds.Played.clear();
    ClickSpell("SkillFireBall");
    EXPECT_EQ(flow().SelectedSkill(), SkillEnum::MagicMissile);
    EXPECT_EQ(sounds.Played, (std::vector<PlayedSound>{{UIClipsEnum::MagicMissileSelected, 0.25f}}));
}

TEST_F(SpellsFreshProfile, TheMissileHintIsShownFromTheStagesFirstMoment) {
    EXPECT_EQ(ui().InstructionText->Value, MISSILE_HINT);
    EXPECT_EQ(flow().SelectedSkill(), SkillEnum::MagicMissile);
}

// A locked spell's button casts nothing and makes no sound, but says where the
// spell is bought, for two seconds; pressed by a finger and by the mouse.
TEST_F(SpellsFreshProfile, LockedSpellsAreRefusedWithAWordOfWhereToUnlockThem) {
    // All six presses run in one game. Each pass waits until the normal hint is back, so the next
    // press starts from a clean text and cannot pass on a message left by the one before.
    for (bool byTouch : {true, false})
        for (const char* button : {"SkillFireBall", "SkillMagicSpear", "SkillBoltFall"}) {
            SCOPED_TRACE(std::string(button) + (byTouch ? " by touch" : " by mouse"));
            if (byTouch) {
                engine::GameObject* object = ui().GetGameObject().FindInDescendants(button);
                ASSERT_NE(object, nullptr);
                const glm::vec2 at = object->GetComponent<engine::RectTransform>()->ScreenRect().Center();
                // The finger goes down and up in separate frames at the centre of the button's
                // on-screen rectangle, so the press takes the touch path rather than the mouse
                // path used by ClickSpell.
                input().InjectTouch(4, engine::TouchPhase::Began, at);
                game.Tick();
                input().InjectTouch(4, engine::TouchPhase::Ended, at);
                game.Tick(2);
            } else {
                ClickSpell(button);
            }
            EXPECT_EQ(flow().SelectedSkill(), SkillEnum::MagicMissile);
            EXPECT_EQ(ui().InstructionText->Value, "Unlock it in Upgrades");
            // At 60 frames a second this looks one second later, when the message must still
            // stand. The 75 frames that follow bring the total to 135, or 2.25 s, just past the
            // two seconds it is meant to last.
            game.Tick(60);
            EXPECT_EQ(ui().InstructionText->Value, "Unlock it in Upgrades") << "too short to read";
            game.Tick(75);
            EXPECT_EQ(ui().InstructionText->Value, MISSILE_HINT) << "the selection's hint comes back";
        }
    // The recorder is not cleared inside the loops, so this covers all six refused presses
    // together.
    EXPECT_TRUE(sounds.Played.empty());
    EXPECT_FALSE(flow().LightningSequence.IsActive());
    EXPECT_TRUE(Active(PoolTypeEnum::Projectile_BoltFall).empty());
}

TEST_F(Spells, ARestingSpellIsRefusedAndAStageStartEndsEveryRest) {
    ClickSpell("SkillBoltFall");
    // Keeps a copy of the sequence handle. Comparing it after the second click shows that the same
    // storm is still the current one, which a mere check for activity could not tell from a
    // restarted storm.
    engine::Sequence storm = flow().LightningSequence;
    EXPECT_GT(ui().SkillCooldowns[3]->FillAmount, 0.9f);
    sounds.Played.clear();
    ClickSpell("SkillBoltFall");
    EXPECT_TRUE(sounds.Played.empty());
    EXPECT_TRUE(flow().LightningSequence == storm) << "no second storm";

    // Starting the stage again must clear the rest at once, both in the availability flag and in
    // the fill of the cooldown image.
    flow().StartGame();
    EXPECT_TRUE(Available(SkillEnum::BoltFall));
    EXPECT_FLOAT_EQ(ui().SkillCooldowns[3]->FillAmount, 0.f);
}

TEST_F(Spells, TheMissileRestsBrieflyAndItsEndRefreshesTheSelectionWithoutASound) {
    Tap(GroundPixel());
    ASSERT_FALSE(Available(SkillEnum::MagicMissile));
    // The rest lasts 0.2 s, about 12 frames, and Tap has used two of them, so most of the fill
    // should still be there.
    EXPECT_GT(ui().SkillCooldowns[0]->FillAmount, 0.5f);
    sounds.Played.clear();
    ClickSpell("SkillMagicMissile");  // selectable while it rests
    EXPECT_EQ(sounds.Played.size(), 1u);

    // The hint is blanked by hand so that its return can only come from the selection being
    // refreshed. Left alone, the text would already be right and the later check would prove
    // nothing.
    ui().InstructionText->Value = "";
    sounds.Played.clear();
    // 15 frames are 0.25 s, enough to pass the end of the rest wherever in it the earlier clicks
    // left off.
    game.Tick(15);  // the missile's rest is 0.2 s
    EXPECT_TRUE(Available(SkillEnum::MagicMissile));
    EXPECT_FLOAT_EQ(ui().SkillCooldowns[0]->FillAmount, 0.f);
    EXPECT_EQ(ui().InstructionText->Value, MISSILE_HINT);
    EXPECT_TRUE(sounds.Played.empty());
}

// ---- touches -----------------------------------------------------------------------

TEST_F(Spells, ATapThatFindsNothingOrComesAfterTheCrystalFellCastsNothing) {
    // A tap that hits nothing must also not start a rest, or the player would lose the next shot
    // to a cast that never happened.
    Tap(SkyPixel());
    EXPECT_TRUE(Active(PoolTypeEnum::Projectile_MagicMissile).empty());
    EXPECT_TRUE(Available(SkillEnum::MagicMissile));

    // The same ground tap that casts in other tests is refused once health is zero, so the refusal
    // comes from the fallen crystal and not from the place tapped.
    profile().Hp = 0.f;
    Tap(GroundPixel());
    EXPECT_TRUE(Active(PoolTypeEnum::Projectile_MagicMissile).empty());
    EXPECT_TRUE(Available(SkillEnum::MagicMissile));
}

// A quick tap on a phone whose frame is slow: the finger is down and up again
// before the next frame. The tap still casts.
TEST_F(Spells, ATouchDownAndUpWithinOneFrameCastsTheMissile) {
    glm::vec2 pixel = GroundPixel();
    input().InjectTouch(3, engine::TouchPhase::Began, pixel);
    input().InjectTouch(3, engine::TouchPhase::Ended, pixel);
    game.Tick(2);
    EXPECT_EQ(Active(PoolTypeEnum::Projectile_MagicMissile).size(), 1u);
    EXPECT_FALSE(Available(SkillEnum::MagicMissile));
}

TEST_F(Spells, EachMissileBonusAddsAMissileToABurst) {
    // Zero bonuses should give one missile and two bonuses three. Both counts are tried in one
    // game, so the second burst is fired while missiles of the first may still be active.
    for (int unlocks : {0, 2}) {
        SCOPED_TRACE(unlocks);
        profile().SpellBonusUnlocks[SkillEnum::MagicMissile] = unlocks;
        game.Tick(15);  // past the last burst's rest
        // Snapshot taken before the tap. Missiles found in it are skipped below, so the count
        // covers the new burst alone.
        std::vector<IPoolable*> before = Active(PoolTypeEnum::Projectile_MagicMissile);
        Tap(GroundPixel());
        std::vector<IPoolable*> now = Active(PoolTypeEnum::Projectile_MagicMissile);
        std::vector<engine::GameObject*> targets;
        for (IPoolable* p : now) {
            if (std::find(before.begin(), before.end(), p) != before.end()) continue;
            auto* missile = dynamic_cast<ProjectileScript*>(p);
            ASSERT_NE(missile, nullptr);
            EXPECT_TRUE(missile->InFlight());
            targets.push_back(missile->GetGameObject().GetComponent<HomingProjectileScript>()->Target.Get());
        }
        EXPECT_EQ(targets.size(), static_cast<size_t>(unlocks + 1));
        // std::unique finds only neighbouring duplicates, so the pointers are sorted first. If it
        // returns the end of the list nothing was removed, meaning no two missiles share a target.
        std::sort(targets.begin(), targets.end());
        EXPECT_EQ(std::unique(targets.begin(), targets.end()), targets.end()) << "a target object each";
        EXPECT_EQ(std::count(targets.begin(), targets.end(), nullptr), 0);
    }
}

// The held spells: slow motion from press to release, the cast on release,
// one mana point, the rest, and the missile selected again.
TEST_F(Spells, AHeldFireballOrSpearSlowsTimeAndIsCastOnRelease) {
    const struct {
        const char* button;
        PoolTypeEnum kind;
    } cases[] = {{"SkillFireBall", PoolTypeEnum::Projectile_Fireball},
                 {"SkillMagicSpear", PoolTypeEnum::Projectile_IceSpearhead}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Read again for each spell, since the previous one has already spent a point.
        int mana = profile().Mana;
        ClickSpell(c.button);
        glm::vec2 ground = GroundPixel();
        Press(ground);
        game.Tick(3);
        EXPECT_FLOAT_EQ(time().TimeScale(), 0.1f);
        // The physics step shrinks together with the time scale. 0.002 s of game time at a scale
        // of 0.1 is 0.02 s of real time, so aiming and physics still update smoothly during slow
        // motion.
        EXPECT_FLOAT_EQ(time().FixedDeltaTime(), 0.002f);
        EXPECT_TRUE(Active(c.kind).empty()) << "nothing is cast while held";
        // Each held spell has its own preview: a marker on the ground for the fireball, particles
        // for the spear.
        if (c.kind == PoolTypeEnum::Projectile_Fireball)
            EXPECT_TRUE(ui().CollisionPredictorTarget->ActiveSelf());
        else
            EXPECT_TRUE(ui().MagicSpearShotPreviewParticles->GetGameObject().ActiveSelf());

        Release(ground);
        EXPECT_FLOAT_EQ(time().TimeScale(), 1.f);
        EXPECT_EQ(Active(c.kind).size(), 1u);
        EXPECT_EQ(profile().Mana, mana - 1);
        EXPECT_FALSE(Available(c.kind == PoolTypeEnum::Projectile_Fireball ? SkillEnum::FireBall
                                                                           : SkillEnum::MagicSpear));
        EXPECT_EQ(flow().SelectedSkill(), SkillEnum::MagicMissile);
        // Only the spear's preview is checked after release, because the fireball's marker stays
        // up until impact.
        EXPECT_FALSE(ui().MagicSpearShotPreviewParticles->GetGameObject().ActiveSelf());
    }
    // The spear was the last case cast, so its spearhead is still active here. It has to travel
    // level, with no vertical part, at 25 units a second.
    auto* spearhead = dynamic_cast<GroundTraceProjectile*>(Active(PoolTypeEnum::Projectile_IceSpearhead)[0]);
    ASSERT_NE(spearhead, nullptr);
    EXPECT_FLOAT_EQ(spearhead->MovementVector.y, 0.f);
    EXPECT_NEAR(glm::length(spearhead->MovementVector), 25.f, 1e-3f);
}

// A long aim writes nothing frame after frame: the spear's direction is
// written once, when it is cast. Aimed by a finger, then by the mouse.
TEST_F(Spells, AnAimHeldForManyFramesWritesNoLinePerFrameAndTheCastOneAngle) {
    glm::vec3 crystal = flow().Crystal->GetTransform().Position();
    const glm::vec2 from = PixelOf(crystal + glm::vec3(-6, 0, 14)),
                    to = PixelOf(crystal + glm::vec3(6, 0, 20));
    constexpr int AIM_FRAMES = 120;
    for (int fingerId : {0, -1}) {
        SCOPED_TRACE(fingerId < 0 ? "mouse" : "finger");
        // The first pass leaves the spear resting and one mana point spent. Both are restored so
        // that the second pass can select it again.
        flow().ResetCooldowns();
        profile().Mana = 8;
        ClickSpell("SkillMagicSpear");
        ASSERT_EQ(flow().SelectedSkill(), SkillEnum::MagicSpear);
        engine::LogCapture log;
        // Moves evenly from one end to the other and rounds to whole pixels: frame 60 of 120 is
        // the halfway point, and frame 120 is exactly the end, as both ends are already whole.
        auto at = [&](int f) {
            return glm::floor(from + (to - from) * (static_cast<float>(f) / AIM_FRAMES));
        };
        if (fingerId < 0)
            input().InjectMouseButton(engine::MouseButton::Left, true, from);
        else
            input().InjectTouch(fingerId, engine::TouchPhase::Began, from);
        for (int f = 1; f <= AIM_FRAMES; ++f) {
            if (fingerId < 0)
                input().InjectMouseMove(at(f));
            else
                input().InjectTouch(fingerId, engine::TouchPhase::Moved, at(f));
            game.Tick();
        }
        ASSERT_TRUE(ui().MagicSpearShotPreviewParticles->GetGameObject().ActiveSelf()) << "still aiming";
        // Counts identical lines. A message written on each frame of the aim would reach about
        // 120, while a one-off written once or twice stays below the limit of three.
        std::map<std::string, int> repeats;
        for (const std::string& line : log.Lines())
            ++repeats[line];
        for (const auto& [line, count] : repeats)
            EXPECT_LT(count, 3) << "written " << count << " times in " << AIM_FRAMES << " frames: " << line;
        // Catches what the count of repeats cannot: a line written each frame with a changing
        // number in it would be different every time, but would still push the total past ten.
        EXPECT_LT(log.Lines().size(), 10u);

        // Emptied before the release so that the count below covers the cast alone.
        log.Clear();
        if (fingerId < 0)
            input().InjectMouseButton(engine::MouseButton::Left, false, to);
        else
            input().InjectTouch(fingerId, engine::TouchPhase::Ended, to);
        game.Tick();
        // The spearhead from the finger pass is still active when the mouse pass casts, hence one
        // and then two.
        ASSERT_EQ(Active(PoolTypeEnum::Projectile_IceSpearhead).size(), fingerId < 0 ? 2u : 1u);
        // Searching backwards from position 0 can only match at the start of the line, so this is
        // a prefix test and ignores the angles that follow.
        EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                                [](const std::string& line) { return line.rfind("Angle: (", 0) == 0; }),
                  1)
            << "the cast writes its direction once";
    }
}

TEST_F(Spells, TheFireballLandsOnTheAimedPointWhereTheMarkerWaits) {
    ClickSpell("SkillFireBall");
    glm::vec2 ground = GroundPixel();
    Press(ground);
    Release(ground);
    // Read straight after the release, as the aim point the throw was computed for. The one-unit
    // margin allows for the pixel being rounded down before it is projected back onto the ground.
    glm::vec3 aimed = flow().LastGrabberPosition;
    EXPECT_LT(glm::distance(aimed, flow().Crystal->GetTransform().Position() + glm::vec3(0, 0, 14)), 1.f);
    EXPECT_TRUE(ui().CollisionPredictorTarget->ActiveSelf()) << "the marker stays while it flies";

    auto* fireball = dynamic_cast<ProjectileScript*>(Active(PoolTypeEnum::Projectile_Fireball)[0]);
    ASSERT_NE(fireball, nullptr);
    // Four seconds is a safe limit, because a throw is timed to last three at most.
    ASSERT_TRUE(game.RunUntil([&] { return !fireball->InFlight(); }, 60 * 4));
    EXPECT_LT(glm::distance(fireball->GetTransform().Position(), aimed), 1.5f);
    EXPECT_FALSE(ui().CollisionPredictorTarget->ActiveSelf()) << "the impact hides the marker";
}

// The ground point under a screen pixel, as the fireball's aim ray finds it.
glm::vec3 GroundUnder(OutcomeScenario& game, glm::vec2 pixel) {
    engine::Camera& camera = *game.Controller()->MainCamera;
    // The ray starts at the camera holder, not at the camera, and passes through a point at depth
    // 5 under the pixel. A plain screen ray could hit a different spot, and the tight 0.05 margins
    // of the drag test would then fail.
    glm::vec3 origin = game.Controller()->MainCameraHolder->GetTransform().Position();
    glm::vec3 aimed = camera.ScreenToWorldPoint({pixel.x, pixel.y, 5.f});
    engine::RaycastHit hit;
    // Limited to terrain and buildings, so a creature walking through the line does not shift the
    // expected point.
    EXPECT_TRUE(game.World().GetPhysics().Raycast(origin, aimed - origin, 1000.f,
                                                  engine::Layers::GetMask({"Terrain", "Building"}), hit));
    return hit.Point;
}

// Counts physics steps, to look at the aim right after each.
class StepCounter : public engine::Component {
public:
    void FixedUpdate() override { ++Steps; }
    int Steps = 0;
};

TEST_F(Spells, ADraggedFireballAimFollowsTheFingerEveryPhysicsStepAndLandsWhereItIsLifted) {
    // Added once and shared by both passes, so the count keeps growing and is only meaningful as a
    // difference across one tick.
    auto* counter = flow().GetGameObject().AddComponent<StepCounter>();
    glm::vec3 crystal = flow().Crystal->GetTransform().Position();
    const struct {
        const char* pointer;
        int fingerId;  // -1: the mouse
    } cases[] = {{"mouse", -1}, {"finger", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pointer);
        flow().ResetCooldowns();
        profile().Mana = 8;
        ClickSpell("SkillFireBall");
        ASSERT_EQ(flow().SelectedSkill(), SkillEnum::FireBall);
        // Gives both pointers one interface. The mouse knows only button down, button up and move,
        // so began and ended become button events and any other phase becomes a move.
        auto move = [&](glm::vec2 pixel, engine::TouchPhase phase) {
            if (c.fingerId < 0) {
                if (phase == engine::TouchPhase::Began || phase == engine::TouchPhase::Ended)
                    input().InjectMouseButton(engine::MouseButton::Left, phase == engine::TouchPhase::Began,
                                              pixel);
                else
                    input().InjectMouseMove(pixel);
            } else {
                input().InjectTouch(c.fingerId, phase, pixel);
            }
        };
        // From the road in front of the crystal sideways and away, a few pixels a frame.
        glm::vec2 from = PixelOf(crystal + glm::vec3(0, 0, 14));
        glm::vec2 to = PixelOf(crystal + glm::vec3(8, 0, 22));
        move(from, engine::TouchPhase::Began);
        game.Tick();
        ASSERT_FLOAT_EQ(time().TimeScale(), GameController::AIM_TIME_SCALE);
        const int frames = 40;
        int checked = 0;
        for (int f = 1; f <= frames; ++f) {
            glm::vec2 pixel = glm::floor(from + (to - from) * (static_cast<float>(f) / frames));
            move(pixel, engine::TouchPhase::Moved);
            // Remembered before the tick to tell whether a physics step ran in it. The aim is
            // updated by physics steps, so a frame without one would still show the previous
            // pixel's point.
            int steps = counter->Steps;
            game.Tick();
            if (counter->Steps == steps) continue;  // slow motion: not every frame has a step
            ++checked;
            glm::vec3 ground = GroundUnder(game, pixel);
            EXPECT_LT(glm::distance(flow().LastGrabberPosition, ground), 0.05f) << "frame " << f;
            EXPECT_LT(glm::distance(ui().CollisionPredictorTarget->GetTransform().Position(), ground), 0.05f)
                << "the marker waits where the aim is, frame " << f;
        }
        // A step falls every 0.02 s of real time and a frame lasts about 0.0167 s, so roughly five
        // frames in six have one, some 33 of the 40. The bound makes sure the loop did not skip
        // its way to a pass.
        EXPECT_GT(checked, frames / 2) << "the slow motion still steps most frames";

        // Lifted at once after one more move: the throw goes where the finger left the field.
        glm::vec2 last = PixelOf(crystal + glm::vec3(10, 0, 24));
        // The move and the lift arrive in the same frame, so the throw cannot rely on an aim point
        // left by an earlier physics step; it has to use the position of the lift itself.
        move(last, engine::TouchPhase::Moved);
        move(last, engine::TouchPhase::Ended);
        game.Tick();
        std::vector<IPoolable*> thrown = Active(PoolTypeEnum::Projectile_Fireball);
        ASSERT_EQ(thrown.size(), 1u);
        auto* fireball = dynamic_cast<ProjectileScript*>(thrown[0]);
        ASSERT_NE(fireball, nullptr);
        glm::vec3 target = GroundUnder(game, last);
        ASSERT_TRUE(game.RunUntil([&] { return !fireball->InFlight(); }, 60 * 4));
        EXPECT_LT(glm::distance(fireball->GetTransform().Position(), target), 1.5f);
        // Waits for the pool to take the fireball back, as the next pass expects to find exactly
        // one active.
        ASSERT_TRUE(game.RunUntil([&] { return Active(PoolTypeEnum::Projectile_Fireball).empty(); }))
            << "the fireball goes back to the pool";
    }
}

TEST_F(Spells, AFireballAndMissilesWearDownACapturedTowerUntilItFalls) {
    profile().MaxHp = profile().Hp = 1e6f;  // the waves must not end the stage meanwhile
    EnemyManager& waves = game.Waves();
    engine::GameObject* towerObject = game.World().Find("EnemyTower");
    ASSERT_NE(towerObject, nullptr);
    EnemyTower& tower = *towerObject->GetComponent<EnemyTower>();
    // Builds a list with a single conqueror and runs the spawn coroutine directly, so the test
    // does not depend on when the waves would send one.
    std::vector<engine::Template> conqueror;
    waves.AddEnemiesToSpawnForWave(0, waves.conquerorRacesToSpawn, 1, conqueror);
    ASSERT_EQ(conqueror.size(), 1u);
    waves.StartCoroutine(waves.Spawn(conqueror, waves.conquerorsRoot, 0.f, false, true));
    ASSERT_TRUE(game.RunUntil([&] { return tower.State() == TowerState::TakenOver; }, 60 * 120))
        << "the conqueror should reach the tower";
    EnemyConqueror& holder = *tower.Conqueror();
    const float fireballDamage = static_cast<float>(profile().GetSkillDamage(SkillEnum::FireBall));
    const float missileDamage = static_cast<float>(profile().GetSkillDamage(SkillEnum::MagicMissile));
    ASSERT_GT(fireballDamage, 0.f);
    // Set to two and a half fireballs so that one direct hit leaves one and a half: clearly
    // damaged, yet with enough left for the tower to stay taken and the missiles to have work to
    // do.
    holder.CurrentHealth = 2.5f * fireballDamage;
    const int kills = flow().CreaturesKilledInStage;

    // The pooled fireball, aimed at the tower's body and thrown through the physics.
    auto* body = towerObject->GetComponent<engine::CapsuleCollider>();
    ASSERT_NE(body, nullptr);
    // Aims at the centre of the capsule, turned from the tower's local space into world space,
    // because the tower's own position may not be in the middle of its body.
    glm::vec2 towerPixel = PixelOf(towerObject->GetTransform().TransformPoint(body->Center()));
    ClickSpell("SkillFireBall");
    Press(towerPixel);
    Release(towerPixel);
    ASSERT_EQ(Active(PoolTypeEnum::Projectile_Fireball).size(), 1u);
    auto* fireball = dynamic_cast<ProjectileScript*>(Active(PoolTypeEnum::Projectile_Fireball)[0]);
    ASSERT_NE(fireball, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return !fireball->InFlight(); }, 60 * 4));
    game.Tick(2);
    EXPECT_FLOAT_EQ(holder.CurrentHealth, 1.5f * fireballDamage) << "one fireball's direct damage";
    EXPECT_EQ(tower.State(), TowerState::TakenOver);

    // Missile bursts take it the rest of the way, each hit its direct damage.
    std::vector<float> drops;
    // The condition passed to RunUntil does the work as well: on each call it notes any loss of
    // health since the last, and every 15th frame it clicks the tower. 15 frames are 0.25 s, just
    // longer than the missile's 0.2 s rest.
    float health = holder.CurrentHealth;
    ASSERT_TRUE(game.RunUntil(
        [&] {
            if (holder.CurrentHealth != health) drops.push_back(health - holder.CurrentHealth);
            health = holder.CurrentHealth;
            if (game.World().GetTime().FrameCount() % 15 == 0) input().InjectClick(towerPixel);
            return tower.State() == TowerState::Destroyed;
        },
        60 * 30));
    ASSERT_FALSE(drops.empty());
    // Several missiles may land in one frame, so a drop has to be a multiple of the missile damage
    // rather than equal to it. std::remainder is near zero on either side of a multiple, so a drop
    // slightly under two hits also passes. The last drop, which brings the tower down, is left
    // out.
    for (size_t i = 0; i + 1 < drops.size(); ++i)
        EXPECT_NEAR(std::remainder(drops[i], missileDamage), 0.f, 1e-3f)
            << "hit " << i << " took " << drops[i];
    EXPECT_TRUE(holder.Dead);
    EXPECT_EQ(flow().CreaturesKilledInStage, kills + 1) << "the fall kills the conqueror, who counts";
}

TEST_F(Spells, AfterAWonStageAnAimNeitherSlowsNorRestoresTime) {
    // Sets up the state of a won stage by hand: time at half speed and a profile that cannot be
    // hurt. Aiming must then neither drop the scale to 0.1 nor put it back to 1 on release, though
    // the fireball is still thrown.
    flow().ChangeTimeScale(0.5f, 0.f, -1.f);
    profile().Indestructible = true;
    ClickSpell("SkillFireBall");
    ASSERT_EQ(flow().SelectedSkill(), SkillEnum::FireBall);
    glm::vec2 ground = GroundPixel();
    Press(ground);
    EXPECT_FLOAT_EQ(time().TimeScale(), 0.5f);
    Release(ground);
    EXPECT_FLOAT_EQ(time().TimeScale(), 0.5f);
    EXPECT_EQ(Active(PoolTypeEnum::Projectile_Fireball).size(), 1u);
}

// Booting to the menu is enough, since the velocity is calculated by a direct call and no stage
// has to run.
TEST(SpellThrow, TheLaunchVelocityLandsOnTheTargetInAtMostThreeSeconds) {
    BootScenario game;
    game.RunToMenu();
    GameController& flow = *game.Controller();
    float g = game.World().GetPhysics().Gravity().y;
    ASSERT_LT(g, 0.f);
    const struct {
        glm::vec3 source, target;
        // The expected flight time is the straight distance at 25 units a second, capped at 3 s.
        // 50 units take 2 s, and the third case, with offsets 12, -6 and 16, covers about 20.9
        // units in about 0.84 s.
        float seconds;
    } cases[] = {
        {{0, 0, 0}, {100, 0, 0}, 3.f},  // 100 units: capped at 3 s, not 4
        {{0, 0, 0}, {0, 0, 50}, 2.f},
        {{5, 10, -5}, {5 + 12, 4, -5 + 16}, std::sqrt(144.f + 36.f + 256.f) / 25.f},
    };
    for (const auto& c : cases) {
        glm::vec3 v = flow.CalculateTargetVector(c.source, c.target);
        float t = c.seconds;
        // Places the throw by the free-fall formula: start, plus velocity times time, plus half of
        // gravity times time squared. For the 50-unit case the horizontal part is 25 times 2, and
        // the upward speed must cancel the fall over those 2 s.
        glm::vec3 landed = c.source + v * t + glm::vec3(0.f, 0.5f * g * t * t, 0.f);
        EXPECT_NEAR(glm::distance(landed, c.target), 0.f, 1e-3f) << c.target.x << "," << c.target.z;
        EXPECT_NEAR(glm::length(glm::vec2(v.x, v.z)),
                    glm::length(glm::vec2(c.target.x - c.source.x, c.target.z - c.source.z)) / t, 1e-3f);
    }
    EXPECT_NEAR(flow.CalculateTargetVector({0, 0, 0}, {100, 0, 0}).x, 100.f / 3.f, 1e-3f);
    // A throw at its own position stays put instead of flying off with NaNs.
    EXPECT_EQ(flow.CalculateTargetVector({1, 2, 3}, {1, 2, 3}), glm::vec3(0.f));
}

// ---- bolt fall -------------------------------------------------------------------------

// Every bolt released in the next `seconds`: where it appeared and when.
struct BoltRelease {
    glm::vec3 Position;
    double Time;
};

// Notes a bolt when it changes from not flying to flying between two looks, so one that stays in
// the air is counted once and one that is reused is counted again. Position and time are those of
// the first look that saw it, up to a frame after the release.
std::vector<BoltRelease> WatchBolts(OutcomeScenario& game, ObjectPool& pool, float seconds) {
    std::vector<BoltRelease> released;
    // A bolt not seen before starts as false, so those already flying at the first look are
    // counted as released.
    std::map<IPoolable*, bool> flying;
    auto look = [&] {
        // Walks the idle bolts as well as the active ones, because a bolt's return to rest must be
        // seen for its next flight to count as new.
        for (IPoolable* p : pool.GetAll(PoolTypeEnum::Projectile_BoltFall)) {
            auto* bolt = dynamic_cast<ProjectileScript*>(p);
            bool now = bolt && bolt->InFlight();
            if (now && !flying[p])
                released.push_back({bolt->GetTransform().Position(), game.World().GetTime().GameTime()});
            flying[p] = now;
        }
    };
    // Looks once before the first tick, as the click that started the storm may already have
    // released a bolt.
    look();
    for (int frame = 0; frame < static_cast<int>(seconds * 60.f); ++frame) {
        game.Tick();
        look();
    }
    return released;
}

class BoltFall : public Spells {
protected:
    // The centre is a point on the ground, so its y holds the world z. An empty list would pass
    // without checking anything, so callers first assert that bolts were released.
    void ExpectSquareAround(const std::vector<BoltRelease>& bolts, glm::vec2 centre) {
        for (const BoltRelease& bolt : bolts) {
            EXPECT_LE(std::abs(bolt.Position.x - centre.x), 10.f + 1e-3f);
            EXPECT_LE(std::abs(bolt.Position.z - centre.y), 10.f + 1e-3f);
        }
    }
};

TEST_F(BoltFall, TwentyBoltsFallOverFiveSecondsAndFortyWithTwoBonuses) {
    profile().Mana = 0;
    glm::vec3 crystal = flow().Crystal->GetTransform().Position();
    for (int unlocks : {0, 2}) {
        SCOPED_TRACE(unlocks);
        flow().ResetCooldowns();
        profile().SpellBonusUnlocks[SkillEnum::BoltFall] = unlocks;
        int count = 20 + 10 * unlocks;
        game.ClickNamed("SkillBoltFall");
        EXPECT_EQ(profile().Mana, 0) << "the storm costs no mana";
        // Bolts come 0.25 s apart, so 20 need about 5 s and 40 about 10. The extra second would
        // reveal any bolt beyond the expected count.
        std::vector<BoltRelease> bolts = WatchBolts(game, pool(), 0.25f * static_cast<float>(count) + 1.f);
        ASSERT_EQ(bolts.size(), static_cast<size_t>(count));
        // 20 bolts have 19 gaps, or 4.75 s from first to last, and 40 have 9.75 s. Both ends are
        // seen only at frame boundaries, so the margin is one and a half frames.
        EXPECT_NEAR(bolts.back().Time - bolts.front().Time, 0.25 * (count - 1), 1.5 / 60.0);
        ExpectSquareAround(bolts, {crystal.x, crystal.z});
        EXPECT_GT(bolts.front().Position.y, crystal.y + 90.f) << "they drop from high above";
        // Ten seconds for the last bolts to land and return, or the first look of the next pass
        // would count them again.
        game.Tick(60 * 10);  // every bolt back in the pool
    }
}

TEST_F(BoltFall, WithoutACrystalTheStormCentresUnderFortyPercentOfTheScreen) {
    // With the handle emptied the storm has to find its centre through the camera. The same ray is
    // cast here beforehand, at half the width and 40% of the height from the bottom, to know where
    // that should be.
    flow().Crystal = {};
    engine::Ray ray = camera().ScreenPointToRay({0.5f * static_cast<float>(game.World().ScreenWidth()),
                                                 0.4f * static_cast<float>(game.World().ScreenHeight())});
    engine::RaycastHit ground;
    ASSERT_TRUE(game.World().GetPhysics().Raycast(ray.Origin, ray.Direction, 1000.f,
                                                  engine::Layers::Bit(engine::Layers::Terrain), ground));
    game.ClickNamed("SkillBoltFall");
    std::vector<BoltRelease> bolts = WatchBolts(game, pool(), 2.f);
    ASSERT_FALSE(bolts.empty());
    ExpectSquareAround(bolts, {ground.Point.x, ground.Point.z});
}

TEST_F(BoltFall, WithNoGroundUnderItsRayNothingIsCastUntilATapFindsGround) {
    // The crystal carried off over the void: its straight-down ray meets nothing.
    engine::Transform& crystal = flow().Crystal->GetTransform();
    const glm::vec3 home = crystal.Position();
    crystal.SetPosition(home + glm::vec3(5000.f, 0.f, 0.f));
    const int mana = profile().Mana;
    // The button selects the spell and tries to cast it in one go. With no ground below the
    // crystal the cast is dropped, and the checks that follow make sure it left no rest, no cost
    // and no slow motion behind.
    game.ClickNamed("SkillBoltFall");
    EXPECT_TRUE(Available(SkillEnum::BoltFall)) << "no rest for a storm that never came";
    EXPECT_EQ(flow().SelectedSkill(), SkillEnum::BoltFall) << "the selection stays on the bolt fall";
    EXPECT_FALSE(flow().LightningSequence.IsActive());
    EXPECT_TRUE(WatchBolts(game, pool(), 1.f).empty());
    EXPECT_EQ(profile().Mana, mana);
    EXPECT_FLOAT_EQ(time().TimeScale(), 1.f);
    EXPECT_FLOAT_EQ(ui().SkillCooldowns[static_cast<size_t>(SkillEnum::BoltFall)]->FillAmount, 0.f)
        << "no cooldown shown";

    // Back over the ground, the next tap on the field casts it.
    crystal.SetPosition(home);
    game.Tick();
    // No button is clicked again: the bolt fall was still selected, so this tap on the field casts
    // it, and afterwards the missile is selected as usual.
    Tap(GroundPixel());
    EXPECT_FALSE(Available(SkillEnum::BoltFall));
    EXPECT_EQ(flow().SelectedSkill(), SkillEnum::MagicMissile);
    std::vector<BoltRelease> bolts = WatchBolts(game, pool(), 2.f);
    ASSERT_FALSE(bolts.empty());
    ExpectSquareAround(bolts, {home.x, home.z});
    EXPECT_TRUE(Active(PoolTypeEnum::Projectile_MagicMissile).empty())
        << "the tap was the storm, not a missile";
}

// ---- the rest of the flow's hooks ---------------------------------------------------------

TEST_F(Spells, TheMKeyMovesToTheNextMissileSkinAndTheBurstsUseIt) {
    flow().DevelopmentShortcuts = true;
    // Starting from the last skin makes the key wrap round to the first, which also covers the
    // edge of the list.
    profile().SetMagicMissileSkin(MagicMissileSkinsEnum::WaterMega);  // the last
    game.Tick();
    // Down and up are a frame apart, so the press is seen by one whole frame.
    input().InjectKey(engine::KeyFromChar('m'), true);
    game.Tick();
    input().InjectKey(engine::KeyFromChar('m'), false);
    EXPECT_EQ(profile().MagicMissileSkinSelected, MagicMissileSkinsEnum::ArcaneMega);
    // Changing the skin has to empty the missile pool. Otherwise the next burst could reuse a
    // missile built with the old skin.
    EXPECT_TRUE(pool().GetAll(PoolTypeEnum::Projectile_MagicMissile).empty());
    Tap(GroundPixel());
    std::vector<IPoolable*> missiles = Active(PoolTypeEnum::Projectile_MagicMissile);
    ASSERT_EQ(missiles.size(), 1u);
    // The pool hands out IPoolable pointers, which do not lead to the game object, so a cast
    // across to the component side is needed to read the name.
    EXPECT_EQ(dynamic_cast<engine::Component*>(missiles[0])->GetGameObject().Name(),
              "MagicMissile_ArcaneMega");
}

TEST_F(Spells, TheLookJoystickTurnsTheViewDuringPlayOnly) {
    ASSERT_TRUE(flow().CameraRotation);
    EXPECT_TRUE(flow().CameraRotation->Enabled());
    // Going back to the menu must switch the rotation off, or dragging there would still turn the
    // view.
    flow().ReshowMenu();
    EXPECT_FALSE(flow().CameraRotation->Enabled());
}

}  // namespace
}  // namespace velmora::testing
