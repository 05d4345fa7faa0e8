/*
 * Keeps a table of scene builders and turns load and unload requests into live scenes. LoadScene,
 * LoadSceneAsync and UnloadScene only queue work, which ProcessPending carries out with unloads
 * first; LoadSceneImmediate skips the queue. Both routes meet in DoLoad, which clears the old
 * scenes for a Single load and then runs the builder with the new scene active. A queued load
 * points into the entry table, which may move when it grows, so registration has to be finished
 * before loads are queued.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Container.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/util/Log.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex) : name(std::move(name)), buildIndex(buildIndex) {}
Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots.size());
    for (auto& r : roots)
        out.push_back(r.get());
    return out;
}

void Scene::SetContainer(std::unique_ptr<Container> owned) {
    container = std::move(owned);
}

void SceneManager::Register(std::string name, int buildIndex, Builder builder) {
    entries.push_back({std::move(name), buildIndex, std::move(builder)});
}

bool SceneManager::IsRegistered(const std::string& name) const {
    return FindEntry(name) != nullptr;
}

// The first match wins, so a later entry with the same name is shadowed. The pointer holds only
// until the next Register.
const SceneManager::Entry* SceneManager::FindEntry(const std::string& name) const {
    for (auto& e : entries)
        if (e.name == name) return &e;
    return nullptr;
}

const SceneManager::Entry* SceneManager::FindEntry(int buildIndex) const {
    for (auto& e : entries)
        if (e.buildIndex == buildIndex) return &e;
    return nullptr;
}

bool SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    const Entry* e = FindEntry(name);
    if (!e) {
        Log::Error("Scene '" + name + "' is not registered");
        return false;
    }
    // No operation means no frame check, so the next ProcessPending takes it.
    pending.push_back({e, mode, nullptr, 0});
    return true;
}

bool SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    const Entry* e = FindEntry(buildIndex);
    if (!e) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not registered");
        return false;
    }
    pending.push_back({e, mode, nullptr, 0});
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    const Entry* e = FindEntry(name);
    if (!e) {
        Log::Error("Scene '" + name + "' is not registered");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    // Queued in frame 10, this is held back until 11: ProcessPending at the end of frame 10 queues
    // it again and the one in frame 11 loads it.
    pending.push_back({e, mode, op, world.GetTime().FrameCount() + 1});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    const Entry* e = FindEntry(buildIndex);
    if (!e) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not registered");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    pending.push_back({e, mode, op, world.GetTime().FrameCount() + 1});
    return op;
}

Scene* SceneManager::LoadSceneImmediate(const std::string& name, LoadSceneMode mode) {
    const Entry* e = FindEntry(name);
    if (!e) {
        Log::Error("Scene '" + name + "' is not registered");
        return nullptr;
    }
    Scene* s = DoLoad(*e, mode);
    // Flushes Destroy requests made by hooks, the builder or callbacks during the load, since no
    // end of frame follows here.
    world.ProcessDestroys();
    return s;
}

void SceneManager::UnloadScene(Scene* scene) {
    if (scene) pendingUnloads.push_back(scene);
}

Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (auto& s : scenes)
        if (s->name == name) return s.get();
    return nullptr;
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) const {
    for (auto& s : scenes)
        if (s->buildIndex == buildIndex) return s.get();
    return nullptr;
}

Scene& SceneManager::EnsureActiveScene() {
    // This tests for an active scene, not for loaded ones: after the active scene is unloaded, the
    // next root object gets a new "Untitled" scene even if additive scenes remain.
    if (!active) {
        scenes.push_back(std::make_unique<Scene>("Untitled", -1));
        active = scenes.back().get();
        active->loaded = true;
    }
    return *active;
}

void SceneManager::DestroyScene(Scene& scene) {
    // Children go with their roots; destroy hooks run before anything is freed.
    auto roots = scene.GetRootGameObjects();
    // Handles, because a destroy hook may free another root before its turn comes.
    std::vector<Handle<GameObject>> handles(roots.begin(), roots.end());
    for (auto& h : handles)
        if (GameObject* g = h.Get()) world.NotifyDestroy(*g);
    // Objects are freed before the container whose services they may use, and the world lets go of
    // that container before it is released.
    scene.roots.clear();
    if (world.GetSceneContainer() == scene.container.get()) world.SetSceneContainer(nullptr);
    scene.container.reset();
    scene.loaded = false;
}

Scene* SceneManager::DoLoad(const Entry& entry, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single) {
        // Newest first: an additive scene's objects may use services that the
        // scene under it owns (the gameplay scene's container).
        for (auto it = scenes.rbegin(); it != scenes.rend(); ++it)
            DestroyScene(**it);
        // Scenes are freed only after the destroy hooks of all of them have run, again from the
        // newest down.
        while (!scenes.empty())
            scenes.pop_back();
        active = nullptr;
    }
    scenes.push_back(std::make_unique<Scene>(entry.name, entry.buildIndex));
    Scene* scene = scenes.back().get();
    Scene* previousActive = active;
    active = scene;  // objects the builder makes land in the new scene

    world.BeginConstruction();
    entry.builder(world, *scene);
    // Injection comes before EndConstruction, which may wake the components, so Awake can rely on
    // injected services. If the builder sets no container, the one already set in the world is
    // used.
    if (Container* c = world.GetSceneContainer())
        for (auto* root : scene->GetRootGameObjects())
            c->InjectHierarchy(*root);
    scene->loaded = true;
    world.EndConstruction();

    // Restored only after the wake-up, so roots made in Awake also land in the new scene. With no
    // earlier active scene, the additive one stays active.
    if (mode == LoadSceneMode::Additive && previousActive) active = previousActive;
    for (auto& callback : SceneLoaded)
        callback(*scene, mode);
    return scene;
}

void SceneManager::ProcessPending() {
    for (Scene* s : pendingUnloads) {
        for (auto it = scenes.begin(); it != scenes.end(); ++it)
            if (it->get() == s) {
                DestroyScene(*s);
                if (active == s) active = nullptr;
                // The erase invalidates the iterator, so the search has to stop here.
                scenes.erase(it);
                break;
            }
    }
    pendingUnloads.clear();
    if (!pending.empty()) {
        // Builders and callbacks may request more loads; those go into the emptied queue and wait
        // for the next call instead of changing the list being walked.
        auto now = std::move(pending);
        pending.clear();
        for (auto& p : now) {
            if (p.operation && world.GetTime().FrameCount() < p.notBeforeFrame) {
                pending.push_back(p);
                continue;
            }
            Scene* s = DoLoad(*p.entry, p.mode);
            if (p.operation) {
                // Set before the callbacks so that they see a finished operation. SceneLoaded has
                // already been called inside DoLoad.
                p.operation->isDone = true;
                p.operation->scene = s;
                for (auto& cb : p.operation->completed)
                    cb(*p.operation);
            }
        }
    }
}

}  // namespace engine
