#pragma once
// One running game: its scenes, clock, input, tweens, random numbers, physics,
// interface and platform services, and the frame loop.
//
// A frame (Tick): input and pointer routing; as many fixed steps as scaled time
// allows (physics step, collision and trigger callbacks, FixedUpdate); Start for
// new components; Update; timed routines; tweens; LateUpdate; pending scene
// loads; deferred destruction. Drawing is the backend's business, after Tick.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/FrameTimings.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"

namespace engine {

class GameObject;
class Component;
class Transform;
class InputState;
class TweenManager;
class Random;
class UISystem;
class PhysicsWorld;
class AudioSystem;
class Platform;
class Container;

struct WorldSettings {
    uint64_t seed = 1;
    int screenWidth = 1280;
    int screenHeight = 720;
};

class World {
public:
    explicit World(WorldSettings settings = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Time& GetTime() { return time; }
    InputState& GetInput() { return *input; }
    TweenManager& GetTweens() { return *tweens; }
    Random& GetRandom() { return *random; }
    SceneManager& GetScenes() { return scenes; }
    UISystem& GetUI() { return *ui; }
    PhysicsWorld& GetPhysics() { return *physics; }
    AudioSystem& GetAudio() { return *audio; }
    Platform& GetPlatform() { return *platform; }
    // Replaces the platform services (the window backend's, or a test's).
    void SetPlatform(std::unique_ptr<Platform> replacement);
    void SetAudio(std::unique_ptr<AudioSystem> replacement);

    int ScreenWidth() const { return screenWidth; }
    int ScreenHeight() const { return screenHeight; }
    void SetScreenSize(int width, int height);

    // The frame cap the platform should keep (FrameLimiter); 0 or less = none.
    int TargetFrameRate() const { return targetFrameRate; }
    void SetTargetFrameRate(int fps) { targetFrameRate = fps; }
    int VSyncCount() const { return vSyncCount; }
    void SetVSyncCount(int count) { vSyncCount = count; }

    // Runs one frame that lasted `unscaledDelta` real seconds.
    void Tick(float unscaledDelta);
    // While set, every frame adds the time spent in each of its phases (nullptr: off).
    void SetFrameTimings(FrameTimings* timings) { frameTimings = timings; }

    // A new object in the active scene, or under `parent`.
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    // Marks for destruction at the end of the frame (with its children).
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Destroys now. For tests and teardown, never from inside the object's hooks.
    void DestroyImmediate(GameObject* object);

    // The first active object with this name, searching every loaded scene.
    GameObject* Find(std::string_view name) const;

    // Construction: while a scope is open, new components do not wake; when the
    // outermost scope closes, everything built wakes in hierarchy order. Scene
    // builders and template instantiation run inside one, so the container can
    // inject first.
    void BeginConstruction();
    void EndConstruction();
    bool Constructing() const { return constructionDepth > 0; }

    // The container that injects scenes as they load (the gameplay scene's).
    Container* GetSceneContainer() const { return sceneContainer; }
    void SetSceneContainer(Container* container) { sceneContainer = container; }

    // Timed routines (Component::StartCoroutine goes through these).
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutines(const Component& owner);
    int RunningRoutineCount() const;

    // Called at the very start of every frame, before input is routed (tests and
    // the bot inject pointer events here).
    std::vector<std::function<void(World&)>> BeforeFrame;

private:
    friend class GameObject;
    friend class Component;
    friend class SceneManager;
    void WakeHierarchy(GameObject& object);
    void ActivateComponent(Component& component);
    void DeactivateComponent(Component& component);
    void RegisterHooks(Component& component);
    void UnregisterHooks(Component& component);
    struct PhaseClock;
    void RunFixedSteps(PhaseClock& clock);
    void RunStarts();
    void RunRoutines();
    void ProcessDestroys();
    void DestroyNow(GameObject& object);
    void NotifyDestroy(GameObject& object);

    struct HookList {
        std::vector<Component*> items;
        bool dirty = false;  // holds nullptrs to compact
        void Add(Component* c) { items.push_back(c); }
        void Remove(Component* c);
        void Compact();
    };
    struct RunningRoutine;

    Time time;
    std::unique_ptr<InputState> input;
    std::unique_ptr<Random> random;
    std::unique_ptr<TweenManager> tweens;
    std::unique_ptr<UISystem> ui;
    std::unique_ptr<PhysicsWorld> physics;
    std::unique_ptr<AudioSystem> audio;
    std::unique_ptr<Platform> platform;
    SceneManager scenes;

    HookList updates, fixedUpdates, lateUpdates;
    std::vector<Handle<Component>> pendingStarts;
    std::vector<std::unique_ptr<RunningRoutine>> routines;
    std::vector<Handle<GameObject>> pendingDestroys;
    std::vector<Handle<Component>> pendingComponentDestroys;
    std::vector<Handle<GameObject>> constructed;
    int constructionDepth = 0;
    Container* sceneContainer = nullptr;
    FrameTimings* frameTimings = nullptr;

    int screenWidth;
    int screenHeight;
    int targetFrameRate = 60;
    int vSyncCount = 1;
};

}  // namespace engine
