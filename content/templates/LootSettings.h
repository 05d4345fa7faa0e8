#pragma once
// The settings of the loot templates, in one place: the coin and the mana ball,
// the three kinds of treasure chest (in the world and on the summary's 3D
// stage), and the reward pieces that rise out of an opened chest.
#include <array>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "content/meshes/Palette.h"

namespace velmora::loot_settings {

// A coin or a mana ball as the physics sees it.
struct PickupSettings {
    float Radius;
    float Mass;
    float Bounciness;
    float Friction;
    float Drag;
};

// clang-format off
//                                       radius mass  bounciness friction drag
inline constexpr PickupSettings COIN     {0.18f,  0.2f, 0.45f,     0.5f,    0.1f};
inline constexpr PickupSettings MANA_BALL{0.25f,  0.3f, 0.6f,      0.5f,    0.1f};
// clang-format on

struct ChestKind {
    std::string Name;
    glm::vec4 Wood;
    glm::vec4 Bands;
    glm::vec4 Glow;  // its idle sparkle and the opening burst
    std::string Icon;
};

// The kinds a kill may drop, one picked at random per chest.
inline std::array<ChestKind, 3> ChestKinds() {
    return {{
        {"WoodenChest", palette::WOOD, palette::IRON, palette::GOLD, "UI/Chests/Wooden"},
        {"SilverChest", palette::STONE_DARK, palette::ICE, palette::ICE, "UI/Chests/Silver"},
        {"GoldenChest", palette::CLOTH_RED, palette::GOLD, palette::LIGHTNING, "UI/Chests/Golden"},
    }};
}

// Chest proportions (world units at scale 1); the summary's chests use the same model.
inline constexpr glm::vec3 CHEST_BODY{0.9f, 0.5f, 0.6f};
inline constexpr float CHEST_LID_HEIGHT = 0.22f;
inline constexpr float CHEST_LID_OPEN_DEGREES = -110.f;
// The opening animation: a rattle, then the lid flies open.
inline constexpr float CHEST_OPEN_SECONDS = 2.4f;
inline constexpr float CHEST_RATTLE_END = 0.6f;  // of the animation's length
inline constexpr float CHEST_RATTLE_DEGREES = 6.f;
// The summary's chests face its camera.
inline constexpr float UI_CHEST_TURN = 180.f;
inline constexpr float UI_CHEST_SCALE = 1.f;

// Reward pieces: the mana copies' size, the cards' sizes and start scale.
inline constexpr float COIN_PILE_RADIUS = 0.12f;
inline constexpr float MANA_PIECE_RADIUS = 0.12f;
inline constexpr float MANA_COPY_RADIUS = 0.05f;
inline constexpr glm::vec3 SKIN_CARD_SIZE{5.f, 7.f, 0.2f};  // grows from SKIN_CARD_START_SCALE to 0.12
inline constexpr float SKIN_CARD_START_SCALE = 0.02f;
inline constexpr glm::vec3 SKILL_CARD_SIZE{0.5f, 0.7f, 0.02f};
// The cards' faces: a world-space canvas of this many canvas units over the
// card's front (the side that faces the chest camera once the card has turned),
// standing this far (a fraction of the card's thickness) off its surface.
inline constexpr glm::vec2 CARD_FACE_SIZE{500.f, 700.f};
inline constexpr float CARD_FACE_LIFT = 0.1f;
// Where the face's parts go, in its canvas units: the picture's window and the
// name plate of the spell cards' frame, the skin cards' icon and name.
inline constexpr glm::vec2 SKILL_ICON_CENTER{250.f, 400.f};
inline constexpr glm::vec2 SKILL_ICON_SIZE{360.f, 360.f};
inline constexpr glm::vec2 SKILL_NAME_CENTER{250.f, 105.f};
inline constexpr glm::vec2 SKILL_NAME_SIZE{370.f, 95.f};
inline constexpr float SKILL_NAME_FONT = 62.f;
inline constexpr glm::vec2 SKIN_ICON_CENTER{250.f, 420.f};
inline constexpr glm::vec2 SKIN_ICON_SIZE{390.f, 390.f};
inline constexpr glm::vec2 SKIN_NAME_CENTER{250.f, 115.f};
inline constexpr glm::vec2 SKIN_NAME_SIZE{440.f, 150.f};
inline constexpr float SKIN_NAME_FONT = 58.f;

}  // namespace velmora::loot_settings
