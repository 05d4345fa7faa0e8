/*
 * Checks the camera's conversions between world, screen and clip space against each other and
 * against points worked out by hand, then how cameras are ordered, chosen and filtered by layer.
 * Screen points are in pixels from the bottom left corner, with the depth in front of the camera
 * as z. The conversion tests fix the screen size, because the aspect ratio and every pixel result
 * depend on it. Most of them run through one shared table of poses, with a new camera for each
 * pose in the same world.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

struct Pose {
    const char* name;
    glm::vec3 position;
    // In degrees; a y of 90 turns the camera from +z to face +x.
    glm::vec3 euler;
    bool orthographic;
    // The vertical view angle in degrees. At 90, a point 10 up at depth 10 lies on the top edge.
    float fov;
};

Camera* MakeCamera(World& world, const Pose& pose) {
    GameObject* go = world.CreateGameObject(pose.name);
    go->GetTransform().SetPosition(pose.position);
    go->GetTransform().SetEulerAngles(pose.euler);
    auto* camera = go->AddComponent<Camera>();
    camera->Orthographic = pose.orthographic;
    camera->FieldOfView = pose.fov;
    camera->OrthographicSize = 7.f;
    return camera;
}

// One pose turns about all three axes, because a wrong rotation order cannot show when only one
// angle is set.
const Pose POSES[] = {
    {"identity", {0, 0, 0}, {0, 0, 0}, false, 60.f},
    {"gameplay", {3, 18, -25}, {35, 10, 0}, false, 75.f},
    {"rolled", {-4, 2, 9}, {-20, 200, 15}, false, 40.f},
    {"ortho", {1, 5, -3}, {50, -30, 0}, true, 60.f},
};

}  // namespace

TEST(Camera, WorldToScreenAndBackIsExact) {
    World world({.seed = 1, .screenWidth = 1920, .screenHeight = 1080});
    // Depths run from 0.7 to 80. The tolerance of the way back grows with the distance, as float
    // error does.
    const glm::vec3 points[] = {{0, 0, 10}, {2.5f, -1, 4}, {-30, 12, 80}, {0.1f, 0.2f, 0.7f}};
    for (const Pose& pose : POSES) {
        Camera* camera = MakeCamera(world, pose);
        for (glm::vec3 local : points) {
            // Points given in front of the camera, in its own frame.
            glm::vec3 world_ = camera->GetTransform().TransformPoint(local);
            glm::vec3 screen = camera->WorldToScreenPoint(world_);
            // The depth is measured along the view axis, not in a straight line: (-30, 12, 80)
            // must give 80 although it is about 86 away.
            EXPECT_NEAR(screen.z, local.z, 1e-3f) << pose.name;
            glm::vec3 back = camera->ScreenToWorldPoint(screen);
            EXPECT_NEAR(glm::distance(back, world_), 0.f, 1e-3f * glm::length(local)) << pose.name;
        }
        // The same trip started from the screen, including two opposite corners, so here the error
        // is mostly in pixels.
        for (glm::vec3 screen : {glm::vec3(0, 0, 12), glm::vec3(1920, 1080, 5), glm::vec3(1298, 982, 2)}) {
            glm::vec3 again = camera->WorldToScreenPoint(camera->ScreenToWorldPoint(screen));
            EXPECT_NEAR(glm::distance(again, screen), 0.f, 2e-3f) << pose.name;
        }
    }
}

TEST(Camera, MatricesAgreeWithTheScreenConversion) {
    World world({.seed = 1, .screenWidth = 1280, .screenHeight = 720});
    for (const Pose& pose : POSES) {
        Camera* camera = MakeCamera(world, pose);
        glm::mat4 clip = camera->ProjectionMatrix(camera->Aspect()) * camera->ViewMatrix();
        for (glm::vec3 local : {glm::vec3(1, 2, 10), glm::vec3(-3, -1, 6), glm::vec3(0, 0, 50)}) {
            glm::vec3 p = camera->GetTransform().TransformPoint(local);
            glm::vec4 c = clip * glm::vec4(p, 1.f);
            glm::vec3 ndc = glm::vec3(c) / c.w;
            glm::vec3 screen = camera->WorldToScreenPoint(p);
            // Clip coordinates run from -1 to 1 across the screen, so adding 1 and multiplying by
            // half of 1280 or 720 gives pixels. Both axes grow the same way, so y needs no flip.
            EXPECT_NEAR((ndc.x + 1.f) * 640.f, screen.x, 0.05f) << pose.name;
            EXPECT_NEAR((ndc.y + 1.f) * 360.f, screen.y, 0.05f) << pose.name;
            EXPECT_GT(ndc.z, -1.f);  // between the clip planes
            EXPECT_LT(ndc.z, 1.f);
        }
    }
}

TEST(Camera, KnownPointsLandWhereAViewerSeesThem) {
    World world({.seed = 1, .screenWidth = 800, .screenHeight = 600});
    Camera* camera = MakeCamera(world, {"cam", {0, 0, 0}, {0, 0, 0}, false, 90.f});
    // Straight ahead: the centre. To the camera's right (+x): the right of the
    // screen. On the top edge of a 90 degree vertical view: the top row.
    struct Case {
        glm::vec3 world;
        glm::vec3 screen;
    } cases[] = {
        {{0, 0, 10}, {400, 300, 10}},
        {{10, 0, 10}, {400 + 300, 300, 10}},  // half-width = tan(45) * aspect in units of depth
        {{0, 10, 10}, {400, 600, 10}},
        {{0, -5, 5}, {400, 0, 5}},
    };
    // At 90 degrees the half-height equals the depth. For (10, 0, 10) the half-width is 10 * 800 /
    // 600 = 13.33, so the point lies 10 / 13.33 * 400 = 300 pixels right of the centre.
    for (const Case& c : cases) {
        glm::vec3 s = camera->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-2f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-2f);
        EXPECT_NEAR(s.z, c.screen.z, 1e-4f);
    }
    // Turned to face +x, the camera sees a point on +x in the middle.
    camera->GetTransform().SetEulerAngles({0, 90, 0});
    glm::vec3 s = camera->WorldToScreenPoint({20, 0, 0});
    EXPECT_NEAR(s.x, 400.f, 1e-2f);
    EXPECT_NEAR(s.z, 20.f, 1e-4f);
}

TEST(Camera, ScreenPointToRayPassesThroughThePointSeenThere) {
    World world({.seed = 1, .screenWidth = 1920, .screenHeight = 1080});
    for (const Pose& pose : POSES) {
        Camera* camera = MakeCamera(world, pose);
        glm::vec3 target = camera->GetTransform().TransformPoint({4, -2, 30});
        glm::vec3 screen = camera->WorldToScreenPoint(target);
        // Only x and y go in, so the depth is lost; the target can be checked to lie on the ray,
        // but not at a known distance.
        Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
        EXPECT_NEAR(glm::length(ray.Direction), 1.f, 1e-5f);
        // Starts on the near plane, in front of the camera.
        EXPECT_NEAR(camera->WorldToScreenPoint(ray.Origin).z, camera->NearClip, 1e-4f) << pose.name;
        glm::vec3 toTarget = target - ray.Origin;
        // With a direction of length 1 this is how far along the ray the point nearest the target
        // lies. If the ray passes through the target, that nearest point is the target itself.
        float along = glm::dot(toTarget, ray.Direction);
        EXPECT_GT(along, 0.f);
        EXPECT_NEAR(glm::distance(ray.GetPoint(along), target), 0.f, 1e-3f) << pose.name;
    }
}

TEST(Camera, AllCamerasByDepthAndMainIsTheFirstTaggedEnabledOne) {
    World world;
    auto make = [&](const char* name, float depth, const char* tag) {
        GameObject* go = world.CreateGameObject(name);
        go->SetTag(tag);
        auto* c = go->AddComponent<Camera>();
        c->Depth = depth;
        return c;
    };
    // Created out of depth order, so a list in creation order would fail the comparison.
    Camera* ui = make("UI3DCamera", 5.f, "Untagged");
    Camera* main = make("Main Camera", 0.f, "MainCamera");
    Camera* sky = make("Sky", -1.f, "Untagged");
    Camera* spare = make("Spare", 0.f, "MainCamera");  // same depth: after main
    EXPECT_EQ(Camera::AllCameras(world), (std::vector<Camera*>{sky, main, spare, ui}));
    EXPECT_EQ(Camera::Main(world), main);

    // A disabled camera leaves the list, and the main role passes to the next tagged one.
    main->SetEnabled(false);
    EXPECT_EQ(Camera::AllCameras(world), (std::vector<Camera*>{sky, spare, ui}));
    EXPECT_EQ(Camera::Main(world), spare);
    // Deactivating the object counts like disabling the component. With both tagged cameras out
    // there is no main camera, and the untagged ones do not stand in.
    spare->GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(world), nullptr);
    main->SetEnabled(true);
    EXPECT_EQ(Camera::Main(world), main);

    ui->CullingMask = Layers::GetMask({"Creature", "OverUI"});
    EXPECT_TRUE(ui->SeesLayer(Layers::Creature));
    EXPECT_TRUE(ui->SeesLayer(Layers::OverUI));
    EXPECT_FALSE(ui->SeesLayer(Layers::Terrain));
    // A negative number is not a layer and has to be answered with false; shifting a bit by it
    // would be undefined.
    EXPECT_FALSE(ui->SeesLayer(-1));
    EXPECT_TRUE(main->SeesLayer(Layers::Terrain));
}
