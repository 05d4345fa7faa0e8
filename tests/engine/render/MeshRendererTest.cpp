/*
 * Checks how mesh renderers share and copy materials, how a material stores its properties and
 * keywords, and which components a world's render registry lists. GetMaterial replaces the shared
 * material with a private copy on first access and keeps it, while SharedMaterial returns what is
 * set without copying. The registry has to follow activation, enabling and destruction, including
 * changes that reach a component through its parent.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/DecalProjector.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

using namespace engine;

TEST(MeshRenderer, GetMaterialCopiesOnceAndLeavesTheSharedOneAlone) {
    World world;
    auto shield = std::make_shared<Material>("Shield", "ShieldMat");
    shield->SetColor("_ShieldColor", {0, 0.5f, 1, 1});
    auto* a = world.CreateGameObject("a")->AddComponent<MeshRenderer>();
    auto* b = world.CreateGameObject("b")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shield);
    b->SetSharedMaterial(shield);

    std::shared_ptr<Material> own = a->GetMaterial();
    ASSERT_NE(own, shield);
    EXPECT_EQ(a->GetMaterial(), own);  // same copy on every later access
    // The copy takes the place of the shared material in the renderer, so both getters now return
    // it.
    EXPECT_EQ(a->SharedMaterial(), own);
    EXPECT_EQ(own->GetColor("_ShieldColor"), glm::vec4(0, 0.5f, 1, 1));  // starts as a faithful copy
    own->SetFloat("_ShieldHP", 0.25f);
    // The new property must stay in the copy, or every other renderer using the shield would
    // change with it.
    EXPECT_FALSE(shield->HasProperty("_ShieldHP"));
    EXPECT_EQ(b->SharedMaterial(), shield);

    // A flash material swapped in and the own copy set back: still ours, no new copy.
    auto flash = std::make_shared<Material>("Unlit");
    a->SetSharedMaterial(flash);
    EXPECT_EQ(a->SharedMaterial(), flash);
    // The renderer has to recognise its own copy when it comes back. Otherwise each flash would
    // leave another copy behind and cut off code that still holds the first one.
    a->SetSharedMaterial(own);
    EXPECT_EQ(a->GetMaterial(), own);

    // A newly set shared material gets its own copy on first access again.
    a->SetSharedMaterial(flash);
    std::shared_ptr<Material> ownFlash = a->GetMaterial();
    EXPECT_NE(ownFlash, flash);
    EXPECT_NE(ownFlash, own);
    EXPECT_EQ(a->GetMaterial(1), nullptr);  // no such slot
}

TEST(Material, PropertiesAndKeywords) {
    Material m("Dissolve");
    EXPECT_EQ(m.GetFloat("_DissolveMaskOffset"), 0.f);  // never set
    EXPECT_FALSE(m.HasProperty("_DissolveMaskOffset"));
    // A counter that grows when the material changes. Only the growth is checked, not the size of
    // the step.
    uint64_t v = m.Version();
    m.SetFloat("_DissolveMaskOffset", 6.f);
    m.SetVector("_Position3", {1, 2, 3, 0});
    m.SetTexture("_MainTex", "Scorch");
    EXPECT_GT(m.Version(), v);
    EXPECT_EQ(m.GetFloat("_DissolveMaskOffset"), 6.f);
    EXPECT_EQ(m.GetVector("_Position3"), glm::vec4(1, 2, 3, 0));
    EXPECT_EQ(m.GetTexture("_MainTex"), "Scorch");
    EXPECT_EQ(m.GetTexture("_Other"), "");
    // The colour replaces the float of the same name, so the count stays at three: this one, the
    // vector and the texture.
    m.SetColor("_DissolveMaskOffset", {1, 1, 1, 1});  // a name holds one property, whatever its type
    EXPECT_EQ(m.Properties().size(), 3u);

    // Keywords form a set. Enabling one twice keeps a single entry, and a single disable removes
    // it.
    m.EnableKeyword("SHINE_ON");
    m.EnableKeyword("SHINE_ON");
    EXPECT_TRUE(m.IsKeywordEnabled("SHINE_ON"));
    EXPECT_EQ(m.Keywords().size(), 1u);
    m.DisableKeyword("SHINE_ON");
    EXPECT_FALSE(m.IsKeywordEnabled("SHINE_ON"));

    EXPECT_FALSE(m.IsTransparent());
    // Transparency follows from the render queue alone; there is no separate flag to keep in step
    // with it.
    m.RenderQueue = Material::RENDER_QUEUE_TRANSPARENT;
    EXPECT_TRUE(m.IsTransparent());
}

TEST(RenderRegistry, ListsLiveDrawablesOnly) {
    // Declared outside the inner scope because the last check reads it after the world is gone, so
    // the registry has to outlive its world.
    RenderRegistry* registry;
    {
        World world;
        registry = &GetRenderRegistry(world);
        GameObject* root = world.CreateGameObject("root");
        GameObject* child = world.CreateGameObject("child", &root->GetTransform());
        auto* renderer = child->AddComponent<MeshRenderer>();
        child->AddComponent<Light>();
        child->AddComponent<Camera>();
        child->AddComponent<ParticleSystem>();
        child->AddComponent<TrailRenderer>();
        child->AddComponent<LineRenderer>();
        child->AddComponent<DecalProjector>();
        // Lies outside root, so it must stay listed through everything done to root and child
        // below.
        world.CreateGameObject("other")->AddComponent<MeshRenderer>();
        EXPECT_EQ(registry->MeshRenderers().size(), 2u);
        EXPECT_EQ(registry->MeshRenderers().front(), renderer);
        for (size_t n :
             {registry->Lights().size(), registry->Cameras().size(), registry->ParticleSystems().size(),
              registry->Trails().size(), registry->Lines().size(), registry->Decals().size()})
            EXPECT_EQ(n, 1u);

        root->SetActive(false);  // the parent's deactivation takes the child out
        EXPECT_EQ(registry->MeshRenderers().size(), 1u);
        EXPECT_TRUE(registry->Lights().empty());
        EXPECT_TRUE(registry->Decals().empty());
        root->SetActive(true);
        // Disabling one component takes out only that one; the light on the same object stays
        // listed.
        renderer->SetEnabled(false);
        EXPECT_EQ(registry->MeshRenderers().size(), 1u);
        EXPECT_EQ(registry->Lights().size(), 1u);

        world.Destroy(child);
        // The lists are checked after the tick that follows Destroy. The child's renderer was
        // already out because it was disabled, so the count of mesh renderers does not change.
        world.Tick(1.f / 60.f);
        EXPECT_TRUE(registry->Lights().empty());
        EXPECT_EQ(registry->MeshRenderers().size(), 1u);
    }
    EXPECT_TRUE(registry->Empty());  // the world's teardown leaves nothing behind
}
