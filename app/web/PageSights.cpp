/*
 * Turns two landmarks of the scenery, a pine and the tower's roof, into screen pixels and writes
 * them as a piece of JSON. Each point goes from its object's own space to world space, and InView
 * then decides whether it counts. Nothing is kept between calls: camera, plants and tower are
 * looked up anew, so the pixels fit the scene as it stands at that moment.
 */
#include "app/web/PageSights.h"

#include <cstdio>
#include <limits>
#include <optional>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "core/ClickCatcher.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/UISystem.h"
#include "scenery/FoliageField.h"

namespace velmora {

namespace {

// Inside a pine's lowest cone (from 1 to 2.8 units up, 1.6 wide at its foot).
constexpr glm::vec3 PINE_POINT{0.f, 1.7f, 0.f};
// Half-way down the tower's roof, a cone three units tall on top of it.
constexpr float BELOW_ROOF_TIP = 1.5f;
// A sight this close to the screen's edge may be cut by it.
constexpr float MARGIN = 4.f;

// The pixel where `world` shows, when it is in front of the camera, on the
// screen and under no control.
std::optional<glm::vec2> InView(engine::World& world, const engine::Camera& camera, glm::vec3 point) {
    glm::vec3 screen = camera.WorldToScreenPoint(point);
    glm::vec2 pixel = glm::floor(glm::vec2(screen));
    // With a margin of 4 on a screen 800 wide, whole pixels 4 to 795 pass. A depth of zero or less
    // is refused too, since a point behind the camera can still project to a pixel inside the
    // screen.
    if (screen.z <= 0.f || pixel.x < MARGIN || pixel.y < MARGIN ||
        pixel.x >= static_cast<float>(world.ScreenWidth()) - MARGIN ||
        pixel.y >= static_cast<float>(world.ScreenHeight()) - MARGIN)
        return std::nullopt;
    engine::GameObject* hit = world.GetUI().Raycast(pixel);
    // A hit on an object with a ClickCatcher does not count as cover; any other hit hides the
    // point.
    if (hit && !hit->GetComponent<ClickCatcher>()) return std::nullopt;
    return pixel;
}

std::optional<glm::vec2> NearestPine(engine::World& world, const engine::Camera& camera) {
    engine::GameObject* foliage = world.Find(FoliageField::OBJECT_NAME);
    if (!foliage) return std::nullopt;
    const glm::vec3 eye = camera.GetTransform().Position();
    std::optional<glm::vec2> nearest;
    float best = std::numeric_limits<float>::max();
    engine::Transform& field = foliage->GetTransform();
    for (int i = 0; i < field.ChildCount(); ++i) {
        engine::Transform* plant = field.GetChild(i);
        if (!plant || plant->GetGameObject().Name() != "Pine" || !plant->GetGameObject().ActiveInHierarchy())
            continue;
        glm::vec3 point = plant->TransformPoint(PINE_POINT);
        float distance = glm::distance(point, eye);
        // The distance test spares the projection and the UI raycast for farther pines. `best`
        // shrinks only when a pine is in view, so a covered one at 5 units does not shut out a
        // visible one at 9.
        if (distance >= best) continue;
        if (std::optional<glm::vec2> pixel = InView(world, camera, point)) {
            best = distance;
            nearest = pixel;
        }
    }
    return nearest;
}

std::optional<glm::vec2> Roof(engine::World& world, const engine::Camera& camera) {
    engine::GameObject* tower = world.Find("NeutralTower");
    auto* look = tower && tower->ActiveInHierarchy() ? tower->GetComponent<engine::MeshRenderer>() : nullptr;
    if (!look || !look->Mesh) return std::nullopt;
    // Measured in the mesh's own space, before the transform: a top at 9 gives a point at 7.5,
    // which then follows the tower's position and scale.
    glm::vec3 tip{0.f, look->Mesh->GetBounds().Max.y, 0.f};
    return InView(world, camera,
                  tower->GetTransform().TransformPoint(tip - glm::vec3(0.f, BELOW_ROOF_TIP, 0.f)));
}

std::string Point(const char* name, std::optional<glm::vec2> pixel) {
    if (!pixel) return "";
    char text[64];
    std::snprintf(text, sizeof text, "\"%s\":[%g,%g]", name, pixel->x, pixel->y);
    return text;
}

}  // namespace

std::string SightsJson(engine::World& world) {
    engine::Camera* camera = engine::Camera::Main(world);
    if (!camera) return "";
    std::string pine = Point("pine", NearestPine(world, *camera));
    std::string roof = Point("roof", Roof(world, *camera));
    // The comma between the points appears only when both exist. With a camera but no point in
    // view the result is an empty "sights" object; without a camera the key is missing altogether.
    return ",\"sights\":{" + pine + (!pine.empty() && !roof.empty() ? "," : "") + roof + "}";
}

}  // namespace velmora
