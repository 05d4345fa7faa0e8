#pragma once
// Where a player's next missile tap goes, as the screen shows it: the tower a
// conqueror holds (it shoots the crystal until it falls), else an archer or mage
// that stands back to shoot, else the walker nearest the crystal; always a point
// of the play field that no control covers. The autoplay bot taps there, and
// the web page's probe tells the browser test the same point.
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {
class World;
}

namespace velmora {

class Enemy;
class GameController;

// Where a tap aims on an enemy: its body, above its feet.
inline constexpr glm::vec3 BODY_HEIGHT{0.f, 1.f, 0.f};

// The enemies of the four spawn groups that are still alive.
std::vector<Enemy*> LivingEnemies(GameController& flow);

// The pixel (origin bottom left) over `point` of the world where a tap reaches
// the play field: on the screen, in front of the camera, no control over it.
std::optional<glm::vec2> PlayFieldPoint(engine::World& world, GameController& flow, glm::vec3 point);

// The pixel of the threat a missile tap should go to now; none when no threat is in reach.
std::optional<glm::vec2> MissileAim(engine::World& world, GameController& flow);

}  // namespace velmora
