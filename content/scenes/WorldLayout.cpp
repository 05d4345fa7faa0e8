/*
 * Holds the enemies' routes and shapes the terrain round them. BuildTerrain computes a hill height
 * for each grid point, then flattens it near the roads, the crystal and the tower, using the same
 * waypoint lists that the path functions return. Moving a waypoint therefore moves the level strip
 * too. In the 2D points used here, y stands for world z.
 */
#include "content/scenes/WorldLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace velmora {

namespace {

float SmoothStep(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

float DistanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    glm::vec2 ab = b - a;
    float length2 = glm::dot(ab, ab);
    // Clamping measures to the nearer end when p lies beyond the segment. Two equal waypoints give
    // t = 0 rather than a division by zero.
    float t = length2 > 0.f ? std::clamp(glm::dot(p - a, ab) / length2, 0.f, 1.f) : 0.f;
    return glm::length(p - (a + ab * t));
}

float DistanceToPath(glm::vec2 p, const SpawnPathPlan& path) {
    float best = std::numeric_limits<float>::max();
    // Writing i + 1 < size avoids unsigned wraparound on an empty path, which yields the largest
    // float.
    for (size_t i = 0; i + 1 < path.Waypoints.size(); ++i)
        best = std::min(best, DistanceToSegment(p, path.Waypoints[i], path.Waypoints[i + 1]));
    return best;
}

}  // namespace

// The first and third routes mirror each other across x = 0.
std::vector<SpawnPathPlan> WorldLayout::OrdinaryPaths() {
    return {
        {{{-40.f, 88.f},
          {-36.f, 72.f},
          {-27.f, 58.f},
          {-18.f, 45.f},
          {-12.f, 32.f},
          {-7.f, 20.f},
          {-4.f, 11.f},
          {-2.f, 3.7f}}},
        {{{0.f, 92.f},
          {2.f, 76.f},
          {-2.f, 62.f},
          {1.f, 48.f},
          {0.f, 34.f},
          {0.f, 22.f},
          {0.f, 12.f},
          {0.f, 4.2f}}},
        {{{40.f, 88.f},
          {36.f, 72.f},
          {27.f, 58.f},
          {18.f, 45.f},
          {12.f, 32.f},
          {7.f, 20.f},
          {4.f, 11.f},
          {2.f, 3.7f}}},
    };
}

std::vector<SpawnPathPlan> WorldLayout::ConquerorPaths() {
    return {
        {{{58.f, 80.f}, {50.f, 66.f}, {40.f, 52.f}, {30.f, 40.f}, TOWER_POSITION}},
        {{{62.f, 50.f}, {48.f, 44.f}, {34.f, 38.f}, TOWER_POSITION}},
    };
}

// Builds both path lists anew on each call; BuildTerrain fetches them once before its loop
// instead.
float WorldLayout::DistanceToRoad(glm::vec2 point) {
    float best = std::numeric_limits<float>::max();
    for (const SpawnPathPlan& path : OrdinaryPaths())
        best = std::min(best, DistanceToPath(point, path));
    for (const SpawnPathPlan& path : ConquerorPaths())
        best = std::min(best, DistanceToPath(point, path));
    return best;
}

HeightField WorldLayout::BuildTerrain(float hilliness) {
    HeightField field(TERRAIN_ROWS, TERRAIN_COLUMNS, TERRAIN_CELL, TERRAIN_ORIGIN);
    auto ordinary = OrdinaryPaths();
    auto conquerors = ConquerorPaths();
    for (int r = 0; r < field.Rows(); ++r)
        for (int c = 0; c < field.Columns(); ++c) {
            glm::vec3 p = field.Point(r, c);
            glm::vec2 xz{p.x, p.z};
            // Rolling hills, higher toward the sides and the far end so the valley frames the view.
            float hills = 1.2f + std::sin(0.11f * xz.x) * std::cos(0.09f * xz.y) +
                          0.6f * std::sin(0.05f * xz.x + 0.07f * xz.y);
            float rim = 6.f * SmoothStep(42.f, 64.f, std::abs(xz.x)) + 5.f * SmoothStep(82.f, 95.f, xz.y);
            // The hill formula ranges from -0.4 to 2.8, so the floor of 0.2 removes dips. The rim
            // is added afterwards and does not scale with hilliness.
            float height = std::max(0.2f, hilliness * hills) + rim;
            // The roads and the crystal's plateau are level at 0.
            float road = std::numeric_limits<float>::max();
            for (const auto& path : ordinary)
                road = std::min(road, DistanceToPath(xz, path));
            for (const auto& path : conquerors)
                road = std::min(road, DistanceToPath(xz, path));
            float plateau = glm::length(xz - glm::vec2(CRYSTAL_POSITION.x, CRYSTAL_POSITION.z));
            float tower = glm::length(xz - TOWER_POSITION);
            // Each factor is 0 inside its level zone and 1 past its blend band, so any one of them
            // can flatten a point. Two units beyond the road's half width the height is halved.
            height *= SmoothStep(ROAD_HALF_WIDTH, ROAD_HALF_WIDTH + 4.f, road);
            height *= SmoothStep(PLATEAU_RADIUS, PLATEAU_RADIUS + 6.f, plateau);
            height *= SmoothStep(5.f, 9.f, tower);
            field.Set(r, c, height);
        }
    return field;
}

glm::vec3 WorldLayout::OnGround(const HeightField& field, glm::vec2 point) {
    return {point.x, field.SampleHeight(point.x, point.y), point.y};
}

}  // namespace velmora
