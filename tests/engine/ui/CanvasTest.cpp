// How canvases are ordered for drawing and pointing, and where the elements of
// a world-space canvas stand in the world.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

using namespace engine;

namespace {

struct CanvasFixture {
    World world{WorldSettings{1, 1920, 1080}};

    Camera* AddCamera(const char* name, float depth) {
        auto* camera = world.CreateGameObject(name)->AddComponent<Camera>();
        camera->Depth = depth;
        return camera;
    }
    Canvas* AddCanvas(const char* name, int sortingOrder, Camera* camera = nullptr,
                      Transform* parent = nullptr) {
        GameObject* g = world.CreateGameObject(name, parent);
        if (parent) g->AddComponent<RectTransform>()->Stretch();
        auto* canvas = g->AddComponent<Canvas>();
        canvas->SortingOrder = sortingOrder;
        if (camera) {
            canvas->RenderMode = CanvasRenderModeEnum::ScreenSpaceCamera;
            canvas->WorldCamera = camera;
        }
        return canvas;
    }
    // A full-screen image named after its canvas.
    Image* Cover(Canvas* canvas) {
        GameObject* g =
            world.CreateGameObject(canvas->GetGameObject().Name() + "Cover", &canvas->GetTransform());
        g->AddComponent<RectTransform>()->Stretch();
        return g->AddComponent<Image>();
    }
    std::vector<std::string> Order() {
        std::vector<std::string> names;
        for (Canvas* c : world.GetUI().ScreenCanvases())
            names.push_back(c->GetGameObject().Name());
        return names;
    }
};

}  // namespace

TEST(Canvas, CameraCanvasesGoInTheirCamerasOrderAndOverlaysOnTopWhateverTheirSortingOrder) {
    CanvasFixture f;
    Camera* main = f.AddCamera("Main", 0.f);
    Camera* over = f.AddCamera("Over", 1.f);
    Canvas* overlay = f.AddCanvas("Overlay", -5);
    Canvas* hud = f.AddCanvas("Hud", 0, main);
    Canvas* summary = f.AddCanvas("Summary", 5, main);
    Canvas* previews = f.AddCanvas("Previews", 7, over);
    // Inside the summary: one drawing with it, one that overrides sorting and draws on its own.
    Canvas* inner = f.AddCanvas("Inner", 100, nullptr, &summary->GetTransform());
    Canvas* box = f.AddCanvas("Box", 9, nullptr, &summary->GetTransform());
    box->OverrideSorting = true;
    for (Canvas* c : {overlay, hud, summary, previews, inner, box})
        f.Cover(c);

    EXPECT_EQ(f.Order(), (std::vector<std::string>{"Hud", "Summary", "Previews", "Overlay", "Box"}));
    // Pointing follows the drawing: the box, drawn last, takes the pointer.
    EXPECT_EQ(f.world.GetUI().Raycast({960.f, 540.f}),
              &box->GetGameObject().GetTransform().GetChild(0)->GetGameObject());
    std::vector<Graphic*> summaryGraphics;
    UISystem::CollectGraphics(*summary, summaryGraphics);
    std::vector<std::string> names;
    for (Graphic* g : summaryGraphics)
        names.push_back(g->GetGameObject().Name());
    // Its own cover and the inner canvas's (first in the hierarchy), not the box's.
    EXPECT_EQ(names, (std::vector<std::string>{"InnerCover", "SummaryCover"}));

    // A canvas whose camera is off, or gone, draws as an overlay.
    over->SetEnabled(false);
    EXPECT_EQ(f.Order(), (std::vector<std::string>{"Hud", "Summary", "Overlay", "Previews", "Box"}));
    EXPECT_EQ(previews->DrawingCamera(), nullptr);
    over->SetEnabled(true);
    EXPECT_EQ(previews->DrawingCamera(), over);
    f.world.Destroy(&main->GetGameObject());
    f.world.Tick(1.f / 60.f);
    EXPECT_EQ(f.Order(), (std::vector<std::string>{"Previews", "Overlay", "Hud", "Summary", "Box"}));
}

TEST(Canvas, WorldSpaceElementsStandOnTheCanvasObjectAndStayOutOfTheScreensOrder) {
    CanvasFixture f;
    GameObject* card = f.world.CreateGameObject("Card");
    card->GetTransform().SetPosition({10.f, 2.f, 5.f});
    card->GetTransform().SetEulerAngles({0.f, 90.f, 0.f});  // its forward is the world's +x, its right -z
    GameObject* faceObject = f.world.CreateGameObject("Face", &card->GetTransform());
    faceObject->GetTransform().SetLocalScale(glm::vec3(0.01f));  // 100 canvas units to a world unit
    auto* face = faceObject->AddComponent<Canvas>();
    face->RenderMode = CanvasRenderModeEnum::WorldSpace;
    face->ReferenceSize = {400.f, 600.f};
    EXPECT_EQ(face->Size(), glm::vec2(400.f, 600.f));
    EXPECT_FLOAT_EQ(face->ScaleFactor(), 1.f);

    // The top half of the face, 40 units in from each side.
    GameObject* title = f.world.CreateGameObject("Title", &faceObject->GetTransform());
    auto* rect = title->AddComponent<RectTransform>();
    rect->AnchorMin = {0.f, 0.5f};
    rect->AnchorMax = {1.f, 1.f};
    rect->SizeDelta = {-80.f, 0.f};
    title->AddComponent<Text>()->Value = "Upgrade";

    glm::vec3 corners[4];
    rect->GetWorldCorners(corners);
    // Canvas x runs along the card's right (-z), y up; the canvas is centred on the card.
    const glm::vec3 expected[4] = {
        {10.f, 2.f, 5.f + 1.6f}, {10.f, 5.f, 5.f + 1.6f}, {10.f, 5.f, 5.f - 1.6f}, {10.f, 2.f, 5.f - 1.6f}};
    for (int i = 0; i < 4; ++i)
        EXPECT_LT(glm::distance(corners[i], expected[i]), 1e-4f) << "corner " << i;

    // Scaling and moving the card carries the face with it.
    card->GetTransform().SetLocalScale(glm::vec3(2.f));
    rect->GetWorldCorners(corners);
    EXPECT_LT(glm::distance(corners[2], glm::vec3(10.f, 2.f + 6.f, 5.f - 3.2f)), 1e-4f);

    // Not among the screen's canvases, and no pointer reaches it.
    EXPECT_TRUE(f.world.GetUI().ScreenCanvases().empty());
    ASSERT_EQ(f.world.GetUI().WorldCanvases().size(), 1u);
    title->GetComponent<Text>()->RaycastTarget = true;
    EXPECT_EQ(f.world.GetUI().Raycast({200.f, 450.f}), nullptr);
    EXPECT_TRUE(f.world.GetUI().CollectGraphics().empty());
    std::vector<Graphic*> faceGraphics;
    UISystem::CollectGraphics(*face, faceGraphics);
    EXPECT_EQ(faceGraphics.size(), 1u);
}
