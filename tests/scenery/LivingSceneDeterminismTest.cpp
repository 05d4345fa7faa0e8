// The living scene is for the eyes only: a stage the bot plays with fireballs and
// bolt falls shaking the valley's plants ends exactly as the same stage played
// with the plants' field taken away, down to the game's next random number.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "app/Autoplay.h"
#include "app/GameApp.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/storage/MemoryStore.h"
#include "engine/util/Random.h"
#include "scenery/FoliageField.h"

namespace velmora {
namespace {

struct PlayedStage {
    std::string Lines;
    uint32_t NextRandom = 0;
    int MostShaking = 0;  // the most plants swinging at once
};

PlayedStage PlayOneStage(bool withFoliageField) {
    auto store = std::make_unique<engine::MemoryStore>();
    store->SetInt("SpellDamage_1", 1);  // the fireball
    store->SetInt("SpellDamage_3", 1);  // the bolt fall
    GameApp app(GameAppSettings{.Seed = 4}, std::move(store));
    EXPECT_TRUE(app.Boot());
    PlayedStage played;
    app.World().BeforeFrame.push_back([&played, withFoliageField](engine::World& world) {
        engine::GameObject* foliage = world.Find(FoliageField::OBJECT_NAME);
        FoliageField* field = foliage ? foliage->GetComponent<FoliageField>() : nullptr;
        if (!field) return;
        if (!withFoliageField)
            world.Destroy(field);
        else
            played.MostShaking = std::max(played.MostShaking, field->ShakingCount());
    });
    Autoplay bot(app, AutoplaySettings{.Stages = 1});
    std::ostringstream out, err;
    EXPECT_EQ(bot.Run(out, err), 0) << err.str();
    played.Lines = out.str();
    played.NextRandom = app.World().GetRandom().NextU32();
    return played;
}

TEST(LivingScene, ShakingThePlantsChangesNothingInTheStageNorInItsRandomStream) {
    PlayedStage living = PlayOneStage(true);
    PlayedStage still = PlayOneStage(false);
    EXPECT_GT(living.MostShaking, 0) << "the bot's spells never shook a plant";
    EXPECT_EQ(still.MostShaking, 0);
    ASSERT_NE(living.Lines, "");
    EXPECT_EQ(living.Lines, still.Lines);
    EXPECT_EQ(living.NextRandom, still.NextRandom);
}

}  // namespace
}  // namespace velmora
