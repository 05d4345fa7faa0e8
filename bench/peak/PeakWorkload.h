#pragma once
// The peak moment of a stage as one fixed workload: a hilly height field, 27
// enemies with limbs walking a loop, 40 bolts raining down, 30 coins tossed from
// the enemies, 10 homing missiles, rays and overlap queries every frame and
// 1,000 looping tweens, for 3,600 frames. Its sizes, the terrain's shape, the
// enemies' path, what every part counts, and what the parts share.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <vector>

#include <glm/vec3.hpp>

#include "PeakRandom.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Object.h"

namespace engine {
class GameObject;
}

namespace velmora::peak {

constexpr int FRAMES = 3600;
constexpr float FRAME_TIME = 1.f / 60.f;
constexpr float FIXED_STEP = 0.02f;
constexpr double STEP_SECONDS = 0.02;

constexpr int ENEMIES = 27;
constexpr int BOLTS = 40;
constexpr int COINS = 30;
constexpr int MISSILES = 10;
constexpr int TWEENS = 1000;
constexpr int RAYS = 10;
constexpr int OVERLAP_QUERIES = 5;
constexpr int OVERLAP_LIMIT = 64;

// The height field: SAMPLES x SAMPLES samples 1 m apart, centred on the origin.
constexpr int SAMPLES = 129;
constexpr int HALF_SAMPLES = SAMPLES / 2;

// Layers and what they meet.
constexpr int TERRAIN_LAYER = engine::Layers::Terrain;
constexpr int CREATURE_LAYER = engine::Layers::Creature;
constexpr int PROJECTILE_LAYER = engine::Layers::Projectile;
constexpr int COIN_LAYER = engine::Layers::Coin;

inline double Height(double x, double z) {
    return 2.0 * std::sin(x / 10.0) * std::cos(z / 12.0);
}

// The enemies' loop: eight waypoints on a circle of 40 m, walked in order.
constexpr int WAYPOINTS = 8;
constexpr double PATH_RADIUS = 40.0;
constexpr double WALK_SPEED = 3.0;  // m/s
inline const double CHORD = 2.0 * PATH_RADIUS * std::sin(std::numbers::pi / WAYPOINTS);
inline const double LOOP_LENGTH = WAYPOINTS * CHORD;

inline glm::dvec3 Waypoint(int k) {
    double angle = (k % WAYPOINTS) * std::numbers::pi / 4.0;
    return {PATH_RADIUS * std::cos(angle), 0.0, PATH_RADIUS * std::sin(angle)};
}

struct Counters {
    long RayHits = 0;
    long RayCreature = 0;
    long Overlaps = 0;
    long BoltHits = 0;
    long BoltLost = 0;
    long CoinLaunches = 0;
    long CoinTouched = 0;
    long MissileHits = 0;
    long MissileTimeouts = 0;
    double TweenSum = 0.0;  // value 999 / 1000, summed over frames
};

// What the scene's parts share: the step count (including the step running),
// the four random streams, the enemies, the counters and the optional trace.
struct PeakContext {
    long Step = 0;
    PeakRandom QueryStream{1234567};
    PeakRandom BoltStream{7654321};
    PeakRandom CoinStream{1357911};
    PeakRandom MissileStream{2468101};
    std::vector<engine::Handle<engine::GameObject>> Enemies;
    Counters Count;
    // When set, every missile flight that ends writes one line here.
    std::FILE* Trace = nullptr;

    // Where enemy `index` stands now (its capsule's centre).
    glm::vec3 EnemyOrigin(int index) const;
};

}  // namespace velmora::peak
