// Every place of the game that reads the pointer, played once with the mouse
// and once by touch as a phone player plays it: the spells on the play field,
// the look ring, the menus, the summary's chest and its Continue. A touch is
// not the first finger id here, as on a phone where earlier fingers have come
// and gone. Then what a touch the system cancels must not do.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>

#include <glm/geometric.hpp>

#include "core/ObjectPool.h"
#include "crystal/CrystalController.h"
#include "engine/input/InputState.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Time.h"
#include "engine/ui/UISystem.h"
#include "menus/SkinCard.h"
#include "menus/SkinMenuController.h"
#include "menus/SpellCard.h"
#include "menus/UpgradeMenuController.h"
#include "profile/ProfileKeys.h"
#include "spells/CameraRotationController.h"
#include "tests/flow/OutcomeScenario.h"

namespace velmora::testing {
namespace {

enum class PressBy { Mouse, Touch };

// One pointer, the left mouse button or a finger, moved as a hand moves it.
class Pointer {
public:
    Pointer(engine::InputState& input, PressBy by) : input(input), by(by) {}
    // Each call names the position itself, so a press needs no move before it. Down, Move and Up
    // queue input alone; the caller runs the frames in which the game sees it.
    void Down(glm::vec2 at) {
        if (by == PressBy::Mouse)
            input.InjectMouseButton(engine::MouseButton::Left, true, at);
        else
            input.InjectTouch(FINGER, engine::TouchPhase::Began, at);
    }
    // For touch the finger must already be down, as a Moved phase belongs to the Began of the same
    // id; the mouse may move with no button held.
    void Move(glm::vec2 at) {
        if (by == PressBy::Mouse)
            input.InjectMouseMove(at);
        else
            input.InjectTouch(FINGER, engine::TouchPhase::Moved, at);
    }
    void Up(glm::vec2 at) {
        if (by == PressBy::Mouse)
            input.InjectMouseButton(engine::MouseButton::Left, false, at);
        else
            input.InjectTouch(FINGER, engine::TouchPhase::Ended, at);
    }
    // Press and release are injected together, so callers run two frames afterwards to let the
    // game take both.
    void Tap(glm::vec2 at) {
        if (by == PressBy::Mouse)
            input.InjectClick(at);
        else
            input.InjectTouchTap(FINGER, at);
    }
    // Not 0, so a place that looked for the first finger id would miss the touch and fail its row.
    static constexpr int FINGER = 2;

private:
    engine::InputState& input;
    PressBy by;
};

constexpr int MENU_OPEN_FRAMES = 160;  // a menu's roll-out and its cards' reveals

// Gives the places something to act on: learned spells to choose, mana to spend, gold to buy with
// and an unlocked skin to select.
void PrepareProfile(engine::KeyValueStore& store) {
    // The loop starts at 1 and writes no level for the skill of value 0. Level 1 for the others is
    // what the purchase test raises to 2.
    for (int s = 1; s < SKILL_COUNT; ++s)
        store.SetInt(profile_keys::SpellDamage(static_cast<SkillEnum>(s)), 1);
    // Each held spell costs 1, so the casts below expect 3 after one cast and 4 after none.
    store.SetInt(profile_keys::MANA, 4);
    store.SetInt(profile_keys::GOLD, 5000);
    store.SetInt(profile_keys::SkinUnlocks(MagicMissileSkinsEnum::Spaz), 1);
}

// Ties a running game to the one pointer that plays it, so the same steps serve for mouse and
// touch. It keeps references to the game and its input, so it must not outlive the scenario.
class Place {
public:
    Place(OutcomeScenario& game, PressBy by) : game(game), pointer(game.World().GetInput(), by) {}

    GameController& Flow() { return *game.Controller(); }
    UIHolder& Ui() { return *game.UI(); }
    engine::GameObject& Named(std::string_view name) {
        engine::GameObject* object = Ui().GetGameObject().FindInDescendants(name);
        EXPECT_NE(object, nullptr) << name;
        return *object;
    }
    glm::vec2 CentreOf(const engine::GameObject& object) {
        return object.GetComponent<engine::RectTransform>()->ScreenRect().Center();
    }
    // Does what the scenario's Click does, but through the chosen pointer; Click itself always
    // uses the mouse.
    void TapOn(const engine::GameObject& object) {
        pointer.Tap(CentreOf(object));
        game.Tick(2);
    }
    // A point of the road in front of the crystal, on the play field.
    glm::vec2 Ground(float ahead) {
        // `ahead` is measured along z from the crystal, so a larger value lies further up the
        // road.
        glm::vec3 world = Flow().Crystal->GetTransform().Position() + glm::vec3(0.f, 0.f, ahead);
        // Rounded down to a whole pixel, as a pointer would report it.
        glm::vec2 pixel = glm::floor(glm::vec2(Flow().MainCamera->WorldToScreenPoint(world)));
        // Asks the UI what lies on top at that pixel. If a button or panel covered the point, the
        // press would go to it, and this names the cause instead of leaving a puzzling missing
        // cast.
        engine::GameObject* top = game.World().GetUI().Raycast(pixel);
        EXPECT_TRUE(top && top->Name() == "PlayArea") << "not the play field at " << ahead;
        return pixel;
    }
    size_t Active(PoolTypeEnum kind) { return game.Service<ObjectPool>().GetAllActive(kind).size(); }
    // The flags are indexed by the skill's enum value; a skill's flag is false while it rests
    // after a cast.
    bool Available(SkillEnum skill) { return Flow().SkillsAvailable[static_cast<size_t>(skill)]; }

    OutcomeScenario& game;
    Pointer pointer;
};

// ---- the places ------------------------------------------------------------------------

void MissileTap(Place& p) {
    // No spell button is pressed first: a plain tap on the field casts the missile.
    p.game.StartStage();
    p.pointer.Tap(p.Ground(14.f));
    p.game.Tick(2);
    EXPECT_EQ(p.Active(PoolTypeEnum::Projectile_MagicMissile), 1u);
    EXPECT_FALSE(p.Available(SkillEnum::MagicMissile));
}

// Pressed on one point, dragged to another and lifted there: slow motion while
// held, the aim following the pointer, the cast on release.
void HeldAim(Place& p, const char* button, PoolTypeEnum kind) {
    p.game.StartStage();
    // The tap on the button only chooses the spell; the aim starts with the next press on the
    // field.
    p.TapOn(p.Named(button));
    // Ten units apart, so that an aim which stayed at the first point cannot pass for one that
    // followed.
    glm::vec2 from = p.Ground(20.f), to = p.Ground(10.f);
    p.pointer.Down(from);
    p.game.Tick(3);
    EXPECT_FLOAT_EQ(p.game.World().GetTime().TimeScale(), 0.1f);
    p.pointer.Move(to);
    p.game.Tick(3);
    // Only the fireball's aim is compared with a point on the ground; the spear goes through the
    // other checks alone.
    if (kind == PoolTypeEnum::Projectile_Fireball) {
        glm::vec3 aimed = p.Flow().LastGrabberPosition;
        glm::vec3 expected = p.Flow().Crystal->GetTransform().Position() + glm::vec3(0.f, 0.f, 10.f);
        // Height is left out and 1 unit is allowed for the rounding to a pixel. A marker still at
        // the starting point would be 10 units off.
        EXPECT_LT(glm::distance(glm::vec2(aimed.x, aimed.z), glm::vec2(expected.x, expected.z)), 1.f)
            << "the marker follows the pointer";
    }
    EXPECT_EQ(p.Active(kind), 0u) << "nothing is cast while held";
    p.pointer.Up(to);
    // One frame after the release the projectile is out and the time scale is back at 1.
    p.game.Tick();
    EXPECT_EQ(p.Active(kind), 1u);
    EXPECT_FLOAT_EQ(p.game.World().GetTime().TimeScale(), 1.f);
    EXPECT_EQ(p.game.Profile().Mana, 3);
}

void FireballHoldAndRelease(Place& p) {
    HeldAim(p, "SkillFireBall", PoolTypeEnum::Projectile_Fireball);
}

void SpearHoldAndRelease(Place& p) {
    HeldAim(p, "SkillMagicSpear", PoolTypeEnum::Projectile_IceSpearhead);
}

// This spell needs no aim: the button itself casts it, so the skill rests at once.
void BoltFallButton(Place& p) {
    p.game.StartStage();
    p.TapOn(p.Named("SkillBoltFall"));
    EXPECT_FALSE(p.Available(SkillEnum::BoltFall)) << "the storm was cast and rests";
    // The bolts come over time, so after a second the test asks for some and not for an exact
    // number.
    p.game.Tick(60);
    EXPECT_GT(p.Active(PoolTypeEnum::Projectile_BoltFall), 0u);
}

void LookRingDrag(Place& p) {
    p.game.StartStage();
    CameraRotationController& ring = *p.Flow().CameraRotation;
    engine::Transform& holder = p.Flow().MainCameraHolder->GetTransform();
    // The yaw before and after goes through the same conversion, so both angles are compared
    // within one range.
    float yaw = CameraRotationController::ClampAngle(holder.LocalEulerAngles().y, -180.f, 180.f);
    glm::vec2 centre = p.CentreOf(ring.GetGameObject());
    p.pointer.Down(centre);
    p.game.Tick();
    p.pointer.Move(centre + glm::vec2(60.f, 0.f));
    // The finger stays 60 pixels to the right for 20 frames, since the camera turns over time
    // while the ring is held.
    p.game.Tick(20);
    EXPECT_TRUE(ring.Pressed);
    EXPECT_GT(ring.Joystick->GetRect()->AnchoredPosition().x, 0.f) << "the knob follows the pointer";
    p.pointer.Up(centre + glm::vec2(60.f, 0.f));
    p.game.Tick(90);
    EXPECT_FALSE(ring.Pressed);
    // More than 5 degrees to the right of where it began, so a slight drift would not pass for a
    // turn.
    EXPECT_GT(CameraRotationController::ClampAngle(holder.LocalEulerAngles().y, -180.f, 180.f), yaw + 5.f);
}

void MenuButton(Place& p) {
    p.game.RunToIdleMenu();
    p.TapOn(p.Named("UpgradeButton"));
    p.game.Tick(MENU_OPEN_FRAMES);
    EXPECT_TRUE(p.Flow().UpgradeMenuController->GetGameObject().ActiveInHierarchy());
}

void UpgradePurchase(Place& p) {
    p.game.RunToIdleMenu();
    p.TapOn(p.Named("UpgradeButton"));
    p.game.Tick(MENU_OPEN_FRAMES);
    // The card is picked by the skill's enum value, and its button is then searched for inside
    // that card, so the purchase falls on the fireball.
    SpellCard& card = *p.Flow().UpgradeMenuController->SpellCards[static_cast<size_t>(SkillEnum::FireBall)];
    engine::GameObject* buy = card.GetGameObject().FindInDescendants("BuyButton");
    ASSERT_NE(buy, nullptr);
    p.TapOn(*buy);
    EXPECT_EQ(p.game.Profile().GetSkillDamageLevel(SkillEnum::FireBall), 2);
    // The price is left open here; the raised level together with less gold shows that the
    // purchase went through.
    EXPECT_LT(p.game.Profile().Gold, 5000);
}

void SkinCardSelect(Place& p) {
    p.game.RunToIdleMenu();
    p.TapOn(p.Named("SkinButton"));
    p.game.Tick(MENU_OPEN_FRAMES);
    SkinCard* card = p.Flow().SkinMenuController->CardFor(MagicMissileSkinsEnum::Spaz);
    ASSERT_NE(card, nullptr);
    // The prepared profile has this skin unlocked, so the tap selects it and does not depend on
    // buying it.
    p.TapOn(card->SelectButton->GetGameObject());
    EXPECT_EQ(p.game.Profile().MagicMissileSkinSelected, MagicMissileSkinsEnum::Spaz);
    EXPECT_EQ(card->SelectButtonText->Value, SkinCard::SELECTED_TEXT);
}

// A won first stage, its summary claimed by the pointer: the chests wait for a choice.
void ToTheChests(Place& p) {
    p.game.StartStage();
    p.game.WinStage();
    ASSERT_TRUE(p.game.RunToSummary());
    ASSERT_FALSE(p.game.Profile().ChestsGained.empty()) << "stage 1 drops chests";
    // The claim is pressed by the pointer too, so in each chest row it is tried by both mouse and
    // touch.
    p.TapOn(p.game.Summary().ClaimButton->GetGameObject());
    ASSERT_TRUE(p.game.RunUntil([&] { return p.game.Summary().CanClickChests(); }, 60 * 10));
}

// Aims 0.2 below the chest's position, as TapChest does, but returns the pixel so that any pointer
// or finger can press it.
glm::vec2 ChestPixel(Place& p, UIChest& chest) {
    glm::vec3 screen = p.game.Summary().UI3DCamera->WorldToScreenPoint(chest.GetTransform().Position() +
                                                                       glm::vec3(0.f, -0.2f, 0.f));
    return {screen.x, screen.y};
}

void SummaryChest(Place& p) {
    ToTheChests(p);
    // A failed ASSERT leaves only the function it stands in, so ToTheChests returns here even
    // after failing. Without this check back() could be called on an empty list.
    if (::testing::Test::HasFatalFailure()) return;
    engine::Handle<UIChest> chest = p.game.Profile().ChestsGained.back();
    p.pointer.Tap(ChestPixel(p, *chest));
    p.game.Tick(2);
    EXPECT_TRUE(p.game.Summary().SelectedChest == chest) << "the chest under the pointer opens";
    // One choice closes the selection, so no second chest can be picked.
    EXPECT_FALSE(p.game.Summary().CanClickChests());
}

void SummaryContinue(Place& p) {
    ToTheChests(p);
    if (::testing::Test::HasFatalFailure()) return;
    GameOverSummaryScript& summary = p.game.Summary();
    // The chest is chosen by a direct call because the chest row already covers that press; this
    // row is about the Continue button.
    summary.OnChestClicked(*p.game.Profile().ChestsGained.front());
    ASSERT_TRUE(
        p.game.RunUntil([&] { return summary.ContinueButton->GetTransform().LocalScale().x > 0.99f; }));
    p.TapOn(*summary.ContinueButton);
    // One frame more than the tap needs, as the return to the menu waits a frame.
    p.game.Tick();
    EXPECT_TRUE(p.game.MenuShown());
    EXPECT_FALSE(summary.GetGameObject().ActiveSelf());
}

// One place to test: the function that plays it and the name that becomes part of the test's name,
// which therefore must be unique and made of letters, digits or underscores.
struct Row {
    const char* Name;
    void (*Play)(Place&);
};

// A new place needs its function and a row here; the suite takes its range from the size of this
// table.
const Row ROWS[] = {
    {"MissileTap", MissileTap},
    {"FireballHoldAndRelease", FireballHoldAndRelease},
    {"SpearHoldAndRelease", SpearHoldAndRelease},
    {"BoltFallButton", BoltFallButton},
    {"LookRingDrag", LookRingDrag},
    {"MenuButton", MenuButton},
    {"UpgradePurchase", UpgradePurchase},
    {"SkinCardSelect", SkinCardSelect},
    {"SummaryChest", SummaryChest},
    {"SummaryContinue", SummaryContinue},
};

class PointerPlaces : public ::testing::TestWithParam<std::tuple<int, PressBy>> {};

TEST_P(PointerPlaces, TakeThePress) {
    auto [row, by] = GetParam();
    // Each combination boots its own game from the prepared profile, so no row sees what another
    // spent or opened.
    OutcomeScenario game(PrepareProfile);
    ASSERT_TRUE(game.booted);
    Place place(game, by);
    ROWS[row].Play(place);
}

// Ten rows by two pointers make 20 tests.
INSTANTIATE_TEST_SUITE_P(EachPlace, PointerPlaces,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(ROWS))),
                                            ::testing::Values(PressBy::Mouse, PressBy::Touch)),
                         [](const ::testing::TestParamInfo<PointerPlaces::ParamType>& info) {
                             // The first row, for example, gives MissileTapByMouse and
                             // MissileTapByTouch.
                             return std::string(ROWS[std::get<0>(info.param)].Name) +
                                    (std::get<1>(info.param) == PressBy::Mouse ? "ByMouse" : "ByTouch");
                         });

// With a finger resting elsewhere on the glass, a second finger's tap opens the chest under it.
TEST(PointerPlacesByTouch, ASecondFingerOpensTheChestUnderIt) {
    OutcomeScenario game(PrepareProfile);
    Place place(game, PressBy::Touch);
    ToTheChests(place);
    engine::InputState& input = game.World().GetInput();
    // Finger 0 goes down in a corner and is never lifted, so it is still held when the second
    // finger taps.
    input.InjectTouch(0, engine::TouchPhase::Began, {5.f, 5.f});
    // A frame in between makes the first touch an earlier one, not a touch of the same frame.
    game.Tick();
    engine::Handle<UIChest> chest = game.Profile().ChestsGained.front();
    input.InjectTouchTap(1, ChestPixel(place, *chest));
    game.Tick(2);
    EXPECT_TRUE(game.Summary().SelectedChest == chest);
}

// A touch the system takes back presses nothing: no button, no cast, no spent
// mana; what it held lets go.
TEST(PointerPlacesByTouch, ACancelledTouchPressesNothingAndLetsGo) {
    OutcomeScenario game(PrepareProfile);
    Place place(game, PressBy::Touch);
    engine::InputState& input = game.World().GetInput();
    // Press and cancel happen at the same point. A lifted finger there would count as a press, so
    // the phase alone makes the difference.
    auto cancelled = [&](glm::vec2 at, int heldFrames) {
        input.InjectTouch(1, engine::TouchPhase::Began, at);
        game.Tick(heldFrames);
        input.InjectTouch(1, engine::TouchPhase::Canceled, at);
        game.Tick(2);
    };

    game.RunToIdleMenu();
    cancelled(place.CentreOf(place.Named("UpgradeButton")), 1);
    // Waits as long as a real opening takes, so that a menu which had begun to open would be
    // visible by now.
    game.Tick(MENU_OPEN_FRAMES);
    EXPECT_FALSE(place.Flow().UpgradeMenuController->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(game.MenuShown());

    // StartStage would boot to the menu again, so its remaining steps are repeated here from the
    // menu already reached.
    game.ClickStart();
    game.PressReady();
    for (int frames = 0; !game.Waves().StageRunning() && frames < 400; ++frames)
        game.Tick();
    cancelled(place.Ground(14.f), 1);
    EXPECT_EQ(place.Active(PoolTypeEnum::Projectile_MagicMissile), 0u);
    // The missile must not have been put to rest either: a cancelled tap costs neither a shot nor
    // the waiting time.
    EXPECT_TRUE(place.Available(SkillEnum::MagicMissile));

    struct Aim {
        const char* Button;
        PoolTypeEnum Kind;
        SkillEnum Skill;
    };
    // The two spells that are aimed by holding; each has its own preview on the field, so which
    // one must vanish depends on the skill.
    for (const Aim& aim :
         {Aim{"SkillFireBall", PoolTypeEnum::Projectile_Fireball, SkillEnum::FireBall},
          Aim{"SkillMagicSpear", PoolTypeEnum::Projectile_IceSpearhead, SkillEnum::MagicSpear}}) {
        SCOPED_TRACE(aim.Button);
        place.TapOn(place.Named(aim.Button));
        // Checked first, so that the same question after the cancel shows the choice was kept and
        // not merely missing from the start.
        ASSERT_EQ(place.Flow().SelectedSkill(), aim.Skill);
        input.InjectTouch(1, engine::TouchPhase::Began, place.Ground(14.f));
        game.Tick(3);
        // The slow motion proves that the aim had really begun; otherwise there would be nothing
        // for the cancel to end.
        ASSERT_FLOAT_EQ(game.World().GetTime().TimeScale(), 0.1f);
        input.InjectTouch(1, engine::TouchPhase::Canceled, place.Ground(14.f));
        game.Tick(2);
        EXPECT_EQ(place.Active(aim.Kind), 0u) << "not cast";
        EXPECT_EQ(game.Profile().Mana, 4) << "nothing spent";
        EXPECT_FLOAT_EQ(game.World().GetTime().TimeScale(), 1.f) << "the slow motion ends with the aim";
        // An aim that still remembered its pointer would leave the spell held by a finger that is
        // gone.
        EXPECT_FALSE(place.Flow().GrabberId.has_value());
        if (aim.Skill == SkillEnum::FireBall)
            EXPECT_FALSE(place.Ui().CollisionPredictorTarget->ActiveSelf()) << "the marker goes";
        else
            EXPECT_FALSE(place.Ui().MagicSpearShotPreviewParticles->GetGameObject().ActiveSelf());
        EXPECT_EQ(place.Flow().SelectedSkill(), aim.Skill) << "still chosen for the next try";
        // The next press and release casts as ever.
        input.InjectTouchTap(1, place.Ground(14.f));
        game.Tick(2);
        // The tap uses the same finger id as the cancelled touch, so this also shows that nothing
        // of the old touch blocks it.
        EXPECT_EQ(place.Active(aim.Kind), 1u);
        EXPECT_EQ(game.Profile().Mana, 3);
        // The cast left 3, and the next spell again expects 4 after its cancelled aim.
        game.Profile().Mana = 4;
    }

    CameraRotationController& ring = *place.Flow().CameraRotation;
    glm::vec2 centre = place.CentreOf(ring.GetGameObject());
    input.InjectTouch(1, engine::TouchPhase::Began, centre);
    game.Tick();
    input.InjectTouch(1, engine::TouchPhase::Moved, centre + glm::vec2(60.f, 0.f));
    game.Tick(5);
    // The drag must be under way before it is cancelled, or the check after it would hold by
    // itself.
    ASSERT_TRUE(ring.Pressed);
    input.InjectTouch(1, engine::TouchPhase::Canceled, centre + glm::vec2(60.f, 0.f));
    game.Tick();
    EXPECT_FALSE(ring.Pressed) << "the look ring's drag ends";
    // The knob is back at exactly zero one frame after the cancel, with no finger lift to bring it
    // there.
    EXPECT_EQ(ring.Joystick->GetRect()->AnchoredPosition(), glm::vec2(0.f));
}

}  // namespace
}  // namespace velmora::testing
