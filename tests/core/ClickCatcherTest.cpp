/*
 * Drives injected touches and clicks through a small UI and checks what reaches the gameplay
 * controller. The fixture builds a canvas with a full-size ClickCatcher, and tests may lay a
 * grabbable over it; both hold a reference to the controller, which here just logs its calls.
 * Input is injected first and takes effect on the following world ticks, so each test ticks before
 * it compares the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ClickCatcher.h"
#include "core/GrabbableScript.h"
#include "core/IPointerReceiver.h"
#include "engine/input/InputState.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

using namespace velmora;

namespace {

constexpr float FRAME = 1.f / 60.f;

// Stands in for the gameplay controller: notes what reaches it.
class ReceiverLog : public engine::Component, public IPointerReceiver {
public:
    struct Entry {
        std::string kind;
        int pointerId;
        glm::vec2 position;
        // Lets whole logs be compared at once, in order, with positions matched exactly.
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> Entries;
    void OnPointerDown(const engine::PointerEventData& d) override {
        Entries.push_back({"down", d.pointerId, d.position});
    }
    void OnPointerUp(const engine::PointerEventData& d) override {
        Entries.push_back({"up", d.pointerId, d.position});
    }
    void OnGrabbed(const engine::PointerEventData& d) override {
        Entries.push_back({"grab", d.pointerId, d.position});
    }
};

struct ClickCatcherTest : ::testing::Test {
    engine::World world{engine::WorldSettings{1, 1920, 1080}};
    ReceiverLog* controller;
    ClickCatcher* catcher;

    ClickCatcherTest() {
        controller = world.CreateGameObject("GameController")->AddComponent<ReceiverLog>();
        engine::GameObject* canvas = world.CreateGameObject("InGameUI");
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* area = world.CreateGameObject("TouchCatcher", &canvas->GetTransform());
        // Stretched over the canvas, so a press anywhere on the screen lands on the catcher unless
        // something lies above it.
        area->AddComponent<engine::RectTransform>()->Stretch();
        area->AddComponent<engine::Image>();
        catcher = area->AddComponent<ClickCatcher>();
        catcher->GameController = controller;
    }
    // Makes a 100 by 100 target as a sibling of the catcher, under the same canvas. Being created
    // later, it gets the press where the two overlap: around (500, 500) it takes (510, 490), while
    // (1500, 500) still goes to the play area.
    GrabbableScript* Grabbable(glm::vec2 center) {
        engine::GameObject* g = world.CreateGameObject(
            "Grabbable", &catcher->GetTransform().Parent()->GetGameObject().GetTransform());
        g->AddComponent<engine::RectTransform>()->Place({0.f, 0.f}, center, {100.f, 100.f});
        g->AddComponent<engine::Image>();
        auto* grab = g->AddComponent<GrabbableScript>();
        grab->GameController = controller;
        return grab;
    }
};

}  // namespace

TEST_F(ClickCatcherTest, ThePlayAreaForwardsDownAndUpOfTouchesAndTheMouse) {
    world.GetInput().InjectTouch(0, engine::TouchPhase::Began, {200, 300});
    world.Tick(FRAME);
    // The move leaves no entry of its own, and the release below reports where the finger lifted,
    // not where it went down.
    world.GetInput().InjectTouch(0, engine::TouchPhase::Moved, {900, 700});
    world.Tick(FRAME);
    world.GetInput().InjectTouch(0, engine::TouchPhase::Ended, {1800, 1000});
    world.Tick(FRAME);
    world.GetInput().InjectClick({960, 540});
    // One injected click gives both a press and a release, so it is given two frames. The mouse
    // reports pointer id -1.
    world.Tick(FRAME);
    world.Tick(FRAME);

    using E = ReceiverLog::Entry;
    EXPECT_EQ(controller->Entries, (std::vector<E>{{"down", 0, {200, 300}},
                                                   {"up", 0, {1800, 1000}},
                                                   {"down", -1, {960, 540}},
                                                   {"up", -1, {960, 540}}}));
}

TEST_F(ClickCatcherTest, AGrabbableTakesThePressAsAGrabWithoutARelease) {
    Grabbable({500, 500});
    world.GetInput().InjectTouch(4, engine::TouchPhase::Began, {510, 490});
    world.Tick(FRAME);
    // The catcher lies under this point too, yet the log must show no "up" for touch 4: the
    // grabbable took the press and passes no release on.
    world.GetInput().InjectTouch(4, engine::TouchPhase::Ended, {510, 490});
    world.Tick(FRAME);
    world.GetInput().InjectClick({1500, 500});  // beside it: the play area
    world.Tick(FRAME);
    world.Tick(FRAME);

    using E = ReceiverLog::Entry;
    EXPECT_EQ(controller->Entries,
              (std::vector<E>{{"grab", 4, {510, 490}}, {"down", -1, {1500, 500}}, {"up", -1, {1500, 500}}}));
}

TEST_F(ClickCatcherTest, AReferenceThatIsNoReceiverOrIsGoneIsSkipped) {
    auto click = [&](glm::vec2 at) {
        world.GetInput().InjectClick(at);
        world.Tick(FRAME);
        world.Tick(FRAME);
    };
    // A live component, but not an IPointerReceiver, so the click has nowhere to go.
    catcher->GameController = world.CreateGameObject("NotAController")->AddComponent<engine::Canvas>();
    click({100, 100});
    catcher->GameController = controller;
    // The catcher still refers to the destroyed component and must notice that by itself. The
    // fixture's raw pointer dangles from here on and is not used again.
    world.DestroyImmediate(&controller->GetGameObject());
    click({200, 200});

    auto* next = world.CreateGameObject("GameController")->AddComponent<ReceiverLog>();
    catcher->GameController = next;
    click({300, 300});
    using E = ReceiverLog::Entry;
    // Only the third click appears: the two earlier ones were dropped, not kept for a later
    // receiver.
    EXPECT_EQ(next->Entries, (std::vector<E>{{"down", -1, {300, 300}}, {"up", -1, {300, 300}}}));
}
