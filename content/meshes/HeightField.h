#pragma once
// A grid of terrain heights: Rows x Columns samples, CellSize apart, the first
// sample at Origin (x, z), row by row along +z. Shared by the terrain's mesh,
// its collider and whatever is placed on the ground.
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace velmora {

class HeightField {
public:
    HeightField(int rows, int columns, float cellSize, glm::vec2 origin);

    int Rows() const { return rows; }
    int Columns() const { return columns; }
    float CellSize() const { return cellSize; }
    glm::vec2 Origin() const { return origin; }
    // Width along x and depth along z.
    glm::vec2 Size() const;
    // The sample at (row, column), clamped to the grid.
    float At(int row, int column) const;
    void Set(int row, int column, float height);
    // The world point of a sample.
    glm::vec3 Point(int row, int column) const;
    // The height under a world (x, z), bilinear between samples, clamped at the edges.
    float SampleHeight(float x, float z) const;
    float MinHeight() const;
    float MaxHeight() const;
    // Row-major samples.
    const std::vector<float>& Heights() const { return heights; }

private:
    int rows;
    int columns;
    float cellSize;
    glm::vec2 origin;
    std::vector<float> heights;
};

}  // namespace velmora
