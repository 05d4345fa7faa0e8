/*
 * Shakes plants near an impact and brings them back to their resting pose. The plants are sorted
 * once into a flat grid over x and z; Shake walks the cells its radius touches, sets each plant's
 * axis, peak and time left, and lists it in `shaking`. Update then ages and poses the listed
 * plants, dropping each as its time runs out. The component's enabled state follows that list:
 * Shake switches it on, and Start and Update switch it off when the list is empty.
 */
#include "scenery/FoliageField.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace velmora {

namespace {

constexpr float TWO_PI = 6.28318530718f;
constexpr float FREQUENCY_SPREAD = 0.2f;

// A number in [0, 1) fixed by where a plant stands, the same on every run.
float HashOf(glm::vec3 p) {
    // Positions are cut to sixteenths of a unit, so plants within the same sixteenth on all axes
    // share a number. Floor keeps the steps even across zero.
    auto bits = [](float v) { return static_cast<uint32_t>(static_cast<int32_t>(std::floor(v * 16.f))); };
    uint32_t h = bits(p.x) * 73856093u ^ bits(p.y) * 19349663u ^ bits(p.z) * 83492791u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    // The top 24 bits fit a float exactly, so the result cannot round up to 1.
    return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

}  // namespace

void FoliageField::Start() {
    if (!built) BuildGrid();
    // Nothing shakes yet: no frame hooks until something does.
    if (shaking.empty()) SetEnabled(false);
}

// Runs once, from Start or from the first Shake, whichever comes first. Handles added to `Plants`
// afterwards are not picked up.
void FoliageField::BuildGrid() {
    built = true;
    plants.clear();
    for (const auto& handle : Plants) {
        engine::GameObject* object = handle.Get();
        if (!object) continue;
        Plant plant;
        plant.Object = handle;
        plant.Position = object->GetTransform().Position();
        // Taken before any shake has tilted the plant, because every later pose is built on this
        // rotation.
        plant.Rest = object->GetTransform().LocalRotation();
        // The hash is stretched to [-1, 1), so at 2.8 swings a second plants range from about 2.24
        // to 3.36.
        plant.Frequency = ShakeFrequency * (1.f + FREQUENCY_SPREAD * (2.f * HashOf(plant.Position) - 1.f));
        plants.push_back(plant);
    }
    if (plants.empty()) {
        columns = rows = 0;
        cellStart.assign(1, 0);
        cellPlants.clear();
        return;
    }
    glm::vec2 min(std::numeric_limits<float>::max()), max(std::numeric_limits<float>::lowest());
    for (const Plant& plant : plants) {
        min = glm::min(min, glm::vec2(plant.Position.x, plant.Position.z));
        max = glm::max(max, glm::vec2(plant.Position.x, plant.Position.z));
    }
    gridOrigin = min;
    // The extra column holds the far edge: a span of 20 units gives 3 columns, and a span of 0
    // still gives one.
    columns = static_cast<int>((max.x - min.x) / CELL_SIZE) + 1;
    rows = static_cast<int>((max.y - min.y) / CELL_SIZE) + 1;
    auto cellOf = [&](const Plant& plant) {
        int c = std::clamp(static_cast<int>((plant.Position.x - gridOrigin.x) / CELL_SIZE), 0, columns - 1);
        int r = std::clamp(static_cast<int>((plant.Position.z - gridOrigin.y) / CELL_SIZE), 0, rows - 1);
        return r * columns + c;
    };
    // Counting sort of the plants by cell.
    cellStart.assign(static_cast<size_t>(columns * rows + 1), 0);
    // Counts go one slot late so that the running sum turns them into start offsets: cells holding
    // 2, 0 and 3 plants give 0, 2, 2, 5. A cell's plants then lie between its own offset and the
    // next.
    for (const Plant& plant : plants)
        ++cellStart[static_cast<size_t>(cellOf(plant) + 1)];
    for (size_t i = 1; i < cellStart.size(); ++i)
        cellStart[i] += cellStart[i - 1];
    cellPlants.assign(plants.size(), 0);
    // A copy serves as the write positions, since filling advances them and cellStart must keep
    // the starts.
    std::vector<int> fill(cellStart.begin(), cellStart.end() - 1);
    for (int i = 0; i < static_cast<int>(plants.size()); ++i)
        cellPlants[static_cast<size_t>(fill[static_cast<size_t>(cellOf(plants[static_cast<size_t>(i)]))]++)] =
            i;
}

int FoliageField::Shake(glm::vec3 center, float radius, float degrees) {
    if (!built) BuildGrid();
    if (radius <= 0.f || degrees <= 0.f || plants.empty()) return 0;
    // A blast wholly outside the grid leaves an empty range, so the loops do not run. The cells
    // ignore height; the distance test below includes it.
    const int c0 = std::max(0, static_cast<int>(std::floor((center.x - radius - gridOrigin.x) / CELL_SIZE)));
    const int c1 =
        std::min(columns - 1, static_cast<int>(std::floor((center.x + radius - gridOrigin.x) / CELL_SIZE)));
    const int r0 = std::max(0, static_cast<int>(std::floor((center.z - radius - gridOrigin.y) / CELL_SIZE)));
    const int r1 =
        std::min(rows - 1, static_cast<int>(std::floor((center.z + radius - gridOrigin.y) / CELL_SIZE)));
    int reached = 0;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            const int cell = r * columns + c;
            for (int k = cellStart[static_cast<size_t>(cell)]; k < cellStart[static_cast<size_t>(cell + 1)];
                 ++k) {
                const int index = cellPlants[static_cast<size_t>(k)];
                Plant& plant = plants[static_cast<size_t>(index)];
                const float distance = glm::distance(plant.Position, center);
                if (distance >= radius || !plant.Object) continue;
                // Counted before the strength test, so a plant that keeps its stronger shake is
                // still reported as reached.
                ++reached;
                const float closeness = 1.f - distance / radius;
                // Squared falloff: with 8 degrees and a radius of 8, a plant 4 units away peaks at
                // 2 degrees.
                const float peak = degrees * closeness * closeness;
                // Compares with what is left of the old shake, not its original peak, so a weaker
                // blow can take over once the old one has faded below it.
                if (plant.Shaking && Amplitude(plant, ShakeSeconds) >= peak) continue;
                // It leans away from the blast first; one right on it picks a side of its own.
                glm::vec3 away = plant.Position - center;
                away.y = 0.f;
                if (glm::dot(away, away) < 1e-6f) {
                    const float a = TWO_PI * HashOf(plant.Position + glm::vec3(0.5f));
                    away = {std::cos(a), 0.f, std::sin(a)};
                }
                // Up crossed with the away direction gives an axis about which a positive angle
                // tips the top away from the blast.
                glm::vec3 axis = glm::normalize(glm::cross(glm::vec3(0.f, 1.f, 0.f), away));
                // The tilt is applied to the local rotation, so the world axis must be brought
                // into the parent's space.
                if (engine::Transform* parent = plant.Object->GetTransform().Parent())
                    axis = glm::inverse(parent->Rotation()) * axis;
                plant.Axis = axis;
                plant.Peak = peak;
                plant.Remaining = ShakeSeconds;
                // A plant already swinging keeps its clock and its place in the list; adding it
                // again would make Update age it twice a frame.
                if (!plant.Shaking) {
                    plant.Shaking = true;
                    plant.Clock = 0.f;
                    shaking.push_back(index);
                }
            }
        }
    if (!shaking.empty() && !Enabled()) SetEnabled(true);
    return reached;
}

float FoliageField::Amplitude(const Plant& plant, float shakeSeconds) {
    if (!plant.Shaking || shakeSeconds <= 0.f) return 0.f;
    // With half the time left the amplitude is a quarter of the peak.
    const float left = std::clamp(plant.Remaining / shakeSeconds, 0.f, 1.f);
    return plant.Peak * left * left;  // a soft tail into rest
}

void FoliageField::Pose(Plant& plant) {
    engine::GameObject* object = plant.Object.Get();
    if (!object) return;
    if (!plant.Shaking) {
        object->GetTransform().SetLocalRotation(plant.Rest);
        return;
    }
    // The sine starts at 0, so a plant leaves rest without a jump.
    const float tilt = Amplitude(plant, ShakeSeconds) * std::sin(TWO_PI * plant.Frequency * plant.Clock);
    // Built from Rest each time rather than from the last pose, so errors do not pile up.
    object->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(tilt), plant.Axis) * plant.Rest);
}

void FoliageField::Update() {
    const float dt = GetTime().DeltaTime();
    // Removal moves the last index into slot i, so i stays put to visit it in the same frame.
    for (size_t i = 0; i < shaking.size();) {
        Plant& plant = plants[static_cast<size_t>(shaking[i])];
        plant.Clock += dt;
        plant.Remaining -= dt;
        if (plant.Remaining <= 0.f) {
            plant.Shaking = false;
            plant.Remaining = 0.f;
            Pose(plant);  // exactly as it stood
            shaking[i] = shaking.back();
            shaking.pop_back();
            continue;
        }
        Pose(plant);
        ++i;
    }
    if (shaking.empty()) SetEnabled(false);
}

float FoliageField::Swing(const engine::GameObject& plant) const {
    for (const Plant& p : plants)
        if (p.Object.Get() == &plant) return Amplitude(p, ShakeSeconds);
    for (const auto& handle : Plants)
        if (handle.Get() == &plant) return 0.f;  // not gridded yet: at rest
    return -1.f;
}

}  // namespace velmora
