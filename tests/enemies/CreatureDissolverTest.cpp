/*
 * Tests how CreatureDissolver swaps a creature's materials for dissolving copies and then animates
 * them. The Creature fixture builds two renderers with three materials in a StageScene;
 * SwitchMaterials has to run before there are copies to fade or tint. Dissolve and Undisolve then
 * move a mask value over game time, which the tests advance with the scene's Run.
 */
#include "enemies/CreatureDissolver.h"

#include <gtest/gtest.h>

#include "enemies/StageScene.h"

namespace velmora::testing {
namespace {

// A creature of two renderers, one of them with two materials, the second glowing.
struct Creature {
    // Must stay the first member: body is created from this scene's world in its own initializer.
    StageScene s;
    engine::GameObject* body = s.world.CreateGameObject("Creature");
    std::shared_ptr<engine::Material> skin = std::make_shared<engine::Material>("Standard", "Skin");
    std::shared_ptr<engine::Material> eyes = std::make_shared<engine::Material>("Standard", "Eyes");
    std::shared_ptr<engine::Material> cloth = std::make_shared<engine::Material>("Standard", "Cloth");
    engine::MeshRenderer* first = body->AddComponent<engine::MeshRenderer>();
    engine::MeshRenderer* second;
    CreatureDissolver* dissolver;

    Creature() {
        skin->SetTexture("_MainTex", "skin");
        eyes->SetTexture("_MainTex", "eyes");
        eyes->SetTexture("_EmissionMap", "glow");
        cloth->SetTexture("_MainTex", "cloth");
        // Slot order matters: skin and eyes become entries 0 and 1 of the dissolver's flat lists,
        // and the cloth follows as entry 2.
        first->SetSharedMaterials({skin, eyes});
        second =
            s.world.CreateGameObject("Cloth", &body->GetTransform())->AddComponent<engine::MeshRenderer>();
        second->SetSharedMaterial(cloth);
        dissolver = body->AddComponent<CreatureDissolver>();
    }
};

TEST(CreatureDissolverTest, SwitchMaterialsGivesEachRendererDissolvingCopiesOfItsOwn) {
    Creature c;
    c.dissolver->SelectedColor = 1;
    c.dissolver->SwitchMaterials();
    ASSERT_EQ(c.dissolver->CreatureMaterials().size(), 3u);
    ASSERT_EQ(c.dissolver->DissolveMaterials().size(), 3u);
    EXPECT_EQ(c.dissolver->CreatureMaterials()[1], c.eyes);
    ASSERT_EQ(c.first->MaterialCount(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(c.first->SharedMaterial(i), c.dissolver->DissolveMaterials()[i]);
    EXPECT_EQ(c.second->SharedMaterial(), c.dissolver->DissolveMaterials()[2]);

    const auto& made = c.dissolver->DissolveMaterials();
    EXPECT_EQ(made[0]->Shader, "Dissolve");
    EXPECT_EQ(made[0]->GetTexture("_MainTex"), "skin");
    // Emission is switched on per copy: the skin has no emission map, the eyes have one.
    EXPECT_FALSE(made[0]->IsKeywordEnabled("_EMISSION"));
    EXPECT_TRUE(made[1]->IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(made[1]->GetTexture("_EmissionMap"), "glow");
    for (auto& m : made) {
        EXPECT_TRUE(m->IsKeywordEnabled("_SPECULARHIGHLIGHTS_OFF"));
        EXPECT_TRUE(m->IsKeywordEnabled("_GLOSSYREFLECTIONS_OFF"));
        // The colour is scaled from 0-255 down to 0-1, so 224 becomes about 0.878 and the alpha
        // becomes 1.
        EXPECT_EQ(m->GetColor("_DissolveEdgeColor"), glm::vec4(224.f, 4.f, 0.f, 255.f) / 255.f);
    }
    EXPECT_EQ(c.s.dissolve->GetTexture("_MainTex"), "");  // the resource itself is left alone
    // The smoke puffs from the first renderer's surface.
    ASSERT_NE(c.dissolver->SmokePoof(), nullptr);
    EXPECT_EQ(c.dissolver->SmokePoof()->Shape.Type, engine::ParticleShapeEnum::Mesh);
    EXPECT_EQ(c.dissolver->SmokePoof()->Shape.MeshRenderer.Get(), c.first);
}

TEST(CreatureDissolverTest, TheMaskRunsFromSixToMinusSixAndBack) {
    Creature c;
    c.dissolver->SwitchMaterials();
    // Reads entry 2, the cloth on the child object, so the fade is seen to reach past the first
    // renderer.
    auto mask = [&] { return c.dissolver->DissolveMaterials()[2]->GetFloat("_DissolveMaskOffset"); };
    c.dissolver->InstantDissolve();
    // No frame has run yet: the instant variant sets the end value directly.
    EXPECT_FLOAT_EQ(mask(), -6.f);
    c.dissolver->Undisolve(1.f);
    c.s.Run(0.5f);
    // Halfway through, only the open range is checked, so the test does not depend on the easing
    // curve.
    EXPECT_GT(mask(), -6.f);
    EXPECT_LT(mask(), 6.f);
    // 0.5 + 0.6 = 1.1 s, just past the one-second fade, so the mask must rest at its end value.
    c.s.Run(0.6f);
    EXPECT_FLOAT_EQ(mask(), 6.f);
    c.dissolver->Dissolve(1.f);
    EXPECT_TRUE(c.dissolver->SmokePoof()->IsPlaying());
    c.s.Run(1.1f);
    EXPECT_FLOAT_EQ(mask(), -6.f);
    // Called after the switch, so the new colour has to reach copies that already exist.
    c.dissolver->SetColor({0.58f, 0.85f, 1.f, 1.f});
    EXPECT_EQ(c.dissolver->DissolveMaterials()[0]->GetColor("_DissolveEdgeColor"),
              glm::vec4(0.58f, 0.85f, 1.f, 1.f));
}

TEST(CreatureDissolverTest, WithoutTheMaterialResourceTheLookStays) {
    Creature c;
    // Cleared once the creature is built, so SwitchMaterials finds no dissolve material to copy.
    Resources::Clear();
    c.dissolver->SwitchMaterials();
    EXPECT_TRUE(c.dissolver->DissolveMaterials().empty());
    EXPECT_EQ(c.first->SharedMaterial(0), c.skin);
    c.dissolver->Dissolve(1.f);  // harmless
    // Runs beyond the requested second, so a fade that had started anyway would have ended before
    // the cloth is checked.
    c.s.Run(1.1f);
    EXPECT_EQ(c.second->SharedMaterial(), c.cloth);
}

}  // namespace
}  // namespace velmora::testing
