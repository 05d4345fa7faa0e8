#pragma once
// The stage presentations of the gameplay scene, recorded in the UIHolder:
//   StageStartAnimation  the title card: Container (shield, glow, "STAGE",
//                        the stage number) and the ready button, both sliding
//                        panels, over the interface's pause overlay
//   WaveAnimation        the wave banner: MainHolder with the caption (a
//                        dissolve) and the wave number
//   VictoryAnimation, DefeatAnimation   the two end-of-stage emblems
// All four are children of the canvas drawn above the HUD, the overlay and the
// menus (under the loading screen), and start switched off.
//
// Outside the canvas: the preview stage in front of the UI 3D camera, where the
// title card raises its enemy previews (layer "OverUI"), and the camera that
// draws the interface's sparkles and trails: 3D effects on "OverUI" that keep
// to their interface elements (UIEffectAnchor), far from everything else.
#include <array>

#include <glm/vec3.hpp>

#include "engine/scene/Template.h"

namespace engine {
class World;
}

namespace velmora {

class GameController;
class UIHolder;
struct ContentAssets;

struct PresentationSettings {
    // Where the previews stand, from the UI 3D camera: ahead of it and a little
    // above its axis, so they show above the title card's emblem.
    float PreviewDistance = 28.f;
    float PreviewHeight = 0.3f;
    // The camera of the interface's effects, away from the previews and the valley.
    glm::vec3 EffectsCameraPosition{0.f, 800.f, 0.f};
    float EffectDepth = 10.f;
    // How far the sliding panels leave.
    float ContainerTravel = 1200.f;
    float ReadyButtonTravel = 700.f;
};

class PresentationBuilder {
public:
    static void Build(engine::World& world, GameController& controller, UIHolder& ui,
                      const ContentAssets& assets, const PresentationSettings& settings = {});

    // A digit of the stage or wave number: one image of the digit's sprite, `height` units tall.
    static engine::Template DigitTemplate(int digit, float height);
    // A preview's stand: a sound source, a sparkle and a glowing pedestal, turned to face the camera.
    static engine::Template PreviewStand(const ContentAssets& assets);
};

}  // namespace velmora
