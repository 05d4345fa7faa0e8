/*
 * Keeps the heights in one row-major vector and reads them by grid index or by world position. The
 * constructor forces at least 2 x 2 samples and a positive cell size, and the sampling and min/max
 * code depend on that.
 */
#include "content/meshes/HeightField.h"

#include <algorithm>
#include <cmath>

namespace velmora {

// `this->` picks the corrected members over the raw parameters of the same name, so the vector
// fits the real grid.
HeightField::HeightField(int rows, int columns, float cellSize, glm::vec2 origin)
    : rows(std::max(2, rows)),
      columns(std::max(2, columns)),
      cellSize(cellSize > 0.f ? cellSize : 1.f),
      origin(origin),
      heights(static_cast<size_t>(this->rows) * static_cast<size_t>(this->columns), 0.f) {}

glm::vec2 HeightField::Size() const {
    return {static_cast<float>(columns - 1) * cellSize, static_cast<float>(rows - 1) * cellSize};
}

float HeightField::At(int row, int column) const {
    row = std::clamp(row, 0, rows - 1);
    column = std::clamp(column, 0, columns - 1);
    return heights[static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column)];
}

void HeightField::Set(int row, int column, float height) {
    // Writes off the grid are dropped, whereas At clamps reads to the nearest edge.
    if (row < 0 || row >= rows || column < 0 || column >= columns) return;
    heights[static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column)] = height;
}

glm::vec3 HeightField::Point(int row, int column) const {
    return {origin.x + static_cast<float>(column) * cellSize, At(row, column),
            origin.y + static_cast<float>(row) * cellSize};
}

float HeightField::SampleHeight(float x, float z) const {
    float u = std::clamp((x - origin.x) / cellSize, 0.f, static_cast<float>(columns - 1));
    float v = std::clamp((z - origin.y) / cellSize, 0.f, static_cast<float>(rows - 1));
    // Stopping at columns - 2 keeps c0 + 1 on the grid. With 5 columns, u = 4 gives c0 = 3 and fu
    // = 1, exactly the last sample.
    int c0 = std::min(static_cast<int>(std::floor(u)), columns - 2);
    int r0 = std::min(static_cast<int>(std::floor(v)), rows - 2);
    float fu = u - static_cast<float>(c0);
    float fv = v - static_cast<float>(r0);
    float h00 = At(r0, c0), h01 = At(r0, c0 + 1), h10 = At(r0 + 1, c0), h11 = At(r0 + 1, c0 + 1);
    return (h00 * (1.f - fu) + h01 * fu) * (1.f - fv) + (h10 * (1.f - fu) + h11 * fu) * fv;
}

float HeightField::MinHeight() const {
    return *std::min_element(heights.begin(), heights.end());
}
float HeightField::MaxHeight() const {
    return *std::max_element(heights.begin(), heights.end());
}

}  // namespace velmora
