/*
 * Pins the table of layer names and indices in both directions, along with the bit masks built
 * from it. The parameterized test runs once per row, and a separate test covers names and indices
 * outside the table.
 */
#include <gtest/gtest.h>

#include "engine/scene/Layers.h"

using namespace engine;

namespace {

// One row of the table. Coin is listed by constant and again by number, which fixes the constant
// at 11.
struct Named {
    const char* name;
    int layer;
};

class LayerNames : public ::testing::TestWithParam<Named> {};

TEST_P(LayerNames, MapBothWays) {
    const Named& n = GetParam();
    EXPECT_EQ(Layers::NameToLayer(n.name), n.layer);
    EXPECT_EQ(Layers::LayerToName(n.layer), n.name);
    EXPECT_EQ(Layers::GetMask({n.name}), 1u << n.layer);
}

// Saved scenes and masks hold these indices: a new layer goes at the end.
INSTANTIATE_TEST_SUITE_P(Table, LayerNames,
                         ::testing::Values(Named{"Default", Layers::Default}, Named{"UI", 1},
                                           Named{"Terrain", 2}, Named{"Building", 3}, Named{"Creature", 4},
                                           Named{"Foliage", 5}, Named{"Projectile", 6}, Named{"OverUI", 7},
                                           Named{"Enemy", 8}, Named{"Ignore Raycast", Layers::IgnoreRaycast},
                                           Named{"Water", 10}, Named{"Coin", Layers::Coin},
                                           Named{"Coin", 11}));

TEST(Layers, UnknownNamesAndIndicesGiveNothing) {
    EXPECT_EQ(Layers::NameToLayer("Coins"), -1);
    EXPECT_EQ(Layers::LayerToName(12), "");
    EXPECT_EQ(Layers::LayerToName(-1), "");
    // The unknown name adds no bit and does not spoil the others: bits 2 and 11 give 4 + 2048 =
    // 2052.
    EXPECT_EQ(Layers::GetMask({"Terrain", "Nowhere", "Coin"}),
              Layers::Bit(Layers::Terrain) | Layers::Bit(11));
}

}  // namespace
