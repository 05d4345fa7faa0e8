/*
 * Drives small worlds frame by frame to pin down the rules of the scene: when component hooks run,
 * how activation and destruction spread from parent to child, how transforms combine, and how a
 * container injects what it creates. Probe components write to a journal or count their calls, and
 * the tests compare that with the expected order after each Tick. Structural changes such as
 * SetActive take effect at once, while Destroy waits for the end of the frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Container.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

constexpr float FRAME = 1.f / 60.f;

// Records every hook it receives into a shared journal.
class Recorder : public Component {
public:
    explicit Recorder(std::vector<std::string>* journal, std::string tag = "r")
        : journal(journal), tag(std::move(tag)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const std::string& what) { journal->push_back(tag + "." + what); }
    // Not owned. The hooks write through this pointer even during teardown, so the vector has to
    // be declared before the world.
    std::vector<std::string>* journal;
    std::string tag;
};

// Overrides no hook, so its hook mask is 0.
class Quiet : public Component {};

class Ticker : public Component {
public:
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixedSteps; }
    int updates = 0;
    int fixedSteps = 0;
};

}  // namespace

TEST(Lifecycle, HooksRunInOrderAndStartPrecedesFirstUpdate) {
    std::vector<std::string> journal;  // outlives the world, whose teardown still reports
    World world;
    GameObject* go = world.CreateGameObject("a");
    go->AddComponent<Recorder>(&journal);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    world.Tick(FRAME);
    world.Tick(FRAME);
    // Start and the first Update fall in the same tick; the second tick adds only an Update.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.Update"}));

    journal.clear();
    go->SetActive(false);
    world.Tick(FRAME);  // inactive objects get no calls
    go->SetActive(true);
    world.Tick(FRAME);
    // Awake and Start run once in a component's life, so switching off and on again repeats only
    // the OnDisable and OnEnable pair.
    EXPECT_EQ(journal, (std::vector<std::string>{"r.OnDisable", "r.OnEnable", "r.Update"}));

    journal.clear();
    world.Destroy(go);
    EXPECT_TRUE(journal.empty());  // destruction waits for the end of the frame
    world.Tick(FRAME);
    // An object marked for destruction still gets its Update in that frame, and OnDisable comes
    // before OnDestroy.
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Update", "r.OnDisable", "r.OnDestroy"}));
}

TEST(Lifecycle, InactiveObjectWakesOnFirstActivation) {
    std::vector<std::string> journal;  // outlives the world, whose teardown still reports
    World world;
    GameObject* parent = world.CreateGameObject("parent");
    parent->SetActive(false);
    GameObject* child = world.CreateGameObject("child", &parent->GetTransform());
    child->AddComponent<Recorder>(&journal);
    world.Tick(FRAME);
    EXPECT_TRUE(journal.empty());
    // ActiveSelf is the child's own flag, which nobody cleared; ActiveInHierarchy also takes the
    // inactive parent into account.
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    parent->SetActive(true);
    // No tick lies between the activation and this check, so SetActive itself wakes the child's
    // component, late Awake included.
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST(Lifecycle, HandlesReadEmptyOnceDestroyedWithChildren) {
    World world;
    GameObject* root = world.CreateGameObject("root");
    GameObject* child = world.CreateGameObject("child", &root->GetTransform());
    auto* comp = child->AddComponent<Quiet>();
    Handle<GameObject> hRoot(root), hChild(child);
    Handle<Quiet> hComp(comp);
    world.Destroy(root);
    EXPECT_TRUE(hChild);  // still there until the frame ends
    world.Tick(FRAME);
    EXPECT_FALSE(hRoot);
    EXPECT_FALSE(hChild);
    EXPECT_FALSE(hComp);
    EXPECT_EQ(hComp.Get(), nullptr);
    // A new object reusing the slot is not reached through the old handle.
    GameObject* again = world.CreateGameObject("again");
    EXPECT_NE(hRoot.Get(), again);
}

TEST(Lifecycle, OnlyOverriddenFrameHooksAreCalled) {
    EXPECT_EQ(Component::HooksOf<Quiet>(), 0);
    // The mask comes from the type alone, without an instance: one bit for each frame hook that
    // Ticker overrides.
    EXPECT_EQ(Component::HooksOf<Ticker>(), Component::HOOK_UPDATE | Component::HOOK_FIXED);
    World world;
    auto* t = world.CreateGameObject("t")->AddComponent<Ticker>();
    for (int i = 0; i < 60; ++i)
        world.Tick(FRAME);
    EXPECT_EQ(t->updates, 60);
    EXPECT_EQ(t->fixedSteps, 50);  // one second of 0.02 s steps
}

TEST(Lifecycle, DisabledComponentGetsNoUpdates) {
    World world;
    auto* t = world.CreateGameObject("t")->AddComponent<Ticker>();
    world.Tick(FRAME);
    t->SetEnabled(false);
    world.Tick(FRAME);
    EXPECT_EQ(t->updates, 1);
    t->SetEnabled(true);
    world.Tick(FRAME);
    EXPECT_EQ(t->updates, 2);
}

TEST(Lifecycle, FixedStepsFollowTheTimeScale) {
    struct Case {
        float scale, fixedStep;
        int expectedSteps;  // over 60 frames of 1/60 s
    };
    for (Case c :
         {Case{1.f, 0.02f, 50}, Case{0.1f, 0.002f, 50}, Case{0.f, 0.02f, 0}, Case{0.5f, 0.02f, 25}}) {
        World world;
        world.GetTime().SetTimeScale(c.scale);
        world.GetTime().SetFixedDeltaTime(c.fixedStep);
        auto* t = world.CreateGameObject("t")->AddComponent<Ticker>();
        for (int i = 0; i < 60; ++i)
            world.Tick(FRAME);
        // The expected count is scaled time over step size: 0.1 / 0.002 = 50 and 0.5 / 0.02 = 25.
        // One step of slack is allowed because summed floats can end just short of the last step.
        EXPECT_NEAR(t->fixedSteps, c.expectedSteps, 1) << "scale " << c.scale;
        // Sixty frames make one real second, so the game time in seconds equals the scale itself.
        EXPECT_NEAR(world.GetTime().GameTime(), c.scale, 1e-4);
        EXPECT_NEAR(world.GetTime().UnscaledTime(), 1.0, 1e-4);
    }
}

TEST(Hierarchy, OrderedChildrenFindAndReparenting) {
    World world;
    GameObject* root = world.CreateGameObject("root");
    root->GetTransform().SetLocalPosition({10, 0, 0});
    root->GetTransform().SetLocalEulerAngles({0, 90, 0});
    for (const char* n : {"a", "b", "c"})
        world.CreateGameObject(n, &root->GetTransform());
    ASSERT_EQ(root->GetTransform().ChildCount(), 3);
    EXPECT_EQ(root->Child(1)->Name(), "b");
    // The order a, b, c becomes c, a, b, which is why b is fetched as Child(2) further down.
    root->Child(2)->GetTransform().SetSiblingIndex(0);
    EXPECT_EQ(root->Child(0)->Name(), "c");
    EXPECT_EQ(root->Child(5), nullptr);

    GameObject* b = root->Child(2);
    world.CreateGameObject("deep", &b->GetTransform());
    // Transform::Find follows a path of names below that transform, while World::Find takes a bare
    // name at any depth.
    EXPECT_EQ(&root->GetTransform().Find("b/deep")->GetGameObject(), b->Child(0));
    EXPECT_EQ(world.Find("deep"), b->Child(0));
    b->SetActive(false);
    EXPECT_EQ(world.Find("deep"), nullptr);  // only active objects are found

    // Re-parenting keeps the world pose unless told otherwise.
    GameObject* loose = world.CreateGameObject("loose");
    loose->GetTransform().SetPosition({10, 0, 5});
    // The root sits at x = 10 and is turned by 90 degrees, so keeping the world pose means new
    // local values for the moved object. It joins as the last child, index 3.
    loose->GetTransform().SetParent(&root->GetTransform(), true);
    EXPECT_NEAR(glm::distance(loose->GetTransform().Position(), glm::vec3(10, 0, 5)), 0.f, 1e-4f);
    EXPECT_EQ(root->Child(3), loose);
    // With false the local values stay as they are and, with no parent left, they become the world
    // pose.
    loose->GetTransform().SetParent(nullptr, false);
    EXPECT_NEAR(glm::distance(loose->GetTransform().Position(), loose->GetTransform().LocalPosition()), 0.f,
                1e-5f);
}

TEST(Hierarchy, WorldMatrixComposesEveryAncestorsPositionRotationAndScale) {
    World world;
    Transform& root = world.CreateGameObject("root")->GetTransform();
    Transform& mid = world.CreateGameObject("mid", &root)->GetTransform();
    Transform& leaf = world.CreateGameObject("leaf", &mid)->GetTransform();
    root.SetLocalPosition({3, -2, 7});
    root.SetLocalEulerAngles({10, 35, -20});
    // Uneven scale above a rotated child gives shear, which one position, rotation and scale
    // cannot express. Only a full matrix product passes the checks below.
    root.SetLocalScale({2, 1, 0.5f});
    mid.SetLocalPosition({0.5f, 1.5f, -1});
    mid.SetLocalEulerAngles({-40, 5, 60});
    mid.SetLocalScale({1, 3, 1});
    leaf.SetLocalPosition({-0.25f, 0.75f, 2});
    leaf.SetLocalEulerAngles({0, -90, 15});

    // By hand: each level scales, turns, then moves the point, innermost first.
    auto apply = [](const Transform& t, glm::vec3 p) {
        return t.LocalPosition() + t.LocalRotation() * (t.LocalScale() * p);
    };
    for (glm::vec3 p : {glm::vec3(0), glm::vec3(1, 0, 0), glm::vec3(0.3f, -2, 4)}) {
        glm::vec3 expected = apply(root, apply(mid, apply(leaf, p)));
        EXPECT_NEAR(glm::distance(leaf.TransformPoint(p), expected), 0.f, 1e-4f);
        EXPECT_NEAR(glm::distance(leaf.InverseTransformPoint(expected), p), 0.f, 1e-4f);
    }
    // The leaf's own rotation and scale do not move its origin, so only mid and root are applied
    // to its local position.
    EXPECT_NEAR(glm::distance(leaf.Position(), apply(root, apply(mid, leaf.LocalPosition()))), 0.f, 1e-4f);
    // A write above the leaf moves it too.
    root.SetLocalPosition({0, 0, 0});
    // The root's position is now zero, so its term drops out of the formula. The leaf's position
    // was already read above, so a stale stored result would show here.
    EXPECT_NEAR(glm::distance(leaf.Position(),
                              root.LocalRotation() * (root.LocalScale() * apply(mid, leaf.LocalPosition()))),
                0.f, 1e-4f);
}

TEST(Hierarchy, TransformAxesAndEulerRoundTrip) {
    World world;
    Transform& t = world.CreateGameObject("t")->GetTransform();
    t.SetEulerAngles({0, 90, 0});
    // Forward is +z at rest. A turn of 90 degrees about y takes +z to +x and +x to -z.
    EXPECT_NEAR(glm::distance(t.Forward(), glm::vec3(1, 0, 0)), 0.f, 1e-5f);
    EXPECT_NEAR(glm::distance(t.Right(), glm::vec3(0, 0, -1)), 0.f, 1e-5f);
    for (glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(80, 350, 5), glm::vec3(0, 0, 270)}) {
        t.SetLocalEulerAngles(e);
        glm::quat back = Transform::EulerToQuat(t.LocalEulerAngles());
        // A quaternion and its negative are the same rotation, hence the absolute value. Rotations
        // are compared because the angles may come back as a different but equal triple.
        EXPECT_NEAR(std::abs(glm::dot(back, t.LocalRotation())), 1.f, 1e-5f);
    }
    t.SetPosition({0, 0, 0});
    t.LookAt({0, 0, -5});
    EXPECT_NEAR(glm::distance(t.Forward(), glm::vec3(0, 0, -1)), 0.f, 1e-5f);
}

namespace {

struct Service {
    int value = 7;
};

// Notes in Awake whether Inject had already run, which makes the order of the two visible to the
// test.
class NeedsService : public Component {
public:
    void Inject(Container& c) override { _service = &c.Resolve<Service>(); }
    void Awake() override { sawServiceInAwake = _service != nullptr; }
    Service* _service = nullptr;
    bool sawServiceInAwake = false;
};

// A plain struct, not a Component: the container also calls Inject on objects it builds itself,
// after their default constructor.
struct Dependent {
    void Inject(Container& c) { other = &c.Resolve<Service>(); }
    Service* other = nullptr;
};

}  // namespace

TEST(Container, SingleInstancesInjectedAfterConstruction) {
    Container c;
    c.BindSingle<Service>();
    c.BindSingle<Dependent>();
    Dependent& d = c.Resolve<Dependent>();
    // Both lookups must give the same address: one Service is shared by everyone who resolves it.
    EXPECT_EQ(d.other, &c.Resolve<Service>());
    EXPECT_EQ(&c.Resolve<Dependent>(), &d);
    // An unbound type gives null from TryResolve but an exception from Resolve.
    EXPECT_EQ(c.TryResolve<int>(), nullptr);
    EXPECT_THROW(c.Resolve<int>(), std::logic_error);
}

TEST(Container, TemplatesAreInjectedBeforeTheyWake) {
    World world;
    Container c;
    c.BindSingle<Service>();
    c.BindInstance(world);
    Template t("Thing", [](GameObject& root) {
        root.AddComponent<NeedsService>();
        // The build function may add children in the root's world, and their components must be
        // injected before waking too.
        root.GetWorld().CreateGameObject("part", &root.GetTransform())->AddComponent<NeedsService>();
    });
    GameObject* parent = world.CreateGameObject("holder");
    // The holder is active, and a component added to an active object normally wakes at once.
    // Instantiate has to hold Awake back until the whole new tree is injected.
    GameObject* made = c.Instantiate(t, &parent->GetTransform());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Name(), "Thing");
    EXPECT_EQ(parent->Child(0), made);
    EXPECT_TRUE(made->GetComponent<NeedsService>()->sawServiceInAwake);
    EXPECT_TRUE(made->Child(0)->GetComponent<NeedsService>()->sawServiceInAwake);
    // Two instances are independent.
    GameObject* second = c.Instantiate(t, &parent->GetTransform());
    EXPECT_NE(second, made);
    // An empty template yields null instead of an empty object.
    EXPECT_EQ(c.Instantiate(Template{}, &parent->GetTransform()), nullptr);
}
