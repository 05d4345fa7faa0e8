/*
 * Holds the shared colours as RGBA floats, red, green and blue first and alpha last, plus a helper
 * that scales brightness. Being inline constexpr, each is one constant for the whole program,
 * however many sources include it.
 */
#pragma once
// The colours of our low-poly look, in one place so the world stays of a piece.
#include <glm/vec4.hpp>

namespace velmora::palette {

inline constexpr glm::vec4 GRASS{0.42f, 0.66f, 0.30f, 1.f};
// The dark variants are colours of their own, not Shade of the base: here red is about 0.71 of
// GRASS but blue 0.8, so changing GRASS leaves this one as it was.
inline constexpr glm::vec4 GRASS_DARK{0.30f, 0.52f, 0.24f, 1.f};
inline constexpr glm::vec4 DIRT_PATH{0.71f, 0.58f, 0.40f, 1.f};
inline constexpr glm::vec4 ROCK{0.55f, 0.55f, 0.58f, 1.f};
inline constexpr glm::vec4 ROCK_DARK{0.40f, 0.40f, 0.45f, 1.f};
inline constexpr glm::vec4 BARK{0.45f, 0.30f, 0.18f, 1.f};
inline constexpr glm::vec4 LEAVES{0.25f, 0.55f, 0.28f, 1.f};
inline constexpr glm::vec4 LEAVES_LIGHT{0.45f, 0.70f, 0.30f, 1.f};
inline constexpr glm::vec4 CRYSTAL{0.45f, 0.80f, 1.00f, 1.f};
inline constexpr glm::vec4 CRYSTAL_DEEP{0.20f, 0.45f, 0.95f, 1.f};
// The one colour here with alpha below 1; it needs a material that blends to show as see-through.
inline constexpr glm::vec4 SHIELD{0.40f, 0.75f, 1.00f, 0.35f};
inline constexpr glm::vec4 STONE{0.78f, 0.74f, 0.66f, 1.f};
inline constexpr glm::vec4 STONE_DARK{0.50f, 0.46f, 0.42f, 1.f};
inline constexpr glm::vec4 GOLD{1.00f, 0.80f, 0.20f, 1.f};
inline constexpr glm::vec4 MANA{0.30f, 0.55f, 1.00f, 1.f};
inline constexpr glm::vec4 FIRE{1.00f, 0.45f, 0.10f, 1.f};
inline constexpr glm::vec4 ICE{0.70f, 0.92f, 1.00f, 1.f};
inline constexpr glm::vec4 LIGHTNING{1.00f, 0.95f, 0.50f, 1.f};
inline constexpr glm::vec4 ARCANE{0.75f, 0.40f, 1.00f, 1.f};
inline constexpr glm::vec4 SKIN{0.55f, 0.75f, 0.35f, 1.f};  // the enemies are green-skinned
inline constexpr glm::vec4 SKIN_DARK{0.40f, 0.58f, 0.25f, 1.f};
inline constexpr glm::vec4 CLOTH_RED{0.70f, 0.18f, 0.15f, 1.f};
inline constexpr glm::vec4 CLOTH_BLUE{0.20f, 0.30f, 0.65f, 1.f};
inline constexpr glm::vec4 CLOTH_PURPLE{0.45f, 0.20f, 0.60f, 1.f};
inline constexpr glm::vec4 IRON{0.62f, 0.64f, 0.68f, 1.f};
inline constexpr glm::vec4 WOOD{0.60f, 0.42f, 0.25f, 1.f};
inline constexpr glm::vec4 BONE{0.90f, 0.87f, 0.78f, 1.f};
inline constexpr glm::vec4 NIGHT_GRASS{0.20f, 0.32f, 0.30f, 1.f};
inline constexpr glm::vec4 NIGHT_GRASS_DARK{0.14f, 0.24f, 0.24f, 1.f};
inline constexpr glm::vec4 NIGHT_PATH{0.36f, 0.34f, 0.40f, 1.f};
inline constexpr glm::vec4 WHITE{1.f, 1.f, 1.f, 1.f};

// Darker or lighter by `factor` (1 keeps the colour), alpha unchanged.
inline glm::vec4 Shade(glm::vec4 color, float factor) {
    // Nothing is clamped: Shade(GRASS, 0.5) gives (0.21, 0.33, 0.15), while a factor of 1.1 lifts
    // GOLD's red to 1.1, past the usual range.
    return {color.r * factor, color.g * factor, color.b * factor, color.a};
}

}  // namespace velmora::palette
