// The window backend under a private Xvfb: frames are drawn, saved as PNG and
// read back, and the picture is checked where the scene says things are.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/backends/sdl/SdlBackend.h"
#include "engine/backends/sdl/WindowTestSupport.h"
#include "engine/input/InputState.h"
#include "engine/render/DecalProjector.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/scene/Layers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Log.h"

using namespace engine;
using namespace windowtest;

namespace {

// Fixture for the tests below. A test builds a World and a backend from Settings(), opens the
// backend on the world, fills the world with objects and calls Render, which runs frames, saves a
// screenshot and loads it back as a Picture. Pixel and ScreenRect then say where to look in it.
// Picture coordinates are pixels with y pointing up, the same as WorldToScreenPoint gives. gtest
// builds a new fixture for each test, so sprites and shots start fresh.
class SdlBackendTest : public XvfbTest {
protected:
    // Returns a copy, so a test can change single fields such as DesktopGl or VideoDriver before
    // it builds its backend. Sprites points into the fixture, which outlives the backend because
    // the backend is a local of the test body.
    SdlBackendSettings Settings() {
        SdlBackendSettings s;
        s.Multisample = 0;  // exact edges for the pixel checks
        s.Render.CheckErrors = true;
        s.Sprites = &sprites;
        // A fixed step keeps the pictures independent of how fast the machine runs. The frame cap
        // test sets it back to 0 because it has to measure real time.
        s.FixedFrameTime = 1.f / 60.f;
        return s;
    }

    // Runs `frames` frames through the backend and returns the last one's picture.
    Picture Render(World& world, SdlBackend& backend, int frames = 1) {
        RunFrames(world, backend, frames);
        TempPng png;
        // A failed save is recorded but does not stop the test here. The expectations on the
        // loaded picture run afterwards, so a test that needs a clear stop asserts that the
        // picture is not empty.
        EXPECT_TRUE(backend.SaveScreenshot(world, png.Path)) << backend.Error();
        // VELMORA_TEST_SHOTS=dir keeps a copy of each picture to look at.
        if (const char* dir = std::getenv("VELMORA_TEST_SHOTS"))
            backend.SaveScreenshot(world,
                                   std::string(dir) + "/" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                                       std::to_string(++shots) + ".png");
        // Checked here rather than in each test, so each picture taken through Render also shows
        // that drawing it raised no GL error. This goes together with Render.CheckErrors in
        // Settings().
        EXPECT_EQ(backend.Stats().GlErrors, 0);
        // The picture is loaded before png goes out of scope, because the return value is built
        // before the locals are destroyed.
        return Picture::Load(png.Path);
    }

    // Gives the pixel under a world point, with the fractions cut off. It reads the camera and the
    // world's screen size as they are now, so it must be called after Open and, for a moved camera
    // or resized window, after the change.
    static glm::ivec2 Pixel(Camera& camera, glm::vec3 world) {
        glm::vec3 s = camera.WorldToScreenPoint(world);
        return {static_cast<int>(s.x), static_cast<int>(s.y)};
    }
    static glm::ivec2 Center(const Rect& r) { return glm::ivec2(r.Center()); }

    // The colour of a lit surface depends on the lights and on the angle of the face, so tests
    // mostly check which channel dominates (0 red, 1 green, 2 blue) instead of an exact value.
    static std::shared_ptr<Material> Lit(glm::vec4 color) {
        auto m = std::make_shared<Material>("Standard");
        m->SetColor("_Color", color);
        return m;
    }
    // Lights leave this colour alone, so a test can compare the pixel with the material's colour
    // directly through Near.
    static std::shared_ptr<Material> Unlit(glm::vec4 color) {
        auto m = std::make_shared<Material>("Unlit");
        m->SetColor("_Color", color);
        return m;
    }

    SpriteRegistry sprites;
    // Numbers the kept copies within one test: the first Render writes a name ending in -1, the
    // second one ending in -2, so a later picture does not overwrite an earlier one.
    int shots = 0;
};

TEST_F(SdlBackendTest, DrawsTheSceneWhereTheCameraProjectsItAndTheInterfaceWhereItsRectsSay) {
    // The world is declared before the backend here and in the tests below. Locals are destroyed
    // in reverse order, so the backend goes first, while the world it was opened on still exists.
    World world;
    SdlBackend backend(Settings());
    ASSERT_TRUE(backend.Open(world)) << backend.Error();
    EXPECT_EQ(world.ScreenWidth(), 1280);
    EXPECT_EQ(world.ScreenHeight(), 720);

    // The camera looks along +z from z = -12, tilted 12 degrees down, so both the front faces at z
    // = -1 and the tops of the boxes are in view. Box takes half extents: 1 gives a box two units
    // wide.
    Camera* camera = AddCamera(world, {0.f, 3.f, -12.f}, {12.f, 0.f, 0.f});
    AddSun(world);
    // Red on the world's left (-x), green on its right, blue in the middle.
    AddMesh(world, Box(glm::vec3(1.f)), {-4.f, 0.f, 0.f}, Lit({1.f, 0.1f, 0.1f, 1.f}));
    AddMesh(world, Box(glm::vec3(1.f)), {4.f, 0.f, 0.f}, Lit({0.1f, 1.f, 0.1f, 1.f}));
    AddMesh(world, Box(glm::vec3(1.f)), {0.f, 0.f, 0.f}, Lit({0.1f, 0.1f, 1.f, 1.f}));
    // Behind the camera: culled, never drawn.
    AddMesh(world, Box(glm::vec3(1.f)), {0.f, 0.f, -30.f}, Lit(glm::vec4(1.f)));

    GameObject* canvas = AddCanvas(world);
    // AddElement takes a position and a size in canvas units, 1920 x 1080 for the whole screen. At
    // 1280 x 720 a unit is two thirds of a pixel, so this panel covers 200 x 133 pixels from (40,
    // 40).
    auto* panel = AddElement(world, canvas, {60.f, 60.f}, {300.f, 200.f})->AddComponent<Image>();
    panel->Color = {1.f, 0.f, 1.f, 1.f};
    auto* bar = AddElement(world, canvas, {60.f, 400.f}, {600.f, 60.f})->AddComponent<Image>();
    bar->Color = {1.f, 1.f, 0.f, 1.f};
    bar->Type = ImageTypeEnum::Filled;
    bar->FillMethod = FillMethodEnum::Horizontal;
    bar->FillAmount = 0.5f;
    auto* label = AddElement(world, canvas, {1100.f, 860.f}, {700.f, 160.f})->AddComponent<Text>();
    label->Value = "Velmora 123";
    label->FontSize = 90.f;
    label->Color = glm::vec4(1.f);

    Picture picture = Render(world, backend);
    ASSERT_FALSE(picture.Empty());
    ASSERT_EQ(picture.Width, 1280);
    ASSERT_EQ(picture.Height, 720);
    EXPECT_GT(picture.DistinctColors(), 8);

    // The boxes: their colour at their projected centres, red on the screen's left.
    glm::ivec2 red = Pixel(*camera, {-4.f, 0.f, -1.f});
    glm::ivec2 green = Pixel(*camera, {4.f, 0.f, -1.f});
    glm::ivec2 blue = Pixel(*camera, {0.f, 0.f, -1.f});
    EXPECT_LT(red.x, 640);
    EXPECT_GT(green.x, 640);
    // Count leaves out its upper bounds, so -3 to +4 is a block of 7 x 7 = 49 pixels. All of them
    // must match, which a box drawn a few pixels off near an edge would fail.
    EXPECT_EQ(picture.Count(red.x - 3, red.y - 3, red.x + 4, red.y + 4, Dominant(0)), 49);
    EXPECT_EQ(picture.Count(green.x - 3, green.y - 3, green.x + 4, green.y + 4, Dominant(1)), 49);
    EXPECT_EQ(picture.Count(blue.x - 3, blue.y - 3, blue.x + 4, blue.y + 4, Dominant(2)), 49);
    // Lit, not flat: the sun leaves the box's faces in different shades.
    glm::ivec2 top = Pixel(*camera, {0.f, 1.f, 0.f});
    // The blue box has one material, so any difference between a pixel of its front and one of its
    // top comes from the light alone.
    glm::vec3 front = picture.At(blue.x, blue.y), lid = picture.At(top.x, top.y + 2);
    EXPECT_GT(glm::length(front - lid), 0.05f);
    // The three boxes in view are drawn and the one at z = -30, 18 units behind the camera, is
    // culled. Interface elements do not count as meshes here.
    EXPECT_EQ(backend.Stats().MeshesDrawn, 3);
    EXPECT_EQ(backend.Stats().MeshesCulled, 1);

    // The panel fills its rect and stops at its edges.
    Rect panelRect = panel->GetRect()->ScreenRect();
    glm::ivec2 c = Center(panelRect);
    const auto magenta = Near({1.f, 0.f, 1.f});
    EXPECT_EQ(picture.Count(c.x - 5, c.y - 5, c.x + 5, c.y + 5, magenta), 100);
    // The rect's edges fall between pixels (its top is at 173.33), so the count stays two pixels
    // inside and asks for 95 percent of that area rather than all of it.
    EXPECT_GT(picture.Count(int(panelRect.min.x) + 2, int(panelRect.min.y) + 2, int(panelRect.max.x) - 2,
                            int(panelRect.max.y) - 2, magenta),
              int(panelRect.Size().x - 4) * int(panelRect.Size().y - 4) * 95 / 100);
    // Starts three pixels past the right edge, clear of any rounding there, and allows no magenta
    // at all in the strip beyond.
    EXPECT_EQ(picture.Count(int(panelRect.max.x) + 3, int(panelRect.min.y), int(panelRect.max.x) + 30,
                            int(panelRect.max.y), magenta),
              0);

    // The bar shows its left half only.
    Rect barRect = bar->GetRect()->ScreenRect();
    int barY = int(barRect.Center().y);
    const auto yellow = Near({1.f, 1.f, 0.f});
    // The bar runs from pixel 40 to 440, so with half of it filled the fill ends at 240. The
    // probes at 140 and 340 both lie 100 pixels from that end.
    int quarter = int(barRect.min.x + barRect.Size().x * 0.25f);
    int threeQuarters = int(barRect.min.x + barRect.Size().x * 0.75f);
    EXPECT_EQ(picture.Count(quarter - 5, barY - 5, quarter + 5, barY + 5, yellow), 100);
    EXPECT_EQ(picture.Count(threeQuarters - 5, barY - 5, threeQuarters + 5, barY + 5, yellow), 0);

    // The text's white pixels lie inside its rect, near the middle where it is centred.
    Rect textRect = label->GetRect()->ScreenRect();
    // The wider tolerance also takes in pixels that are not quite white, such as those at the soft
    // edges of the letters.
    const auto white = Near(glm::vec3(1.f), 0.2f);
    int inside = picture.Count(int(textRect.min.x), int(textRect.min.y), int(textRect.max.x),
                               int(textRect.max.y), white);
    EXPECT_GT(inside, 400);
    int around = picture.Count(int(textRect.min.x) - 80, int(textRect.min.y) - 80, int(textRect.max.x) + 80,
                               int(textRect.max.y) + 80, white);
    // Widening the search by 80 pixels on each side finds no further white pixel, so no letter
    // spills out of the rect. Nothing else in view is white: the white box is behind the camera.
    EXPECT_EQ(around, inside);
    // Panel, bar and label together may take no more than two draw calls, so elements have to
    // share a call instead of being drawn one by one.
    EXPECT_LE(backend.Stats().UIDrawCalls, 2);
}

TEST_F(SdlBackendTest, FacesWoundClockwiseFromTheFrontShowAndTheirBacksAreCulled) {
    World world;
    SdlBackend backend(Settings());
    ASSERT_TRUE(backend.Open(world)) << backend.Error();
    Camera* camera = AddCamera(world, {0.f, 0.f, -10.f});
    // Both squares have the same white material and the same size; only the winding differs. Black
    // at the second one's place therefore means its face was culled, not that it was drawn dark.
    AddMesh(world, Square(1.5f, true), {-3.f, 0.f, 0.f}, Unlit(glm::vec4(1.f)));  // faces the camera
    AddMesh(world, Square(1.5f, false), {3.f, 0.f, 0.f}, Unlit(glm::vec4(1.f)));  // turned away
    Picture picture = Render(world, backend);
    glm::ivec2 facing = Pixel(*camera, {-3.f, 0.f, 0.f}), away = Pixel(*camera, {3.f, 0.f, 0.f});
    EXPECT_TRUE(Near(glm::vec3(1.f))(picture.At(facing.x, facing.y)));
    EXPECT_TRUE(Near(glm::vec3(0.f))(picture.At(away.x, away.y)));
}

TEST_F(SdlBackendTest, CanvasesDrawWithTheirCameraUnderLaterCamerasAndOverlaysOverEveryCamera) {
    World world;
    SdlBackend backend(Settings());
    ASSERT_TRUE(backend.Open(world)) << backend.Error();
    Camera* main = AddCamera(world, {0.f, 0.f, -10.f});
    // The two masks split the scene: this camera draws everything except the OverUI layer and the
    // next one draws nothing else, so no box is drawn by both.
    main->CullingMask = Layers::ALL & ~Layers::Bit(Layers::OverUI);
    Camera* over = AddCamera(world, {0.f, 0.f, -10.f});
    over->CullingMask = Layers::Bit(Layers::OverUI);
    // The later camera (Depth 1 puts it after the first) clears only depth. Clearing colour as
    // well would wipe out the blue interface that the first camera's canvas has just drawn.
    over->ClearFlags = CameraClearFlagsEnum::DepthOnly;
    over->Depth = 1.f;
    AddMesh(world, Box(glm::vec3(1.f)), {-3.f, 0.f, 0.f}, Unlit({1.f, 0.f, 0.f, 1.f}));  // the world
    AddMesh(world, Box(glm::vec3(1.f)), {3.f, 0.f, 0.f}, Unlit({0.f, 1.f, 0.f, 1.f}),
            Layers::OverUI);  // a chest over the interface
    AddMesh(world, Box(glm::vec3(1.f)), {0.f, 2.5f, 0.f}, Unlit({1.f, 1.f, 0.f, 1.f}),
            Layers::OverUI);  // a chest under the result box
    // The interface, drawn with the main camera, covers the screen in blue.
    GameObject* canvas = AddCanvas(world);
    auto* screen = canvas->GetComponent<Canvas>();
    screen->RenderMode = CanvasRenderModeEnum::ScreenSpaceCamera;
    // Ties the canvas to the first camera, so it is drawn as part of that camera's picture and the
    // second camera's chests can land on top of it.
    screen->WorldCamera = main;
    auto* cover = world.CreateGameObject("Cover", &canvas->GetTransform());
    cover->AddComponent<RectTransform>()->Stretch();
    cover->AddComponent<Image>()->Color = {0.f, 0.f, 1.f, 1.f};
    // Inside it, an overlay of its own: the result box, white, over the upper chest.
    GameObject* boxCanvas = world.CreateGameObject("ResultCanvas", &canvas->GetTransform());
    boxCanvas->AddComponent<RectTransform>()->Stretch();
    // Without its own sorting this nested canvas would be drawn along with its parent, under the
    // chests.
    boxCanvas->AddComponent<Canvas>()->OverrideSorting = true;
    // Computed before any frame has run. That works because Open has already given the world its
    // screen size.
    glm::ivec2 upper = Pixel(*main, {0.f, 2.5f, -1.f});
    // Turns pixels into canvas units: 1080 / 720 = 1.5. Subtracting half the box's size below
    // centres the 120-unit box on the chest's pixel.
    const float toCanvas = 1080.f / 720.f;
    auto* box = AddElement(world, boxCanvas, glm::vec2(upper) * toCanvas - glm::vec2(60.f), {120.f, 120.f})
                    ->AddComponent<Image>();
    box->Color = glm::vec4(1.f);

    Picture picture = Render(world, backend);
    glm::ivec2 inWorld = Pixel(*main, {-3.f, 0.f, -1.f}), chest = Pixel(*main, {3.f, 0.f, -1.f});
    EXPECT_TRUE(Near({0.f, 0.f, 1.f})(picture.At(inWorld.x, inWorld.y)));   // the interface over the world
    EXPECT_TRUE(Near({0.f, 1.f, 0.f})(picture.At(chest.x, chest.y)));       // the later camera over it
    EXPECT_TRUE(Near(glm::vec3(1.f))(picture.At(upper.x, upper.y)));        // the overlay over that
    // The box is 120 canvas units wide, which is 80 pixels, so it ends 40 pixels from its centre.
    // A probe at 55 is past that edge and still on the yellow chest.
    EXPECT_TRUE(Near({1.f, 1.f, 0.f})(picture.At(upper.x + 55, upper.y)));  // the chest beside the box

    // With its camera off, the interface draws as an overlay, over the chests too.
    main->SetEnabled(false);
    picture = Render(world, backend);
    EXPECT_TRUE(Near({0.f, 0.f, 1.f})(picture.At(chest.x, chest.y)));
    EXPECT_TRUE(Near(glm::vec3(1.f))(picture.At(upper.x, upper.y)));
}

TEST_F(SdlBackendTest, WorldSpaceCanvasesDrawOnTheirObjectHiddenByWhatStandsInFront) {
    World world;
    SdlBackend backend(Settings());
    ASSERT_TRUE(backend.Open(world)) << backend.Error();
    Camera* camera = AddCamera(world, {0.f, 0.f, -10.f});
    // Leaves out the Creature layer, which is the one thing that keeps the third face below out of
    // the picture.
    camera->CullingMask = Layers::ALL & ~Layers::Bit(Layers::Creature);
    // A red card, 4 x 6 units, and on its front a face 400 x 600 canvas units.
    AddMesh(world, Box({2.f, 3.f, 0.1f}), {0.f, 0.f, 0.f}, Unlit({1.f, 0.f, 0.f, 1.f}));
    auto addFace = [&](glm::vec3 position, int layer) {
        GameObject* face = world.CreateGameObject("Face");
        face->SetLayer(layer);
        face->GetTransform().SetPosition(position);
        // At 0.01 the 400 x 600 canvas becomes 4 x 6 world units, exactly the size of the card's
        // front.
        face->GetTransform().SetLocalScale(glm::vec3(0.01f));
        auto* canvas = face->AddComponent<Canvas>();
        canvas->RenderMode = CanvasRenderModeEnum::WorldSpace;
        canvas->ReferenceSize = {400.f, 600.f};
        return face;
    };
    // The card's front is at z = -0.1, so the face floats 0.01 in front of it. At the same depth
    // the two surfaces would compete for each pixel.
    GameObject* face = addFace({0.f, 0.f, -0.11f}, 0);
    auto* left = AddElement(world, face, {0.f, 0.f}, {200.f, 600.f})->AddComponent<Image>();
    left->Color = {0.f, 1.f, 0.f, 1.f};
    auto* title = AddElement(world, face, {220.f, 400.f}, {170.f, 150.f})->AddComponent<Text>();
    title->Value = "Up";
    title->FontSize = 120.f;
    // A blue box in front of the face's lower left; another face behind the card; one the camera does not
    // see.
    AddMesh(world, Box({0.5f, 0.5f, 0.1f}), {-1.f, -2.f, -2.f}, Unlit({0.f, 0.f, 1.f, 1.f}));
    // Lies behind the card, whose back is at z = 0.1, so the depth test must hide it. Its white
    // image would cover the card's right half if the canvas were drawn on top of everything.
    GameObject* hidden = addFace({0.f, 0.f, 0.5f}, 0);
    AddElement(world, hidden, {200.f, 0.f}, {200.f, 600.f})->AddComponent<Image>()->Color = glm::vec4(1.f);
    // Stands in front of both card and face, so depth alone would let it show. Its white image
    // covers x from 0 to 2 and y from -3 to -1.5, which includes the onRight probe at (1, -2.5).
    GameObject* unseen = addFace({0.f, 0.f, -0.2f}, Layers::Creature);
    AddElement(world, unseen, {200.f, 0.f}, {200.f, 150.f})->AddComponent<Image>()->Color = glm::vec4(1.f);

    Picture picture = Render(world, backend);
    // The face's left half on the card's left, the card itself on its right.
    glm::ivec2 onLeft = Pixel(*camera, {-1.f, 1.f, -0.11f}), onRight = Pixel(*camera, {1.f, -2.5f, -0.11f});
    EXPECT_TRUE(Near({0.f, 1.f, 0.f})(picture.At(onLeft.x, onLeft.y)));
    EXPECT_TRUE(Near({1.f, 0.f, 0.f})(picture.At(onRight.x, onRight.y)));
    // In front of the face, the box hides it.
    glm::ivec2 blocked = Pixel(*camera, {-1.f, -2.f, -2.1f});
    EXPECT_TRUE(Near({0.f, 0.f, 1.f})(picture.At(blocked.x, blocked.y)));
    // The text's white stays in its rectangle's projection, on the card's right half.
    glm::vec3 corners[4];
    title->GetRect()->GetWorldCorners(corners);
    // Corners 0 and 2 are opposite, the lower left and the upper right, so together they bound the
    // text's rectangle on the screen.
    glm::ivec2 low = Pixel(*camera, corners[0]), high = Pixel(*camera, corners[2]);
    const auto white = Near(glm::vec3(1.f), 0.2f);
    int inside = picture.Count(low.x, low.y, high.x, high.y, white);
    EXPECT_GT(inside, 200);
    EXPECT_EQ(picture.Count(0, 0, 1280, 720, white), inside);  // neither the hidden face nor the unseen one
    EXPECT_GE(backend.Stats().UIDrawCalls, 1);
}

// One filled image and what it must look like. The meaning of origin depends on the method: for
// Horizontal 1 is the right, for Vertical 0 is the bottom and 1 the top, for Radial360 0 is the
// bottom and 2 the top.
struct FillCase {
    const char* name;
    FillMethodEnum method;
    int origin;
    bool clockwise;
    float amount;
    // Probe points as fractions of the rect, and whether each is filled.
    std::vector<std::pair<glm::vec2, bool>> probes;
};

TEST_F(SdlBackendTest, FilledImagesShowTheirFillAmountFromTheirOrigin) {
    // Probe fractions start at the lower left, y upwards. Filling 0.3 from the right covers x from
    // 0.7 to 1, so 0.9 is filled and 0.5 is not. Three quarters clockwise from the bottom pass
    // through the lower left, upper left and upper right and leave the lower right empty.
    const std::vector<FillCase> cases = {
        {"horizontal from the right",
         FillMethodEnum::Horizontal,
         1,
         true,
         0.3f,
         {{{0.9f, 0.5f}, true}, {{0.5f, 0.5f}, false}}},
        {"vertical from the bottom",
         FillMethodEnum::Vertical,
         0,
         true,
         0.4f,
         {{{0.5f, 0.2f}, true}, {{0.5f, 0.7f}, false}}},
        {"vertical from the top",
         FillMethodEnum::Vertical,
         1,
         true,
         0.4f,
         {{{0.5f, 0.8f}, true}, {{0.5f, 0.3f}, false}}},
        // A quarter turn clockwise from the top covers the top-right quadrant only.
        {"radial from the top, clockwise",
         FillMethodEnum::Radial360,
         2,
         true,
         0.25f,
         {{{0.75f, 0.75f}, true}, {{0.25f, 0.75f}, false}, {{0.75f, 0.25f}, false}, {{0.25f, 0.25f}, false}}},
        {"radial from the top, anticlockwise",
         FillMethodEnum::Radial360,
         2,
         false,
         0.25f,
         {{{0.25f, 0.75f}, true}, {{0.75f, 0.75f}, false}}},
        {"radial from the bottom, three quarters",
         FillMethodEnum::Radial360,
         0,
         true,
         0.75f,
         {{{0.25f, 0.25f}, true}, {{0.25f, 0.75f}, true}, {{0.75f, 0.75f}, true}, {{0.75f, 0.25f}, false}}},
        {"empty", FillMethodEnum::Radial360, 0, true, 0.f, {{{0.5f, 0.5f}, false}, {{0.25f, 0.25f}, false}}},
    };
    World world;
    SdlBackend backend(Settings());
    ASSERT_TRUE(backend.Open(world)) << backend.Error();
    // There is no camera in this world: overlay canvases draw without one, over black, so an
    // unfilled probe reads as not white.
    GameObject* canvas = AddCanvas(world);
    std::vector<Image*> images;
    for (size_t i = 0; i < cases.size(); ++i) {
        // Images are 240 units wide at steps of 260, leaving gaps of 20. The seventh ends at 40 +
        // 6 * 260 + 240 = 1840, still inside the canvas's 1920; an eighth case would run off the
        // screen.
        auto* image = AddElement(world, canvas, {40.f + 260.f * static_cast<float>(i), 400.f}, {240.f, 240.f})
                          ->AddComponent<Image>();
        image->Color = glm::vec4(1.f);
        image->Type = ImageTypeEnum::Filled;
        image->FillMethod = cases[i].method;
        image->FillOrigin = cases[i].origin;
        image->FillClockwise = cases[i].clockwise;
        image->FillAmount = cases[i].amount;
        images.push_back(image);
    }
    Picture picture = Render(world, backend);
    for (size_t i = 0; i < cases.size(); ++i) {
        Rect r = images[i]->GetRect()->ScreenRect();
        for (auto [at, filled] : cases[i].probes) {
            glm::ivec2 p = glm::ivec2(r.min + at * r.Size());
            EXPECT_EQ(Near(glm::vec3(1.f))(picture.At(p.x, p.y)), filled)
                << cases[i].name << " at (" << at.x << ", " << at.y << ")";
        }
    }
}

TEST_F(SdlBackendTest, SpritesComeFromTheirPaintersAndUnknownNamesDrawRoundedRectangles) {
    // Left half opaque white, right half transparent.
    sprites.Register(
        "Test/Half",
        [](uint32_t* rgba, int w, int h) {
            // Writes just the columns below w / 2 and leaves the others as they came. The black
            // probe at three quarters of the width relies on those being transparent.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w / 2; ++x)
                    rgba[y * w + x] = SpriteRegistry::Rgba(255, 255, 255);
        },
        32, 32);
    World world;
    SdlBackend backend(Settings());
    ASSERT_TRUE(backend.Open(world)) << backend.Error();
    GameObject* canvas = AddCanvas(world);
    auto* half = AddElement(world, canvas, {100.f, 500.f}, {400.f, 300.f})->AddComponent<Image>();
    half->Sprite = "Test/Half";
    half->Color = {0.f, 1.f, 0.f, 1.f};  // tints the white paint
    auto* unknown = AddElement(world, canvas, {700.f, 500.f}, {400.f, 300.f})->AddComponent<Image>();
    unknown->Sprite = "Test/Missing";
    unknown->Color = {1.f, 0.f, 0.f, 1.f};
    auto* grey = AddElement(world, canvas, {1300.f, 500.f}, {400.f, 300.f})->AddComponent<Image>();
    grey->Color = {1.f, 0.f, 0.f, 1.f};
    grey->Material = UIMaterialEnum::Disabled;

    // The message about the unknown sprite comes while the frame is drawn, so the capture has to
    // start before Render.
    LogCapture log;
    Picture picture = Render(world, backend);
    Rect h = half->GetRect()->ScreenRect();
    EXPECT_TRUE(Near({0.f, 1.f, 0.f})(picture.At(int(h.min.x + h.Size().x * 0.25f), int(h.Center().y))));
    EXPECT_TRUE(Near({0.f, 0.f, 0.f})(picture.At(int(h.min.x + h.Size().x * 0.75f), int(h.Center().y))));

    Rect u = unknown->GetRect()->ScreenRect();
    EXPECT_TRUE(Near({1.f, 0.f, 0.f})(picture.At(int(u.Center().x), int(u.Center().y))));
    // The rect starts at 466.67 pixels, so the first column wholly inside it is 467. At mid height
    // it is filled, while one pixel in from the corner it is still black because of the rounding.
    EXPECT_TRUE(Near({1.f, 0.f, 0.f})(picture.At(int(u.min.x) + 1, int(u.Center().y))));  // a straight edge
    EXPECT_TRUE(Near({0.f, 0.f, 0.f})(picture.At(int(u.min.x) + 1, int(u.min.y) + 1)));   // a round corner
    EXPECT_TRUE(log.Contains("SpriteAtlas: no sprite named \"Test/Missing\"; drawing a rounded rectangle"));

    glm::vec3 g = picture.At(int(grey->GetRect()->ScreenRect().Center().x),
                             int(grey->GetRect()->ScreenRect().Center().y));
    // The Disabled material turns the red into grey: the three channels come out equal. The last
    // check rules out plain black, which would also have equal channels.
    EXPECT_NEAR(g.r, g.g, 0.02f);
    EXPECT_NEAR(g.g, g.b, 0.02f);
    EXPECT_GT(g.r, 0.1f);
}

TEST_F(SdlBackendTest, MeshesAndParticlesWithATextureShowItTintedAndThoseWithoutShowTheirColour) {
    sprites.Register(
        "Test/Blue",
        [](uint32_t* rgba, int w, int h) {
            for (int i = 0; i < w * h; ++i)
                rgba[i] = SpriteRegistry::Rgba(0, 0, 255);
        },
        16, 16);
    World world;
    SdlBackend backend(Settings());
    ASSERT_TRUE(backend.Open(world)) << backend.Error();
    Camera* camera = AddCamera(world, {0.f, 0.f, -8.f}, {0.f, 0.f, 0.f});
    // With no rotation the sun shines along +z, the way the camera looks, so the lit front faces
    // get enough light for their colour to stand out.
    AddSun(world, {0.f, 0.f, 0.f});  // shining straight at the faces the camera sees
    auto textured = [](std::shared_ptr<Material> m) {
        m->SetTexture("_MainTex", "Test/Blue");
        return m;
    };
    AddMesh(world, Box({0.8f, 0.8f, 0.8f}), {-3.f, 1.2f, 0.f}, textured(Unlit({1.f, 1.f, 1.f, 1.f})));
    // The texture is pure blue, so the tint's red and green multiply to nothing. Light may still
    // change the strength of the blue, hence the looser Dominant check.
    AddMesh(world, Box({0.8f, 0.8f, 0.8f}), {3.f, 1.2f, 0.f}, textured(Lit({1.f, 0.5f, 1.f, 1.f})));
    AddMesh(world, Box({0.8f, 0.8f, 0.8f}), {-3.f, -1.2f, 0.f}, Unlit({1.f, 0.f, 0.f, 1.f}));
    AddMesh(world, Box({0.8f, 0.8f, 0.8f}), {3.f, -1.2f, 0.f}, Lit({0.f, 1.f, 0.f, 1.f}));
    // Particles too: a textured one takes the texture's colour, a plain one its own.
    auto addSpark = [&](glm::vec3 at, std::shared_ptr<Material> material) {
        // The particles themselves are white, so the colour that shows comes from the material and
        // its texture.
        AddStillSparks(world, at, {1.f, 1.f, 1.f, 1.f}, 1, std::move(material));
    };
    addSpark({0.f, 1.2f, 0.f}, textured(Unlit({1.f, 1.f, 1.f, 1.f})));
    addSpark({0.f, -1.2f, 0.f}, Unlit({1.f, 0.f, 0.f, 1.f}));

    Picture picture = Render(world, backend);
    auto spark = [&](glm::vec3 p) {
        glm::ivec2 pixel = Pixel(*camera, p);
        return picture.At(pixel.x, pixel.y);
    };
    EXPECT_TRUE(Near({0.f, 0.f, 1.f})(spark({0.f, 1.2f, 0.f})));
    EXPECT_TRUE(Near({1.f, 0.f, 0.f})(spark({0.f, -1.2f, 0.f})));
    auto at = [&](glm::vec3 p) {
        // The boxes reach 0.8 towards the camera. Projecting the centre of the front face rather
        // than of the box puts the probe on the surface that is seen.
        glm::ivec2 pixel = Pixel(*camera, p - glm::vec3(0.f, 0.f, 0.8f));
        return picture.At(pixel.x, pixel.y);
    };
    EXPECT_TRUE(Near({0.f, 0.f, 1.f})(at({-3.f, 1.2f, 0.f})));
    EXPECT_TRUE(Dominant(2)(at({3.f, 1.2f, 0.f})));
    EXPECT_TRUE(Near({1.f, 0.f, 0.f})(at({-3.f, -1.2f, 0.f})));
    EXPECT_TRUE(Dominant(1)(at({3.f, -1.2f, 0.f})));
}

TEST_F(SdlBackendTest, DissolvingShowsWholeAtZeroPartlyBetweenAndNothingWhenGone) {
    World world;
    SdlBackend backend(Settings());
    ASSERT_TRUE(backend.Open(world)) << backend.Error();
    Camera* camera = AddCamera(world, {0.f, 0.f, -10.f});
    AddSun(world);
    std::shared_ptr<Material> dissolve[3];
    // These materials keep the default range, in which a high offset is whole and a low one gone.
    // An Image's Dissolve counts the other way, from 0 for whole to 1 for gone.
    const float offsets[3] = {6.f, 0.f, -6.f};  // whole, half, gone
    for (int i = 0; i < 3; ++i) {
        dissolve[i] = std::make_shared<Material>("Dissolve");
        dissolve[i]->SetColor("_Color", {1.f, 1.f, 1.f, 1.f});
        dissolve[i]->SetFloat("_DissolveMaskOffset", offsets[i]);
        dissolve[i]->SetColor("_DissolveEdgeColor", {1.f, 0.f, 0.f, 1.f});
        AddMesh(world, Box(glm::vec3(1.2f)), {-4.f + 4.f * static_cast<float>(i), 0.f, 0.f}, dissolve[i]);
    }
    // A material that counts the other way: whole at 0, gone from 15 on (the tower's).
    auto tower = std::make_shared<Material>("Dissolve");
    // Sets the range on the material itself. An offset of 0 leaves the middle box above half
    // dissolved, but here it equals the shown value, so the box must be whole.
    tower->SetFloat("_DissolveShownAt", 0.f);
    tower->SetFloat("_DissolveGoneAt", 15.f);
    tower->SetFloat("_DissolveMaskOffset", 0.f);
    AddMesh(world, Box(glm::vec3(1.2f)), {8.f, 0.f, 0.f}, tower);
    GameObject* canvas = AddCanvas(world);
    Image* cards[3];
    const float amounts[3] = {0.f, 0.5f, 1.f};
    for (int i = 0; i < 3; ++i) {
        cards[i] = AddElement(world, canvas, {200.f + 560.f * static_cast<float>(i), 40.f}, {360.f, 240.f})
                       ->AddComponent<Image>();
        cards[i]->Color = {0.f, 0.f, 1.f, 1.f};
        cards[i]->Dissolve = amounts[i];
    }
    Picture picture = Render(world, backend);
    for (int i = 0; i < 3; ++i) {
        // The probes lie on the front face at z = -1.2 and 0.9 from its centre, inside its half
        // width of 1.2. The block of pixels between them lies fully on the box, so a whole box
        // must fill every pixel of it.
        glm::ivec2 a = Pixel(*camera, {-4.f + 4.f * static_cast<float>(i) - 0.9f, -0.9f, -1.2f});
        glm::ivec2 b = Pixel(*camera, {-4.f + 4.f * static_cast<float>(i) + 0.9f, 0.9f, -1.2f});
        int total = (b.x - a.x) * (b.y - a.y);
        int shown = picture.Count(a.x, a.y, b.x, b.y, [](glm::vec3 c) { return c.r + c.g + c.b > 0.1f; });
        // The box is white and the edge colour red, so strongly red pixels can come from nothing
        // but the dissolve's edge.
        int edge = picture.Count(a.x, a.y, b.x, b.y, Dominant(0, 0.4f));
        if (i == 0) {
            EXPECT_EQ(shown, total) << "whole box";
        } else if (i == 1) {
            EXPECT_GT(shown, total / 5) << "half dissolved box";
            EXPECT_LT(shown, total * 4 / 5) << "half dissolved box";
            EXPECT_GT(edge, 0) << "the dissolve's glowing edge";
            // Counting down melts it from the top.
            int midY = (a.y + b.y) / 2;
            auto lit = [](glm::vec3 c) { return c.r + c.g + c.b > 0.1f; };
            // y grows upwards, so the first count is the upper half. Fewer pixels left there than
            // in the lower half means the melting starts at the top.
            EXPECT_LT(picture.Count(a.x, midY, b.x, b.y, lit), picture.Count(a.x, a.y, b.x, midY, lit));
        } else {
            EXPECT_EQ(shown, 0) << "dissolved box";
        }

        Rect r = cards[i]->GetRect()->ScreenRect();
        // One pixel is dropped on each side because the card's edges fall between pixels. The card
        // is 240 x 160 pixels, so 238 * 158 = 37604 of them are counted.
        int cardTotal = int(r.Size().x - 2) * int(r.Size().y - 2);
        int card = picture.Count(int(r.min.x) + 1, int(r.min.y) + 1, int(r.max.x) - 1, int(r.max.y) - 1,
                                 [](glm::vec3 c) { return c.r + c.g + c.b > 0.1f; });
        if (i == 0) {
            EXPECT_EQ(card, cardTotal) << "whole card";
        } else if (i == 1) {
            EXPECT_GT(card, cardTotal / 5) << "half dissolved card";
            EXPECT_LT(card, cardTotal * 4 / 5) << "half dissolved card";
        } else {
            EXPECT_EQ(card, 0) << "dissolved card";
        }
    }
    glm::ivec2 a = Pixel(*camera, {7.1f, -0.9f, -1.2f}), b = Pixel(*camera, {8.9f, 0.9f, -1.2f});
    EXPECT_EQ(picture.Count(a.x, a.y, b.x, b.y, [](glm::vec3 c) { return c.r + c.g + c.b > 0.1f; }),
              (b.x - a.x) * (b.y - a.y))
        << "whole at its own shown value";
}

TEST_F(SdlBackendTest, PointLightsFadeSmoothlyToNothingAtTheirRangeAndTintWithoutBleaching) {
    World world;
    SdlBackend backend(Settings());
    ASSERT_TRUE(backend.Open(world)) << backend.Error();
    Camera* camera = AddCamera(world, {0.f, 14.f, 0.f}, {90.f, 0.f, 0.f});  // looking straight down
    // The box is 0.2 thick and its centre is at -0.1, so the floor's top is at y = 0, where the
    // probes are taken. No sun is added: the glow is the one light that varies across the floor.
    AddMesh(world, Box({12.f, 0.1f, 12.f}), {0.f, -0.1f, 0.f}, Lit({0.3f, 0.6f, 0.3f, 1.f}));
    // A glow far too strong for its surroundings, a unit above the floor.
    GameObject* glow = world.CreateGameObject("Glow");
    glow->GetTransform().SetPosition({0.f, 1.f, 0.f});
    auto* light = glow->AddComponent<Light>();
    light->Color = {1.f, 0.9f, 0.6f, 1.f};
    light->Intensity = 25.f;
    light->Range = 6.f;

    Picture picture = Render(world, backend);
    // The floor's brightness at a distance from the point under the light.
    auto at = [&](float x) {
        glm::ivec2 p = Pixel(*camera, {x, 0.f, 0.f});
        return picture.At(p.x, p.y);
    };
    auto brightness = [](glm::vec3 c) { return c.r + c.g + c.b; };
    // Under the light the floor is bright and still green, not white.
    glm::vec3 under = at(0.f);
    EXPECT_TRUE(Dominant(1, 0.15f)(under)) << under.r << " " << under.g << " " << under.b;
    // Too much light could push all channels to full and turn the floor white. Either red or blue
    // has to stay below 0.75 for the green to remain visible.
    EXPECT_LT(std::min(under.r, under.b), 0.75f);
    // The probe at x = 9 is the floor without the light: it is about 9.06 from the glow, outside
    // the range of 6, yet still on the floor, which reaches to 12.
    EXPECT_GT(brightness(under), brightness(at(9.f)) * 1.5f);

    // A light of a sensible strength: dimmer with every step away, with no edge where its reach ends.
    light->Intensity = 3.f;
    picture = Render(world, backend);
    float previous = brightness(at(0.f));
    for (float x : {1.f, 2.f, 3.f, 4.f, 5.f}) {
        EXPECT_LT(brightness(at(x)), previous) << "at " << x;
        previous = brightness(at(x));
    }
    // The light hangs one unit up, so x = 5.8 is about 5.89 away, just within range, and must
    // already be almost as dark as the unlit floor. At 6.5 the distance is 6.58 and no light may
    // be left.
    EXPECT_LT(brightness(at(5.8f)) - brightness(at(9.f)), 0.03f);
    EXPECT_NEAR(brightness(at(6.5f)), brightness(at(9.f)), 2.f / 255.f);
}

// A floor of 48 x 48 unit squares round the origin: broad enough that the
// renderer draws it in parts (MeshCache::PART_SIZE) lit each by its own lights.
std::shared_ptr<const Mesh> BroadFloor(glm::vec4 color) {
    auto mesh = std::make_shared<Mesh>();
    const int cells = 48;
    for (int x = 0; x < cells; ++x)
        for (int z = 0; z < cells; ++z) {
            // Cells run from -24 to 23 on both axes, so the floor spans -24 to 24 and has an edge
            // line through the origin.
            const glm::vec3 a{x - cells / 2, 0.f, z - cells / 2};
            // Two triangles per cell, wound clockwise as seen from above, so the floor faces up
            // and is not culled when the camera looks down on it.
            const glm::vec3 corners[6] = {a, a + glm::vec3(0, 0, 1), a + glm::vec3(1, 0, 1),
                                          a, a + glm::vec3(1, 0, 1), a + glm::vec3(1, 0, 0)};
            for (const glm::vec3& corner : corners) {
                // The index is the position's slot and so must be taken before the push. Corners
                // are not shared between triangles: 48 * 48 * 6 = 13824 vertices.
                mesh->Indices.push_back(static_cast<uint32_t>(mesh->Positions.size()));
                mesh->Positions.push_back(corner);
                mesh->Normals.push_back({0.f, 1.f, 0.f});
                mesh->Colors.push_back(color);
            }
        }
    // The bounds must follow the last position, since they are computed from what the mesh holds
    // at that moment.
    mesh->RecalculateBounds();
    return mesh;
}

TEST_F(SdlBackendTest, ABroadFloorDrawnInPartsIsLitAcrossThemAsOneSurface) {
    World world;
    SdlBackend backend(Settings());
    ASSERT_TRUE(backend.Open(world)) << backend.Error();
    Camera* camera = AddCamera(world, {0.f, 40.f, 0.f}, {90.f, 0.f, 0.f});  // looking straight down
    AddMesh(world, BroadFloor({0.4f, 0.6f, 0.4f, 1.f}), {0.f, 0.f, 0.f}, Lit({1.f, 1.f, 1.f, 1.f}),
            Layers::Terrain);
    // One light low over a corner where four parts meet, one high over a part,
    // its reach crossing into the next part well away from it.
    auto addLight = [&](glm::vec3 at, float range, float intensity) {
        GameObject* glow = world.CreateGameObject("Glow");
        glow->GetTransform().SetPosition(at);
        auto* light = glow->AddComponent<Light>();
        light->Color = {1.f, 0.8f, 0.5f, 1.f};
        light->Intensity = intensity;
        light->Range = range;
    };
    addLight({0.f, 1.f, 0.f}, 5.f, 3.f);
    // Too far from the first light for the two to mix: their centres are over 14 apart, and their
    // ranges add up to 13. Each probe below is lit by one of them at most.
    addLight({-10.f, 4.f, 10.f}, 8.f, 6.f);

    Picture picture = Render(world, backend);
    auto brightness = [&](float x, float z) {
        glm::ivec2 p = Pixel(*camera, {x, 0.f, z});
        glm::vec3 c = picture.At(p.x, p.y);
        return c.r + c.g + c.b;
    };
    const float unlit = brightness(20.f, -20.f);
    EXPECT_GT(unlit, 0.3f) << "the floor is drawn where no light reaches";
    // Points as far from a light are as bright, whichever part they lie in.
    for (glm::vec2 offset : {glm::vec2(2.f, 0.f), glm::vec2(0.f, 2.f), glm::vec2(1.5f, 1.5f)}) {
        const float here = brightness(offset.x, offset.y);
        EXPECT_GT(here, unlit + 0.1f);
        // The four mirrored points lie in four different parts, equally far from the light at the
        // origin. A part that missed the light, or lit it differently, would show as a difference;
        // three steps of 255 are left for rounding.
        EXPECT_NEAR(brightness(-offset.x, offset.y), here, 3.f / 255.f);
        EXPECT_NEAR(brightness(offset.x, -offset.y), here, 3.f / 255.f);
        EXPECT_NEAR(brightness(-offset.x, -offset.y), here, 3.f / 255.f);
    }
    // The high light's part ends at x = -8; its light goes on past that edge.
    EXPECT_GT(brightness(-5.5f, 10.f), unlit + 0.03f);
    // Both points are 4.5 to the side of the light and 4 below it, about 6.02 away and within its
    // range of 8. One lies past the part's edge at x = -8 and the other does not, yet they must
    // match.
    EXPECT_NEAR(brightness(-5.5f, 10.f), brightness(-14.5f, 10.f), 3.f / 255.f);
    EXPECT_NEAR(brightness(-10.f, 5.5f), brightness(-10.f, 14.5f), 3.f / 255.f);
    // The floor is the one mesh in this world, so more than one draw call means it was split.
    EXPECT_GT(backend.Stats().DrawCalls, 1) << "the floor is drawn in parts";

    // A mark on the corner of four parts shows on all of them.
    GameObject* scorch = world.CreateGameObject("Scorch");
    scorch->GetTransform().SetPosition({8.f, 0.5f, -8.f});
    auto* decal = scorch->AddComponent<DecalProjector>();
    // The mark reaches 1.5 from its centre, so the probes at 0.6 along both axes are inside it,
    // one on each of the four parts. The spot is out of reach of both lights, which makes the
    // unlit brightness the right one to compare with.
    decal->Size = {3.f, 3.f};
    decal->Color = {0.f, 0.f, 0.f, 1.f};
    picture = Render(world, backend);
    for (glm::vec2 offset :
         {glm::vec2(0.6f, 0.6f), glm::vec2(-0.6f, 0.6f), glm::vec2(0.6f, -0.6f), glm::vec2(-0.6f, -0.6f)})
        EXPECT_LT(brightness(8.f + offset.x, -8.f + offset.y), unlit * 0.5f) << offset.x << " " << offset.y;
}

TEST_F(SdlBackendTest, TransparentSurfacesBlendBackToFront) {
    World world;
    SdlBackend backend(Settings());
    ASSERT_TRUE(backend.Open(world)) << backend.Error();
    Camera* camera = AddCamera(world, {0.f, 0.f, -10.f});
    auto glass = [](glm::vec4 c) {
        auto m = Unlit(c);
        m->RenderQueue = Material::RENDER_QUEUE_TRANSPARENT;
        return m;
    };
    // Registered near first, so only sorting puts the far one underneath.
    AddMesh(world, Square(2.f, true), {0.f, 0.f, 0.f}, glass({1.f, 0.f, 0.f, 0.6f}));
    // Farther from the camera, so it has to be drawn first. In the order of registration the blue
    // would end up on top, giving 0.6 blue and 0.24 red instead of the values expected below.
    AddMesh(world, Square(2.f, true), {0.f, 0.f, 3.f}, glass({0.f, 0.f, 1.f, 0.6f}));
    Picture picture = Render(world, backend);
    glm::ivec2 p = Pixel(*camera, {0.f, 0.f, 0.f});
    glm::vec3 c = picture.At(p.x, p.y);
    // Red over blue: 0.6 red, 0.4 * 0.6 blue.
    EXPECT_NEAR(c.r, 0.6f, 0.03f);
    EXPECT_NEAR(c.b, 0.24f, 0.03f);
}

// The sky is drawn after the opaque meshes, into the pixels they left empty, and
// before what is see-through: the ground, what stands in front of it and a mesh
// at the far end of the view all hide it, and a pane of glass blends over it.
TEST_F(SdlBackendTest, TheSkyShowsOnlyWhereNothingStandsAndThroughWhatIsSeeThrough) {
    World world;
    SdlBackend backend(Settings());
    ASSERT_TRUE(backend.Open(world)) << backend.Error();
    Camera* camera = AddCamera(world, {0.f, 0.f, -10.f});
    camera->ClearFlags = CameraClearFlagsEnum::Skybox;
    camera->BackgroundColor = {0.f, 0.f, 1.f, 1.f};
    camera->FarClip = 100.f;
    AddMesh(world, Square(2.f, true), {0.f, -2.f, 4.f}, Unlit({0.f, 1.f, 0.f, 1.f}), Layers::Terrain);
    AddMesh(world, Box(glm::vec3(0.4f)), {0.f, -2.f, 1.f}, Unlit({1.f, 0.f, 0.f, 1.f}));
    // Ends up 99 units from a camera whose view ends at 100. A sky drawn at too near a depth, or
    // without regard to depth, would cover it.
    AddMesh(world, Square(10.f, true), {24.f, 0.f, 89.f}, Unlit({1.f, 1.f, 0.f, 1.f}));  // 99 away
    auto glass = Unlit({1.f, 0.f, 0.f, 0.6f});
    glass->RenderQueue = Material::RENDER_QUEUE_TRANSPARENT;
    AddMesh(world, Square(1.f, true), {-3.f, 2.f, 0.f}, glass);
    Picture picture = Render(world, backend);
    auto at = [&](glm::vec3 world) {
        glm::ivec2 p = Pixel(*camera, world);
        return picture.At(p.x, p.y);
    };
    EXPECT_TRUE(Near({0.f, 1.f, 0.f})(at({1.5f, -2.f, 4.f}))) << "the ground";
    EXPECT_TRUE(Near({1.f, 0.f, 0.f})(at({0.f, -2.f, 0.6f}))) << "what stands in front of it";
    EXPECT_TRUE(Near({1.f, 1.f, 0.f})(at({24.f, 0.f, 89.f}))) << "the far end";
    // Mirrors the glass's place to the other side at the same height, where nothing stands, so it
    // serves as the sky behind the glass. The yellow square is too low in the picture to reach it.
    const glm::vec3 sky = at({3.f, 2.f, 0.f});
    EXPECT_TRUE(Dominant(2)(sky)) << "the sky";
    // Red glass over the sky: 0.6 red over what the sky gives, and some of its blue.
    const glm::vec3 seen = at({-3.f, 2.f, 0.f});
    EXPECT_NEAR(seen.r, 0.6f + 0.4f * sky.r, 0.04f);
    EXPECT_NEAR(seen.b, 0.4f * sky.b, 0.04f);
}

TEST_F(SdlBackendTest, ShieldRipplesBrightenTheDomeWhereItWasHit) {
    World world;
    SdlBackend backend(Settings());
    ASSERT_TRUE(backend.Open(world)) << backend.Error();
    Camera* camera = AddCamera(world, {0.f, 0.f, -10.f});
    auto shield = std::make_shared<Material>("Shield");
    shield->RenderQueue = Material::RENDER_QUEUE_TRANSPARENT;
    shield->SetColor("_ShieldColor", {0.2f, 0.5f, 1.f, 0.15f});
    // The effect's clock is set by hand and stays at 1 for both pictures, so the hit is the one
    // thing that changes between them.
    shield->SetFloat("_EffectTime", 1.f);
    shield->SetFloat("_ShieldHP", 1.f);
    for (int i = 0; i < 10; ++i)
        shield->SetFloat("_RemainingTime" + std::to_string(i), 0.f);
    AddMesh(world, Square(4.f, true), {0.f, 0.f, 0.f}, shield);
    Picture before = Render(world, backend);
    // A fresh hit on the right half of the dome.
    shield->SetFloat("_RemainingTime3", 0.9f);
    shield->SetVector("_Position3", {2.f, 0.f, 0.f, 0.f});
    Picture after = Render(world, backend);
    glm::ivec2 hit = Pixel(*camera, {2.f, 0.f, 0.f}), far = Pixel(*camera, {-2.5f, 0.f, 0.f});
    EXPECT_GT(after.At(hit.x, hit.y).b, before.At(hit.x, hit.y).b + 0.2f);
    // A point 4.5 units from the hit must stay as it was: the ripple is local and does not
    // brighten the whole dome.
    EXPECT_NEAR(after.At(far.x, far.y).b, before.At(far.x, far.y).b, 0.02f);
    EXPECT_GT(before.At(far.x, far.y).b, 0.05f) << "the dome itself shows";
}

TEST_F(SdlBackendTest, ParticlesLinesAndDecalsShowWhereTheyAre) {
    World world;
    SdlBackend backend(Settings());
    ASSERT_TRUE(backend.Open(world)) << backend.Error();
    // Eight up, eight back and tilted 45 degrees down, the camera looks straight at the origin,
    // where the decal lies.
    Camera* camera = AddCamera(world, {0.f, 8.f, -8.f}, {45.f, 0.f, 0.f});
    AddSun(world, {90.f, 0.f, 0.f});
    AddMesh(world, Box({10.f, 0.1f, 10.f}), {0.f, -0.1f, 0.f}, Lit({0.6f, 0.6f, 0.6f, 1.f}), Layers::Terrain);

    AddStillSparks(world, {-3.f, 1.f, 0.f}, {1.f, 0.f, 0.f, 1.f}, 5);

    GameObject* beam = world.CreateGameObject("Beam");
    auto* line = beam->AddComponent<LineRenderer>();
    line->Positions = {{3.f, 1.f, -2.f}, {3.f, 1.f, 2.f}};
    line->StartWidth = line->EndWidth = 0.5f;
    line->StartColor = line->EndColor = {0.f, 1.f, 0.f, 1.f};

    GameObject* scorch = world.CreateGameObject("Scorch");
    // The projector hangs half a unit above the floor, and the mark shows on the floor below, at y
    // = 0, where it is probed. The ground probe at z = 4 is beyond its reach of 1.5.
    scorch->GetTransform().SetPosition({0.f, 0.5f, 0.f});
    auto* decal = scorch->AddComponent<DecalProjector>();
    decal->Size = {3.f, 3.f};
    decal->Color = {0.f, 0.f, 0.f, 1.f};

    Picture picture = Render(world, backend);
    glm::ivec2 spark = Pixel(*camera, {-3.f, 1.f, 0.f}), mid = Pixel(*camera, {3.f, 1.f, 0.f});
    glm::ivec2 mark = Pixel(*camera, {0.f, 0.f, 0.f}), ground = Pixel(*camera, {0.f, 0.f, 4.f});
    EXPECT_TRUE(Dominant(0)(picture.At(spark.x, spark.y)));
    EXPECT_TRUE(Dominant(1)(picture.At(mid.x, mid.y)));
    EXPECT_LT(picture.At(mark.x, mark.y).g, picture.At(ground.x, ground.y).g * 0.5f);
    EXPECT_GT(picture.At(ground.x, ground.y).g, 0.2f);
    // The five sparks share one place and look like a single one, so their number is read from the
    // statistics.
    EXPECT_EQ(backend.Stats().Particles, 5);
}

TEST_F(SdlBackendTest, ResizingTheWindowResizesTheWorldsScreen) {
    World world;
    SdlBackend backend(Settings());
    ASSERT_TRUE(backend.Open(world)) << backend.Error();
    backend.Resize(800, 600);
    AddCamera(world, {0.f, 0.f, -10.f});
    // Three frames run before the check, so a new size that takes a frame or two to come through
    // the window's events still counts.
    Picture picture = Render(world, backend, 3);
    EXPECT_EQ(world.ScreenWidth(), 800);
    EXPECT_EQ(world.ScreenHeight(), 600);
    EXPECT_EQ(picture.Width, 800);
    EXPECT_EQ(picture.Height, 600);
}

// Frames that are not drawn still run the world and follow the window's size;
// a screenshot draws the frame it shows.
TEST_F(SdlBackendTest, WithoutDrawingEveryFrameOnlyAScreenshotDraws) {
    World world;
    SdlBackendSettings settings = Settings();
    settings.DrawEveryFrame = false;
    SdlBackend backend(settings);
    ASSERT_TRUE(backend.Open(world)) << backend.Error();
    AddCamera(world, {0.f, 0.f, -10.f});
    AddMesh(world, Box(glm::vec3(1.f)), {0.f, 0.f, 0.f}, Unlit({1.f, 0.1f, 0.1f, 1.f}));
    backend.Resize(800, 600);
    // RunFrames reports the frames the world ran. All three count although none is drawn, which
    // the zero draws below confirm.
    EXPECT_EQ(RunFrames(world, backend, 3), 3);
    EXPECT_EQ(backend.Stats().Gl.Draws, 0) << "a frame no one looks at was drawn";
    EXPECT_EQ(world.ScreenWidth(), 800);
    Picture picture = Render(world, backend, 1);
    EXPECT_GT(backend.Stats().Gl.Draws, 0);
    EXPECT_EQ(picture.Width, 800);
    // The box is in the middle of the 800 x 600 picture, at (400, 300). The block searched holds
    // 40 * 40 = 1600 pixels, of which more than 1000 must have the box's colour.
    EXPECT_GT(picture.Count(380, 280, 420, 320, Near({1.f, 0.1f, 0.1f})), 1000) << "the shot shows the box";
}

// A long stall counts as the cap: the window's own, or a lower one a slow page asks for.
TEST_F(SdlBackendTest, KeepsTheWorldsFrameCapAndCountsALongStallAsTheCap) {
    for (float cap : {SdlBackend::MAX_FRAME_DELTA, 0.05f}) {
        SCOPED_TRACE(cap);
        World world;
        SdlBackendSettings s = Settings();
        // Turns the fixed step off, so NextFrameDelta measures the clock and waits to keep the
        // frame rate.
        s.FixedFrameTime = 0.f;
        s.MaxFrameTime = cap;
        SdlBackend backend(s);
        ASSERT_TRUE(backend.Open(world)) << backend.Error();
        world.SetVSyncCount(0);
        world.SetTargetFrameRate(40);
        // The first call gives the clock its starting point. Its result is ignored, as it covers
        // no full frame.
        backend.NextFrameDelta(world);
        for (int i = 0; i < 4; ++i)
            EXPECT_GE(backend.NextFrameDelta(world), 1.f / 40.f - 1e-4f);
        // Sleeps 0.4 seconds, longer than the cap, so the step must come back cut to exactly the
        // cap. The lower cap of 0.05 is still above the 0.025 of a frame at 40 per second, so it
        // does not disturb the checks before.
        usleep(400000);
        EXPECT_FLOAT_EQ(backend.NextFrameDelta(world), cap);
    }
}

TEST_F(SdlBackendTest, WithoutADisplayOpeningFailsWithAClearMessage) {
    // Has to happen before Open, which is where the display is looked for.
    unsetenv("DISPLAY");
    World world;
    SdlBackend backend(Settings());
    LogCapture log;
    EXPECT_FALSE(backend.Open(world));
    EXPECT_FALSE(backend.IsOpen());
    EXPECT_NE(backend.Error().find("no display"), std::string::npos) << backend.Error();
    // A closed backend reports that the loop should not go on, so a caller looping on PumpEvents
    // stops instead of spinning.
    EXPECT_FALSE(backend.PumpEvents(world));
    backend.Present(world);  // harmless when closed
    EXPECT_FALSE(backend.SaveScreenshot(world, "/tmp/never.png"));
}

TEST_F(SdlBackendTest, TheDesktopCoreContextRunsTheSameShaders) {
    World world;
    SdlBackendSettings s = Settings();
    s.DesktopGl = true;
    SdlBackend backend(s);
    ASSERT_TRUE(backend.Open(world)) << backend.Error();
    EXPECT_FALSE(backend.IsGles()) << backend.GlVersion();
    Camera* camera = AddCamera(world, {0.f, 0.f, -10.f});
    // The skybox, the sun on a lit box and the text bring different shaders into one picture, and
    // Render fails if any of them raises a GL error.
    camera->ClearFlags = CameraClearFlagsEnum::Skybox;
    AddSun(world);
    AddMesh(world, Box(glm::vec3(1.f)), {0.f, 0.f, 0.f}, Lit({1.f, 0.2f, 0.2f, 1.f}));
    GameObject* canvas = AddCanvas(world);
    auto* label = AddElement(world, canvas, {100.f, 100.f}, {600.f, 150.f})->AddComponent<Text>();
    label->Value = "Core";
    Picture picture = Render(world, backend);
    glm::ivec2 p = Pixel(*camera, {0.f, 0.f, -1.f});
    EXPECT_TRUE(Dominant(0)(picture.At(p.x, p.y)));
    Rect r = label->GetRect()->ScreenRect();
    EXPECT_GT(
        picture.Count(int(r.min.x), int(r.min.y), int(r.max.x), int(r.max.y), Near(glm::vec3(1.f), 0.2f)),
        100);
}

TEST_F(SdlBackendTest, TheOffscreenDriverRendersWithoutADisplayWhenAskedFor) {
    unsetenv("DISPLAY");
    World world;
    SdlBackendSettings s = Settings();
    // With DISPLAY unset as in the test without a display, naming the driver is what makes Open
    // succeed here.
    s.VideoDriver = "offscreen";
    SdlBackend backend(s);
    ASSERT_TRUE(backend.Open(world)) << backend.Error();
    EXPECT_EQ(backend.VideoDriver(), "offscreen");
    Camera* camera = AddCamera(world, {0.f, 0.f, -10.f});
    AddMesh(world, Box(glm::vec3(1.f)), {0.f, 0.f, 0.f}, Unlit({1.f, 0.5f, 0.f, 1.f}));
    Picture picture = Render(world, backend);
    glm::ivec2 p = Pixel(*camera, {0.f, 0.f, -1.f});
    EXPECT_TRUE(Near({1.f, 0.5f, 0.f})(picture.At(p.x, p.y)));
}

TEST_F(SdlBackendTest, TheWindowLosingFocusOrTheAppGoingToTheBackgroundReachesTheWorld) {
    World world;
    SdlBackend backend(Settings());
    ASSERT_TRUE(backend.Open(world)) << backend.Error();
    RunFrames(world, backend, 3);  // the window's own first events are through
    InputState& input = world.GetInput();
    ASSERT_TRUE(input.HasFocus());

    auto windowEvent = [&](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    };
    auto appEvent = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        return e;
    };
    const struct {
        const char* what;
        SDL_Event away, back;
    } cases[] = {
        {"focus", windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
        {"minimised", windowEvent(SDL_WINDOWEVENT_MINIMIZED), windowEvent(SDL_WINDOWEVENT_RESTORED)},
        {"hidden", windowEvent(SDL_WINDOWEVENT_HIDDEN), windowEvent(SDL_WINDOWEVENT_SHOWN)},
        {"background", appEvent(SDL_APP_WILLENTERBACKGROUND), appEvent(SDL_APP_DIDENTERFOREGROUND)},
    };
    for (const auto& c : cases) {
        // Copies, because SDL_PushEvent takes a pointer to an event it may change and the cases
        // are const.
        SDL_Event away = c.away, back = c.back;
        ASSERT_EQ(SDL_PushEvent(&away), 1) << SDL_GetError();
        ASSERT_TRUE(backend.PumpEvents(world));
        // PumpEvents takes the event in and BeginFrame makes it visible to readers of the input,
        // so both are needed before checking. FocusLost then reports the change, while HasFocus
        // reports the state.
        input.BeginFrame();
        EXPECT_FALSE(input.HasFocus()) << c.what;
        EXPECT_TRUE(input.FocusLost()) << c.what;

        ASSERT_EQ(SDL_PushEvent(&back), 1) << SDL_GetError();
        ASSERT_TRUE(backend.PumpEvents(world));
        input.BeginFrame();
        // Each case ends with the focus back, so the next one starts from the same state and its
        // loss is a real change.
        EXPECT_TRUE(input.HasFocus()) << c.what;
        EXPECT_FALSE(input.FocusLost()) << c.what;
    }
}

// Touches come through SDL's own queue as on a touch screen: a finger taps a
// button and carries the pointer, the mouse events SDL makes of a touch are
// dropped, and a finger the system takes back clicks nothing.
TEST_F(SdlBackendTest, AFingerOnTheGlassPressesAButtonAndACancelledOneDoesNot) {
    World world;
    SdlBackend backend(Settings());
    ASSERT_TRUE(backend.Open(world)) << backend.Error();
    AddCamera(world, {0.f, 0.f, -10.f});
    GameObject* canvas = AddCanvas(world);
    GameObject* element = AddElement(world, canvas, {760.f, 340.f}, {400.f, 400.f});  // the middle
    element->AddComponent<Image>();
    int clicks = 0;
    element->AddComponent<Button>()->OnClick.AddListener([&] { ++clicks; });
    RunFrames(world, backend, 3);

    auto finger = [](Uint32 type, SDL_FingerID id) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        // SDL gives finger positions as fractions of the window, so 0.5 is the middle: pixel (640,
        // 360), inside the button.
        e.tfinger.x = e.tfinger.y = 0.5f;
        return e;
    };
    auto madeUpMouse = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        // This id marks a mouse event that SDL derived from a touch. The position is far from the
        // button, so if such an event got through, the pointer would jump to the corner and the
        // checks would notice.
        e.button.which = SDL_TOUCH_MOUSEID;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = e.button.y = 2;
        return e;
    };
    // An assertion that fails in here leaves the lambda, not the test; the test goes on but is
    // marked as failed.
    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };

    push(finger(SDL_FINGERDOWN, 42));
    push(madeUpMouse(SDL_MOUSEBUTTONDOWN));
    // A frame runs between press and release, so the world sees the finger down before it sees it
    // lifted.
    RunFrames(world, backend, 1);
    const glm::vec2 middle(world.ScreenWidth() * 0.5f, world.ScreenHeight() * 0.5f);
    EXPECT_EQ(world.GetInput().MousePosition(), middle) << "the finger carries the pointer";
    EXPECT_FALSE(world.GetInput().GetMouseButton(MouseButton::Left));
    push(finger(SDL_FINGERUP, 42));
    push(madeUpMouse(SDL_MOUSEBUTTONUP));
    RunFrames(world, backend, 2);
    EXPECT_EQ(clicks, 1) << "one tap, one click: the made-up mouse presses nothing more";

    push(finger(SDL_FINGERDOWN, 43));
    RunFrames(world, backend, 1);
    // Returns true because finger 43 is down at this point. The release that follows belongs to a
    // touch already ended, so it must neither click nor leave a touch behind.
    EXPECT_TRUE(backend.CancelFinger(world, 43));
    push(finger(SDL_FINGERUP, 43));  // SDL's own release comes after
    RunFrames(world, backend, 2);
    EXPECT_EQ(clicks, 1) << "a cancelled touch clicks nothing";
    EXPECT_EQ(world.GetInput().TouchCount(), 0);
}

}  // namespace
