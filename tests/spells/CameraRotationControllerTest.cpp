/*
 * Drives the look joystick with injected touches, mouse and gyroscope input and checks how the
 * camera holder turns. Input is injected first and takes effect in the next tick: the UI passes it
 * to the controller, which places the knob and adds a turn to its target rotation each frame, and
 * the holder then eases towards that target. Tests therefore tell the target, which changes at
 * once, from the view, which lags behind it. The last two tests use the game's own scene instead
 * of the small one built here.
 */
#include "spells/CameraRotationController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/geometric.hpp>

#include "content/ui/JoystickSprites.h"
#include "engine/input/InputState.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "flow/GameController.h"
#include "flow/UIHolder.h"
#include "tests/content/ContentWorld.h"
#include "tests/flow/MenuScenario.h"

namespace velmora::testing {
namespace {

// Each tick of the small scene has this length, so the turns per frame expected below hold for a
// sixtieth of a second.
constexpr float FRAME = 1.f / 60.f;
// The area is 560 canvas units wide: the knob travels two sixths of that.
constexpr float AREA_WIDTH = 560.f;
// 560 * 2 / 6 is about 186.67 canvas units, which at 0.01 degrees per unit caps the turn at about
// 1.87 degrees a frame.
constexpr float RADIUS = AREA_WIDTH * 2.f / 6.f;

// The HUD's look area at the bottom left of a canvas, its knob, a camera
// holder with the main camera in it, and the sunlight motes.
struct LookJoystick {
    engine::World world;
    CameraRotationController* look = nullptr;
    engine::RectTransform* area = nullptr;
    engine::RectTransform* knob = nullptr;
    engine::GameObject* holder = nullptr;
    engine::ParticleSystem* sunlight = nullptr;

    // The base pitch goes both to the holder and to the controller, so the view starts at its
    // resting pose and a test sees no movement it did not cause. Nothing ticks in here: a test can
    // still change the controller's fields before its first `Run`, which is when the controller
    // starts.
    explicit LookJoystick(int width = 1920, int height = 1080, float basePitch = 12.f)
        : world(engine::WorldSettings{1, width, height}) {
        holder = world.CreateGameObject("MainCameraHolder");
        holder->GetTransform().SetLocalEulerAngles({basePitch, 0.f, 0.f});
        // The camera hangs under the holder and carries the tag, so the controller can find the
        // holder as the main camera's parent when it is given none.
        engine::GameObject* camera = world.CreateGameObject("Main Camera", &holder->GetTransform());
        camera->SetTag("MainCamera");
        camera->AddComponent<engine::Camera>();
        sunlight = world.CreateGameObject("SunlightParticles")->AddComponent<engine::ParticleSystem>();

        engine::GameObject* canvas = world.CreateGameObject("UI");
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* joystick = world.CreateGameObject("Joystick", &canvas->GetTransform());
        area = joystick->AddComponent<engine::RectTransform>();
        area->Place({0.f, 0.f}, {300.f, 260.f}, {AREA_WIDTH, 420.f});
        // Fully transparent, yet it is the surface that receives the touches.
        joystick->AddComponent<engine::Image>()->Color = glm::vec4(0.f);
        engine::GameObject* knobObject = world.CreateGameObject("Knob", &joystick->GetTransform());
        knob = knobObject->AddComponent<engine::RectTransform>();
        knob->Place({0.5f, 0.5f}, {0.f, 0.f}, {150.f, 150.f});
        auto* knobImage = knobObject->AddComponent<engine::Image>();
        // The knob lies over the centre of the area, where the tests press. If it took raycasts,
        // it would catch the press in place of the area.
        knobImage->RaycastTarget = false;

        look = joystick->AddComponent<CameraRotationController>();
        look->Joystick = knobImage;
        look->CameraHolder = holder;
        look->Sunlight = sunlight;
        look->BaseCameraXRotation = basePitch;
    }

    engine::InputState& Input() { return world.GetInput(); }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            world.Tick(FRAME);
    }
    // Screen pixels of the area's centre.
    glm::vec2 Centre() const { return area->ScreenRect().Center(); }
    // Screen pixels per canvas unit. Touches are given in pixels while the knob's position is in
    // canvas units, so tests that run on several screens multiply by this.
    float Scale() const { return area->ScreenRect().Size().x / AREA_WIDTH; }
    // The holder's angles as signed degrees.
    glm::vec2 View() const {
        // Euler angles can come back as 330 where -30 is meant; wrapping them to -180 to 180 lets
        // them be compared with the limits.
        glm::vec3 e = holder->GetTransform().LocalEulerAngles();
        return {CameraRotationController::ClampAngle(e.x, -180.f, 180.f),
                CameraRotationController::ClampAngle(e.y, -180.f, 180.f)};
    }
    // A finger down at the centre, then moved by `pixels`.
    void Drag(int finger, glm::vec2 pixels) {
        // The press gets a tick of its own, so the grab is made at the centre before the finger
        // moves. The turn then comes from the second tick alone.
        Input().InjectTouch(finger, engine::TouchPhase::Began, Centre());
        world.Tick(FRAME);
        Input().InjectTouch(finger, engine::TouchPhase::Moved, Centre() + pixels);
        world.Tick(FRAME);
    }
};

struct ScreenCase {
    int width, height;
};

class CameraRotationControllerOnScreens : public ::testing::TestWithParam<ScreenCase> {};

// The drag lengths are scaled to pixels, so the same canvas numbers must come out on either
// screen.
TEST_P(CameraRotationControllerOnScreens, TheKnobFollowsTheFingerUpToTheRadiusAndTurnsTheViewAtItsRate) {
    LookJoystick j(GetParam().width, GetParam().height);
    // The first tick starts the controller and comes before any screen measurement is read.
    j.Run(1);
    const float scale = j.Scale();

    // A short drag up: the knob sits under the finger, and the view pitches up.
    j.Drag(0, {0.f, 60.f * scale});
    EXPECT_TRUE(j.look->Pressed);
    ASSERT_EQ(j.look->GrabberId, 0);
    EXPECT_NEAR(j.knob->AnchoredPosition().x, 0.f, 1e-3f);
    EXPECT_NEAR(j.knob->AnchoredPosition().y, 60.f, 1e-3f);
    EXPECT_NEAR(glm::distance(j.knob->ScreenPosition(), j.Centre() + glm::vec2(0.f, 60.f * scale)), 0.f,
                1e-2f);
    // One frame of turning at 60 units gives 60 * 0.01 = 0.6 degrees. Dragging up lowers the
    // pitch, hence the minus.
    EXPECT_NEAR(j.look->GetTargetRotation().x, 12.f - 0.6f, 1e-3f);

    // Twice the radius to the right: the knob stops at the radius, the yaw grows by its rate.
    j.Input().InjectTouch(0, engine::TouchPhase::Moved, j.Centre() + glm::vec2(2.f * RADIUS * scale, 0.f));
    j.Run(1);
    EXPECT_NEAR(j.knob->AnchoredPosition().x, RADIUS, 1e-2f);
    EXPECT_NEAR(j.knob->AnchoredPosition().y, 0.f, 1e-3f);
    // Taken after the knob has reached the radius, so the next frame adds one full step of about
    // 1.87 degrees, although the finger is twice as far out.
    float yaw = j.look->GetTargetRotation().y;
    j.Run(1);
    EXPECT_NEAR(j.look->GetTargetRotation().y - yaw, RADIUS * 0.01f, 1e-3f);
    EXPECT_GT(j.View().y, 0.f);  // the camera follows to the right
}

INSTANTIATE_TEST_SUITE_P(ReferenceAndHalfSize, CameraRotationControllerOnScreens,
                         ::testing::Values(ScreenCase{1920, 1080}, ScreenCase{960, 540}));

// Both corners are tried, so each axis meets its upper and its lower limit. The pitch window lies
// around the base of 12, from -18 to 42, while the yaw window lies around 0.
TEST(CameraRotationController, TheViewStaysWithinThirtyDegreesOfTheBaseHoweverLongOneDrags) {
    struct Direction {
        glm::vec2 drag;
        glm::vec2 limit;  // pitch, yaw the view ends at
    };
    for (Direction d :
         {Direction{{-1.f, -1.f}, {12.f + 30.f, -30.f}}, Direction{{1.f, 1.f}, {12.f - 30.f, 30.f}}}) {
        LookJoystick j;
        j.Run(1);
        j.Drag(0, d.drag * 400.f);
        // At 1.87 degrees a frame at most, 30 degrees take at least 17 frames. Going on to 600
        // shows that the target stays put at the limit and gives the view time to catch up.
        for (int frame = 0; frame < 600; ++frame) {
            j.Run(1);
            glm::vec3 target = j.look->GetTargetRotation();
            ASSERT_GE(target.x, 12.f - 30.f) << frame;
            ASSERT_LE(target.x, 12.f + 30.f) << frame;
            ASSERT_GE(target.y, -30.f) << frame;
            ASSERT_LE(target.y, 30.f) << frame;
            // The view has a small tolerance that the target lacks, because its angles are read
            // back from the holder's rotation.
            ASSERT_LE(std::abs(j.View().x - 12.f), 30.f + 1e-3f) << frame;
            ASSERT_LE(std::abs(j.View().y), 30.f + 1e-3f) << frame;
        }
        EXPECT_NEAR(j.View().x, d.limit.x, 1e-2f);
        EXPECT_NEAR(j.View().y, d.limit.y, 1e-2f);
    }
}

TEST(CameraRotationController, ReleasingCentresTheKnobAndTheViewEasesToTheLastTarget) {
    LookJoystick j;
    j.Run(1);
    j.Drag(0, {100.f, 0.f});
    j.Run(5);
    j.Input().InjectTouch(0, engine::TouchPhase::Ended, j.Centre() + glm::vec2(100.f, 0.f));
    j.Run(1);
    EXPECT_FALSE(j.look->Pressed);
    EXPECT_FALSE(j.look->GrabberId.has_value());
    EXPECT_EQ(j.knob->AnchoredPosition(), glm::vec2(0.f));

    // One turning frame in `Drag` and five more at 100 * 0.01 = 1 degree each bring the yaw to
    // about 6, which is why more than 5 is expected.
    glm::vec3 last = j.look->GetTargetRotation();
    EXPECT_GT(last.y, 5.f);
    float before = j.View().y;
    j.Run(120);
    // Compared exactly: with no drag and no gyroscope nothing may be added to the target, while
    // the view still travels the rest of the way.
    EXPECT_EQ(j.look->GetTargetRotation(), last);  // no spring back
    EXPECT_GT(j.View().y, before);
    EXPECT_NEAR(j.View().y, last.y, 1e-2f);
    EXPECT_NEAR(j.View().x, last.x, 1e-2f);
}

TEST(CameraRotationController, ASecondFingerIsIgnoredButItsReleaseEndsTheDrag) {
    LookJoystick j;
    j.Run(1);
    j.Drag(0, {0.f, 50.f});
    // The place of the first press. A second press that took over the drag would overwrite it.
    glm::vec3 contact = j.look->PointOfContact;

    // This point is inside the area, which reaches 280 units to each side and 210 up and down, so
    // the controller does hear of the second finger.
    j.Input().InjectTouch(1, engine::TouchPhase::Began, j.Centre() + glm::vec2(-150.f, -100.f));
    j.Input().InjectTouch(0, engine::TouchPhase::Moved, j.Centre() + glm::vec2(0.f, 80.f));
    j.Run(1);
    EXPECT_EQ(j.look->GrabberId, 0);
    EXPECT_EQ(j.look->PointOfContact, contact);
    EXPECT_NEAR(j.knob->AnchoredPosition().y, 80.f, 1e-3f);  // still the first finger's knob

    // A release on the area ends the drag whichever finger it comes from; its number is not
    // compared with the grabber's.
    j.Input().InjectTouch(1, engine::TouchPhase::Ended, j.Centre() + glm::vec2(-150.f, -100.f));
    j.Run(1);
    EXPECT_FALSE(j.look->Pressed);
    EXPECT_EQ(j.knob->AnchoredPosition(), glm::vec2(0.f));
    glm::vec3 target = j.look->GetTargetRotation();
    // A finger that is merely still down does not grab again; that takes a new press.
    j.Run(10);  // the first finger still down turns nothing now
    EXPECT_EQ(j.look->GetTargetRotation(), target);
}

TEST(CameraRotationController, ADragWhoseReleaseWasMissedEndsWhenThePointerIsUp) {
    // The drag ends with the flow switching the joystick off, so the area never
    // hears of the release; once on again it must not steer with a lost finger.
    LookJoystick j;
    j.Run(1);
    j.Input().InjectMouseButton(engine::MouseButton::Left, true, j.Centre());
    j.Run(1);
    j.Input().InjectMouseMove(j.Centre() + glm::vec2(0.f, 90.f));
    j.Run(1);
    // The mouse counts as pointer -1, apart from the touch fingers, which number from 0.
    ASSERT_EQ(j.look->GrabberId, -1);
    j.look->SetEnabled(false);
    j.Input().InjectMouseButton(engine::MouseButton::Left, false, j.Centre() + glm::vec2(0.f, 90.f));
    j.Run(1);
    EXPECT_TRUE(j.look->Pressed);  // not heard

    // Puts the target back to the base, so any steering by the lost pointer would show as a
    // difference from (12, 0, 0) below.
    j.look->ResetRotation();
    j.look->SetEnabled(true);
    // 200 units is still inside the area, so the pointer hovers where a live drag would push the
    // knob to its radius and turn the view for 30 frames.
    j.Input().InjectMouseMove(j.Centre() + glm::vec2(200.f, 0.f));  // hovering, no button
    j.Run(30);
    EXPECT_FALSE(j.look->Pressed);
    EXPECT_FALSE(j.look->GrabberId.has_value());
    EXPECT_EQ(j.knob->AnchoredPosition(), glm::vec2(0.f));
    EXPECT_EQ(j.look->GetTargetRotation(), glm::vec3(12.f, 0.f, 0.f));

    // And a new drag can start.
    j.Input().InjectMouseButton(engine::MouseButton::Left, true, j.Centre());
    j.Run(1);
    EXPECT_TRUE(j.look->Pressed);
}

// The order matters: 350 in [0, 40] first becomes -10 and then clamps to 0. Clamping first would
// give 40.
TEST(CameraRotationController, ClampAngleWrapsIntoAHalfTurnEachWayThenClamps) {
    struct Case {
        float angle, min, max, expected;
    };
    // More than one full turn is taken off as well: 730 becomes 10 and -725 becomes -5. Both 180
    // and -180 stay as they are, so neither end flips to the other.
    for (Case c :
         {Case{10.f, -30.f, 30.f, 10.f}, Case{45.f, -30.f, 30.f, 30.f}, Case{-45.f, -30.f, 30.f, -30.f},
          Case{350.f, -30.f, 30.f, -10.f}, Case{350.f, 0.f, 40.f, 0.f}, Case{190.f, -180.f, 180.f, -170.f},
          Case{-190.f, -180.f, 180.f, 170.f}, Case{180.f, -180.f, 180.f, 180.f},
          Case{-180.f, -180.f, 180.f, -180.f}, Case{730.f, -30.f, 30.f, 10.f},
          Case{-725.f, -30.f, 30.f, -5.f}})
        EXPECT_NEAR(CameraRotationController::ClampAngle(c.angle, c.min, c.max), c.expected, 1e-3f)
            << c.angle << " in [" << c.min << ", " << c.max << "]";
}

TEST(CameraRotationController, TheGyroscopeTurnsTheViewWhenNobodyDrags) {
    LookJoystick j;
    j.Input().InjectGyro(true, {0.5f, -1.f, 0.f});
    j.Run(1);
    EXPECT_TRUE(j.Input().GyroEnabled());  // switched on when the joystick starts
    // Read after the first tick, so the difference covers exactly one frame. Both axes are
    // subtracted: a rate of 0.5 lowers the pitch by 0.5, and -1 raises the yaw by 1.
    glm::vec3 start = j.look->GetTargetRotation();
    j.Run(1);
    EXPECT_NEAR(j.look->GetTargetRotation().x - start.x, -0.5f, 1e-4f);
    EXPECT_NEAR(j.look->GetTargetRotation().y - start.y, 1.f, 1e-4f);

    // A drag takes over from it.
    j.Drag(0, {0.f, 0.f});
    // The finger rests at the centre, so the drag itself adds no turn. An unchanged target
    // therefore shows that the gyroscope is left out while a finger holds the joystick.
    glm::vec3 held = j.look->GetTargetRotation();
    j.Run(10);
    EXPECT_EQ(j.look->GetTargetRotation(), held);

    j.Input().InjectTouch(0, engine::TouchPhase::Ended, j.Centre());
    // The yaw needs at most 60 frames to cross its whole window and the pitch at most 120, so
    // after 200 both are held at their limits.
    j.Run(200);
    EXPECT_NEAR(j.look->GetTargetRotation().x, 12.f - 30.f, 1e-4f);
    EXPECT_NEAR(j.look->GetTargetRotation().y, 30.f, 1e-4f);
}

// No gyroscope input is injected, so starting the controller must leave the gyroscope off. The
// base of 28 also shows that the resting pitch comes from the field and is not fixed at 12.
TEST(CameraRotationController, WithoutAGyroscopeTheViewRestsAtTheBase) {
    LookJoystick j(1920, 1080, 28.f);
    j.Run(60);
    EXPECT_FALSE(j.Input().GyroEnabled());
    EXPECT_EQ(j.look->GetTargetRotation(), glm::vec3(28.f, 0.f, 0.f));
    EXPECT_NEAR(j.View().x, 28.f, 1e-3f);  // enabling it at the play pose moves nothing
    EXPECT_NEAR(j.View().y, 0.f, 1e-3f);
}

TEST(CameraRotationController, WithoutAHolderItTurnsTheMainCamerasParent) {
    LookJoystick j;
    // Cleared before the first tick, so the controller has to look for the holder itself.
    j.look->CameraHolder = nullptr;
    j.Run(1);
    j.Drag(0, {-120.f, 0.f});
    j.Run(60);
    EXPECT_EQ(j.look->CameraHolder.Get(), j.holder);
    EXPECT_LT(j.View().y, -5.f);
}

TEST(CameraRotationController, TheSunlightFadesAsTheViewPitchesDown) {
    // alpha at the start of life = 1 - (pitch + limit / 2) / (2 limit), pitch held in the window.
    LookJoystick j;
    j.Run(1);
    // A reference into the live particle system, so each later evaluation sees what the controller
    // has written since.
    engine::Gradient& g = j.sunlight->ColorOverLifetime;
    ASSERT_EQ(g.AlphaKeys().size(), 2u);
    // At the base pitch of 12 this is 1 - 27 / 60 = 0.55. Looking down to 42 leaves 1 - 57 / 60 =
    // 0.05.
    EXPECT_NEAR(g.Evaluate(0.f).a, 1.f - (12.f + 15.f) / 60.f, 1e-3f);
    EXPECT_EQ(g.Evaluate(1.f).a, 0.f);
    EXPECT_EQ(glm::vec3(g.Evaluate(0.5f)), glm::vec3(1.f));

    j.Drag(0, {0.f, -400.f});  // look down to the limit
    j.Run(200);
    EXPECT_NEAR(g.Evaluate(0.f).a, 1.f - (42.f + 15.f) / 60.f, 1e-3f);

    // This release and the next finger's press arrive in the same tick. The release has to be
    // handled first: a press during a held drag is ignored, and a later release would end the new
    // drag.
    j.Input().InjectTouch(0, engine::TouchPhase::Ended, j.Centre());
    j.Drag(1, {0.f, 400.f});  // and up: the formula passes 1 there, the gradient keeps to it
    j.Run(200);
    // At the upper limit the pitch is -18, and the formula gives 1 + 3 / 60 = 1.05, which is held
    // at 1.
    EXPECT_FLOAT_EQ(g.Evaluate(0.f).a, 1.f);
}

TEST(CameraRotationController, TheKnobIsASolidDiscInsideAFaintRing) {
    engine::SpriteRegistry sprites;
    JoystickSprites::Register(sprites);
    // Takes a position as fractions of the width and height, so the checks do not depend on the
    // sprite's size. The minimum keeps a fraction of 1 on the last pixel, and the alpha is read
    // from the top byte of each pixel.
    auto alphaAt = [&](const char* name, float fx, float fy) {
        int w = 0, h = 0;
        std::vector<uint32_t> px = sprites.Rasterize(name, &w, &h);
        EXPECT_FALSE(px.empty()) << name;
        // A fatal assertion cannot be used in a lambda that returns a value, so this return keeps
        // the indexing below off an empty image.
        if (px.empty()) return 0.f;
        int x = std::min(w - 1, static_cast<int>(fx * static_cast<float>(w)));
        int y = std::min(h - 1, static_cast<int>(fy * static_cast<float>(h)));
        return static_cast<float>(px[static_cast<size_t>(y * w + x)] >> 24) / 255.f;
    };
    EXPECT_GT(alphaAt(JoystickSprites::KNOB, 0.5f, 0.5f), 0.95f);
    EXPECT_EQ(alphaAt(JoystickSprites::KNOB, 0.01f, 0.01f), 0.f);  // round, not square
    EXPECT_LT(alphaAt(JoystickSprites::RING, 0.5f, 0.5f), 0.2f);
    EXPECT_GT(alphaAt(JoystickSprites::RING, 0.5f, 0.016f), 0.5f);  // the rim line
    EXPECT_EQ(alphaAt(JoystickSprites::RING, 0.01f, 0.01f), 0.f);
}

// Checks the references in the game's own scene: the flow, the joystick, the knob, the camera
// holder and the motes must all point at the same objects, or a drag would turn nothing.
TEST(CameraRotationController, TheHudsJoystickTurnsTheGameplayCameraAroundItsPose) {
    ContentWorld content(nullptr);
    auto& controller = *content.Find("GameController")->GetComponent<GameController>();
    ASSERT_TRUE(controller.UI);
    engine::GameObject* joystick = controller.UI->Joystick.Get();
    ASSERT_NE(joystick, nullptr);
    CameraRotationController* look = joystick->GetComponent<CameraRotationController>();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(controller.CameraRotation.Get(), look);
    EXPECT_FALSE(look->Enabled());  // until the stage starts
    auto* area = joystick->GetComponent<engine::Image>();
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->RaycastTarget);
    ASSERT_TRUE(look->Joystick);
    EXPECT_EQ(look->Joystick->GetTransform().Parent(), &joystick->GetTransform());
    EXPECT_FALSE(look->Joystick->RaycastTarget);

    EXPECT_EQ(look->CameraHolder.Get(), controller.MainCameraHolder.Get());
    ASSERT_TRUE(controller.SunlightParticles);
    EXPECT_EQ(look->Sunlight.Get(), controller.SunlightParticles->GetComponent<engine::ParticleSystem>());
    glm::vec3 pose = controller.MainCameraHolder->GetTransform().LocalEulerAngles();
    // The controller is still disabled, so its target is set here by hand before it is compared
    // with the holder's pose.
    look->ResetRotation();
    glm::vec3 rest = look->GetTargetRotation();
    EXPECT_NEAR(rest.x, pose.x, 1e-3f);
    // The holder may report its yaw as 0 to 360 while the target is signed, so the pose is wrapped
    // before the comparison.
    EXPECT_NEAR(rest.y, CameraRotationController::ClampAngle(pose.y, -180.f, 180.f), 1e-3f);
}

TEST(CameraRotationController, InAStageADragOnTheHudsJoystickTurnsTheGameplayCamera) {
    MenuScenario game;
    // These steps must run in this order: the joystick stays disabled until the stage starts, and
    // the slide has to finish before the camera's pose can be compared.
    game.RunToIdleMenu();
    game.ClickStart();
    game.PressReady();
    game.Tick(SLIDE_FRAMES);
    GameController& flow = *game.Controller();
    engine::Transform& holder = flow.MainCameraHolder->GetTransform();
    auto view = [&] {
        glm::vec3 e = holder.LocalEulerAngles();
        return glm::vec2(CameraRotationController::ClampAngle(e.x, -180.f, 180.f),
                         CameraRotationController::ClampAngle(e.y, -180.f, 180.f));
    };
    ASSERT_TRUE(flow.CameraRotation);
    ASSERT_TRUE(flow.CameraRotation->IsActiveAndEnabled());
    glm::vec2 pose(flow.BaseCameraRotation.x, flow.BaseCameraRotation.y);
    EXPECT_NEAR(glm::distance(view(), pose), 0.f, 1e-2f);  // the joystick took over without a jump

    engine::GameObject& area = flow.CameraRotation->GetGameObject();
    glm::vec2 centre = area.GetComponent<engine::RectTransform>()->ScreenRect().Center();
    // Makes sure nothing in the HUD covers the centre of the area; otherwise the touch below would
    // go to another object.
    ASSERT_EQ(game.World().GetUI().Raycast(centre), &area);
    engine::InputState& input = game.World().GetInput();
    input.InjectTouch(3, engine::TouchPhase::Began, centre);
    game.Tick();
    input.InjectTouch(3, engine::TouchPhase::Moved, centre + glm::vec2(60.f, 0.f));
    game.Tick(20);
    input.InjectTouch(3, engine::TouchPhase::Ended, centre + glm::vec2(60.f, 0.f));
    // The target stops with the release, and these frames let the view catch up. A yaw still above
    // the pose afterwards shows that it does not spring back.
    game.Tick(90);
    EXPECT_GT(view().y, pose.y + 5.f);  // turned right, and stays there
    EXPECT_NEAR(view().x, pose.x, 1e-2f);
    EXPECT_EQ(flow.CameraRotation->Joystick->GetRect()->AnchoredPosition(), glm::vec2(0.f));
}

}  // namespace
}  // namespace velmora::testing
