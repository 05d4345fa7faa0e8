/*
 * Runs the frame and the life of objects, components and routines. Tick advances the clock, routes
 * input, catches up fixed steps, then runs updates, routines, tweens and late updates before it
 * handles queued destruction and scene changes. Components enter those loops through
 * ActivateComponent and leave through DeactivateComponent. Removal is largely deferred: hook lists
 * null their slots, Destroy fills queues and stopped routines are only flagged, so running code
 * can change a list that is being walked. Construction scopes nest, and objects made inside them
 * wake when the outermost one ends.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/input/InputState.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Container.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UISystem.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"

namespace engine {

// The state is shared because a RoutineHandle refers to it weakly and may outlive the routine.
struct World::RunningRoutine {
    Handle<Component> owner;
    std::shared_ptr<RoutineState> state;
    Routine routine;  // owns the top-level coroutine frame
};

// Members are initialised in declaration order, so random has to be declared before tweens, which
// is built from it.
World::World(WorldSettings settings)
    : input(std::make_unique<InputState>()),
      random(std::make_unique<Random>(settings.seed)),
      tweens(std::make_unique<TweenManager>(*random)),
      ui(std::make_unique<UISystem>(*this)),
      physics(std::make_unique<PhysicsWorld>(*this)),
      audio(std::make_unique<AudioSystem>()),
      platform(std::make_unique<Platform>()),
      scenes(*this),
      screenWidth(settings.screenWidth),
      screenHeight(settings.screenHeight) {}

World::~World() {
    // Tear down scenes while every subsystem still exists; tweens and routines
    // die first so no callback runs into a half-destroyed world.
    routines.clear();
    tweens->KillEverything();
    ++constructionDepth;  // no wake-ups during teardown
    // Newest scene first, as in a Single load, because an additive scene may use services of the
    // one under it.
    while (!scenes.scenes.empty()) {
        scenes.DestroyScene(*scenes.scenes.back());
        scenes.scenes.pop_back();
    }
    scenes.active = nullptr;
}

void World::SetPlatform(std::unique_ptr<Platform> replacement) {
    platform = std::move(replacement);
}
void World::SetAudio(std::unique_ptr<AudioSystem> replacement) {
    audio = std::move(replacement);
}

void World::SetScreenSize(int width, int height) {
    // At least one pixel each way, so a 0 by 0 window cannot put a zero into size calculations.
    screenWidth = std::max(1, width);
    screenHeight = std::max(1, height);
}

// ---- hook lists ---------------------------------------------------------

void World::HookList::Remove(Component* c) {
    auto it = std::find(items.begin(), items.end(), c);
    // The slot is nulled, not erased: Tick and RunFixedSteps walk these lists by index, and a
    // shift would make them skip a component. A component that is not listed is ignored.
    if (it != items.end()) {
        *it = nullptr;
        dirty = true;
    }
}

// Call this only after a walk has ended, since it moves the items.
void World::HookList::Compact() {
    if (!dirty) return;
    items.erase(std::remove(items.begin(), items.end(), nullptr), items.end());
    dirty = false;
}

// Only components with the matching bit join a list. UnregisterHooks reads the same bits, so they
// must not change while the component is live.
void World::RegisterHooks(Component& c) {
    if (c.hooks & Component::HOOK_UPDATE) updates.Add(&c);
    if (c.hooks & Component::HOOK_FIXED) fixedUpdates.Add(&c);
    if (c.hooks & Component::HOOK_LATE) lateUpdates.Add(&c);
}

void World::UnregisterHooks(Component& c) {
    if (c.hooks & Component::HOOK_UPDATE) updates.Remove(&c);
    if (c.hooks & Component::HOOK_FIXED) fixedUpdates.Remove(&c);
    if (c.hooks & Component::HOOK_LATE) lateUpdates.Remove(&c);
}

// ---- lifecycle ----------------------------------------------------------

void World::ActivateComponent(Component& c) {
    if (c.destroyRequested) return;
    // Awake may destroy its own component; the handle tells whether it still exists.
    Handle<Component> alive(&c);
    if (!c.awoken) {
        // Set before the call, so a nested activation from inside Awake does not run it again.
        c.awoken = true;
        c.Awake();
        if (!alive) return;
    }
    // Checked after Awake, which may have disabled the component, switched off its object or
    // already made it live. A disabled component on an active object still gets its Awake.
    if (c.live || !c.enabled || !c.gameObject->ActiveInHierarchy()) return;
    c.live = true;
    RegisterHooks(c);
    if (!c.started) pendingStarts.push_back(alive);
    c.OnEnable();
}

void World::DeactivateComponent(Component& c) {
    if (!c.live) return;
    // Cleared first, so a nested call from OnDisable returns at once.
    c.live = false;
    UnregisterHooks(c);
    StopRoutines(c);
    c.OnDisable();
}

void World::WakeHierarchy(GameObject& object) {
    if (!object.ActiveInHierarchy()) return;
    Handle<GameObject> alive(&object);
    // An index and a fresh size on each pass, because Awake may add components and so move the
    // vector.
    for (size_t i = 0; i < object.components.size(); ++i) {
        ActivateComponent(*object.components[i]);
        if (!alive || !object.ActiveInHierarchy()) return;
    }
    // Children come after all components of their parent, so a parent's Awake has run before
    // theirs.
    for (int i = 0; i < object.transform.ChildCount(); ++i)
        WakeHierarchy(object.transform.GetChild(i)->GetGameObject());
}

void World::BeginConstruction() {
    ++constructionDepth;
}

void World::EndConstruction() {
    // An inner scope, say depth 2 going to 1, wakes nothing; its objects stay in the list for the
    // outermost scope.
    if (--constructionDepth > 0) return;
    // Taken out first, because Awake may open a construction of its own, whose end would otherwise
    // go through the same list.
    auto built = std::move(constructed);
    constructed.clear();
    for (auto& h : built)
        if (GameObject* g = h.Get()) {
            // Roots only: a constructed child woke with its ancestor.
            bool ancestorBuilt = false;
            // If A and its child B were both built, B is skipped and wakes through A. An object
            // built under an already existing parent finds no built ancestor and is woken itself.
            for (Transform* p = g->transform.Parent(); p && !ancestorBuilt; p = p->Parent())
                for (auto& other : built)
                    if (other.Get() == &p->GetGameObject()) {
                        ancestorBuilt = true;
                        break;
                    }
            if (!ancestorBuilt) WakeHierarchy(*g);
        }
}

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
    GameObject* raw;
    if (parent) {
        GameObject& p = parent->GetGameObject();
        auto object = std::make_unique<GameObject>(*this, p.scene, std::move(name));
        raw = object.get();
        raw->transform.parent = parent;
        // The child sits in two lists: this one gives the sibling order, while ownedChildren holds
        // the object's lifetime.
        parent->children.push_back(&raw->transform);
        p.ownedChildren.push_back(std::move(object));
        raw->activeInHierarchy = p.activeInHierarchy;
    } else {
        // Without a parent the object becomes a root of the active scene, which is created if
        // there is none.
        Scene& scene = scenes.EnsureActiveScene();
        auto object = std::make_unique<GameObject>(*this, &scene, std::move(name));
        raw = object.get();
        scene.roots.push_back(std::move(object));
        raw->activeInHierarchy = true;
    }
    if (Constructing()) constructed.emplace_back(raw);
    return raw;
}

void World::Destroy(GameObject* object) {
    if (!object || object->destroyRequested) return;
    // Queued as a handle, with the destroy flag still unset. An object queued twice is freed once,
    // since the second handle then comes up empty.
    pendingDestroys.emplace_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->destroyRequested) return;
    pendingComponentDestroys.emplace_back(component);
}

void World::NotifyDestroy(GameObject& object) {
    // Set first, so Destroy calls on this object from the hooks below are ignored.
    object.destroyRequested = true;
    for (int i = 0; i < object.transform.ChildCount(); ++i)
        NotifyDestroy(object.transform.GetChild(i)->GetGameObject());
    // All components are deactivated before the first OnDestroy runs, so that hook finds its
    // siblings switched off but still allocated. One that never woke gets no OnDestroy.
    for (auto& c : object.components) {
        DeactivateComponent(*c);
        c->destroyRequested = true;
    }
    for (auto& c : object.components)
        if (c->awoken) c->OnDestroy();
}

void World::DestroyNow(GameObject& object) {
    Handle<GameObject> alive(&object);
    NotifyDestroy(object);
    // A hook may already have freed the object through DestroyImmediate.
    if (!alive) return;
    if (Transform* parent = object.transform.Parent()) {
        auto& owned = parent->GetGameObject().ownedChildren;
        auto it = std::find_if(owned.begin(), owned.end(), [&](auto& p) { return p.get() == &object; });
        // Detaching reads the object's own transform, so it must come before the erase that frees
        // it.
        object.transform.DetachFromParent();
        if (it != owned.end()) owned.erase(it);  // frees the object and its children
    } else if (object.scene) {
        auto& roots = object.scene->roots;
        auto it = std::find_if(roots.begin(), roots.end(), [&](auto& p) { return p.get() == &object; });
        if (it != roots.end()) roots.erase(it);
    }
}

// The object is gone when this returns, so the caller must not touch it or its components
// afterwards.
void World::DestroyImmediate(GameObject* object) {
    if (object) DestroyNow(*object);
}

void World::ProcessDestroys() {
    // Destroy hooks may ask for more destruction; loop until none is left.
    while (!pendingDestroys.empty() || !pendingComponentDestroys.empty()) {
        // Each queue is moved out before it is walked, because hooks may append to it; the outer
        // loop picks up what they add.
        auto components = std::move(pendingComponentDestroys);
        pendingComponentDestroys.clear();
        for (auto& h : components) {
            Component* c = h.Get();
            if (!c) continue;
            DeactivateComponent(*c);
            c->destroyRequested = true;
            if (c->awoken) c->OnDestroy();
            // OnDestroy may have freed the whole object and this component with it, so the handle
            // is tested again before c is used.
            if (!h) continue;
            auto& list = c->gameObject->components;
            auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
            if (it != list.end()) list.erase(it);
        }
        auto objects = std::move(pendingDestroys);
        pendingDestroys.clear();
        for (auto& h : objects)
            if (GameObject* g = h.Get()) DestroyNow(*g);
    }
}

GameObject* World::Find(std::string_view name) const {
    for (auto& scene : scenes.scenes) {
        std::vector<GameObject*> stack;
        // Pushed in reverse so that they pop in order. Roots A (with child A1) and B are visited
        // as A, A1, B.
        for (auto it = scene->roots.rbegin(); it != scene->roots.rend(); ++it)
            stack.push_back(it->get());
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            // An inactive object hides its whole subtree from the search.
            if (!g->ActiveInHierarchy()) continue;
            if (g->Name() == name) return g;
            for (int i = g->transform.ChildCount() - 1; i >= 0; --i)
                stack.push_back(&g->transform.GetChild(i)->GetGameObject());
        }
    }
    return nullptr;
}

// ---- routines -----------------------------------------------------------

RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
    if (!routine.Valid()) return {};
    auto running = std::make_unique<RunningRoutine>();
    running->owner = Handle<Component>(&owner);
    running->state = std::make_shared<RoutineState>();
    // Pointers into the world's clock, so the state reads the current time whenever it looks.
    running->state->gameTime = &time.gameTime;
    running->state->realTime = &time.unscaledTime;
    running->state->frame = &time.frameCount;
    running->routine = std::move(routine);
    Routine::Handle top = running->routine.Release();
    // The promise needs its state before the first resume, so the frame is released, linked to it
    // and wrapped again.
    top.promise().state = running->state.get();
    running->routine = Routine(top);
    RoutineHandle handle(running->state);
    // running is moved away below, so this copy keeps the state at hand for the error path.
    std::shared_ptr<RoutineState> keep = running->state;
    // Listed before it first runs, so the body can be stopped through its owner from the very
    // start.
    routines.push_back(std::move(running));
    // Run until the first wait, as a caller expects.
    top.resume();
    if (top.promise().error) {
        try {
            std::rethrow_exception(top.promise().error);
        } catch (const std::exception& e) {
            Log::Error(std::string("Routine failed: ") + e.what());
        }
        keep->finished = true;
    }
    return handle;
}

void World::StopRoutine(RoutineHandle handle) {
    auto state = handle.state.lock();
    // The state is gone once the routine has been reaped, which makes stopping an old handle a
    // no-op.
    if (!state) return;
    state->finished = true;  // reaped (frame destroyed) by RunRoutines
    state->wait = {};
}

void World::StopRoutines(const Component& owner) {
    for (auto& r : routines)
        if (r->owner.Get() == &owner) {
            // Only flagged, because the caller may be running inside this very routine or inside
            // the loop of RunRoutines.
            r->state->finished = true;
            r->state->wait = {};
        }
}

int World::RunningRoutineCount() const {
    int n = 0;
    for (auto& r : routines)
        if (!r->state->finished) ++n;
    return n;
}

void World::RunRoutines() {
    size_t count = routines.size();  // routines started now wait for the next frame
    for (size_t i = 0; i < count; ++i) {
        // Entries live on the heap, so this pointer holds even if the vector grows while a routine
        // starts another.
        RunningRoutine* r = routines[i].get();
        RoutineState& s = *r->state;
        if (s.finished) continue;
        if (!r->owner) {
            s.finished = true;
            continue;
        }
        bool ready = false;
        switch (s.wait.kind) {
            case RoutineWait::Kind::None:
                ready = true;
                break;
            case RoutineWait::Kind::NextFrame:
                // With afterFrame at 10, the routine goes on in frame 11.
                ready = time.frameCount > s.wait.afterFrame;
                break;
            case RoutineWait::Kind::GameSeconds:
                // The clock is a sum of many small steps. The slack keeps a rounding error, such
                // as 1.9999999999 against 2.0, from costing an extra frame.
                ready = time.gameTime >= s.wait.until - 1e-9;
                break;
            case RoutineWait::Kind::RealSeconds:
                ready = time.unscaledTime >= s.wait.until - 1e-9;
                break;
            case RoutineWait::Kind::Condition:
                ready = !s.wait.condition || s.wait.condition();
                break;
        }
        // The condition is user code and may itself have stopped this routine, so the flag is read
        // again.
        if (!ready || s.finished) continue;
        // Cleared before resuming, because the body sets its next wait while it runs.
        s.wait = {};
        std::coroutine_handle<> point = s.resumePoint;
        point.resume();
    }
    // Reap finished routines; report failures.
    for (auto& r : routines) {
        if (!r->state->finished) continue;
        if (r->routine.Valid()) {
            Routine::Handle h = r->routine.Release();
            // A routine stopped at a wait is not done, so only one that ran to its end can report
            // an error.
            if (h.done() && h.promise().error) {
                try {
                    std::rethrow_exception(h.promise().error);
                } catch (const std::exception& e) {
                    Log::Error(std::string("Routine failed: ") + e.what());
                } catch (...) {
                    Log::Error("Routine failed");
                }
            }
            // Release gave up ownership, so the frame has to be destroyed by hand.
            h.destroy();
        }
    }
    routines.erase(
        std::remove_if(routines.begin(), routines.end(), [](auto& r) { return r->state->finished; }),
        routines.end());
}

// ---- the frame ----------------------------------------------------------

// Charges the time since the previous mark to a phase; does nothing (reads no
// clock) while profiling is off.
struct World::PhaseClock {
    using Clock = std::chrono::steady_clock;
    FrameTimings* timings;
    Clock::time_point last;
    explicit PhaseClock(FrameTimings* t) : timings(t) {
        if (timings) last = Clock::now();
    }
    void Mark(FramePhase phase) {
        if (!timings) return;
        Clock::time_point now = Clock::now();
        // Added, not assigned, because the fixed-step phases are marked once per step and can
        // repeat within a frame.
        timings->Seconds[static_cast<size_t>(phase)] += std::chrono::duration<double>(now - last).count();
        last = now;
    }
};

void World::RunStarts() {
    // Start may activate further components; looping gives them their Start in the same pass.
    while (!pendingStarts.empty()) {
        auto batch = std::move(pendingStarts);
        pendingStarts.clear();
        for (auto& h : batch) {
            Component* c = h.Get();
            // A component switched off before its first Start is dropped here. Since started is
            // still false, its next activation queues it again.
            if (!c || c->started || !c->live) continue;
            c->started = true;
            c->Start();
        }
    }
}

void World::RunFixedSteps(PhaseClock& clock) {
    // Catch up with scaled time in fixed steps; the step itself follows the
    // time scale (the game keeps it at 0.02 s times the scale).
    double target = time.gameTime;
    int guard = 0;
    // With a step of 0.02 and 0.05 s to catch up, two steps run and 0.01 s is left for a later
    // frame. The slack absorbs rounding in the summed clock.
    while (time.fixedTime + time.fixedDeltaTime <= target + 1e-9 && guard++ < 1000) {
        time.fixedTime += time.fixedDeltaTime;
        time.inFixedStep = true;
        // Run in each step, so components activated by the previous step get their Start before
        // their first FixedUpdate.
        RunStarts();
        // Components added during the walk wait for the next step; removed ones leave a null slot.
        size_t n = fixedUpdates.items.size();
        for (size_t i = 0; i < n; ++i)
            if (Component* c = fixedUpdates.items[i]) c->FixedUpdate();
        fixedUpdates.Compact();
        clock.Mark(FramePhase::FixedUpdate);
        physics->Step(time.fixedDeltaTime);
        time.inFixedStep = false;
        clock.Mark(FramePhase::PhysicsStep);
    }
    if (guard >= 1000) time.fixedTime = target;  // never spiral
}

void World::Tick(float unscaledDelta) {
    PhaseClock clock(frameTimings);
    // A negative delta counts as zero, so the clocks do not run backwards.
    if (unscaledDelta < 0.f) unscaledDelta = 0.f;
    ++time.frameCount;
    time.unscaledDeltaTime = unscaledDelta;
    time.unscaledTime += unscaledDelta;
    // Capped before scaling: at the default cap of 1/3 s, a 2 s hitch at time scale 0.5 advances
    // game time by about 0.167 s, while unscaled time takes the full 2 s.
    time.deltaTime = std::min(unscaledDelta, time.maximumDeltaTime) * time.timeScale;
    time.gameTime += time.deltaTime;

    for (auto& hook : BeforeFrame)
        hook(*this);
    // Routed before the fixed steps, so the hooks of this frame already see its input.
    ui->Route(input->BeginFrame());
    clock.Mark(FramePhase::Input);

    RunFixedSteps(clock);

    // Needed again here, because a frame may contain no fixed step at all.
    RunStarts();
    size_t n = updates.items.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = updates.items[i]) c->Update();
    updates.Compact();
    clock.Mark(FramePhase::Update);

    RunRoutines();
    clock.Mark(FramePhase::Routines);
    tweens->Update(time.deltaTime, time.unscaledDeltaTime);
    clock.Mark(FramePhase::Tweens);

    // Counted afresh, since Update may have activated components with this hook.
    n = lateUpdates.items.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = lateUpdates.items[i]) c->LateUpdate();
    lateUpdates.Compact();
    clock.Mark(FramePhase::LateUpdate);

    // Requests made during the frame are settled before scenes change. The second call handles
    // those made by builders, Awake and callbacks during the loads, which would otherwise last
    // into the next frame.
    ProcessDestroys();
    scenes.ProcessPending();
    ProcessDestroys();
    clock.Mark(FramePhase::Cleanup);

    // The mixer renders this frame's real time; a second call in a frame is a no-op.
    audio->Update(time);
}

}  // namespace engine
