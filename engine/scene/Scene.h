#pragma once
// Scenes: registered builders, loaded as the only scene or additively.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class World;
class Container;

enum class LoadSceneMode { Single, Additive };

class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    const std::string& Name() const { return name; }
    int BuildIndex() const { return buildIndex; }
    bool IsLoaded() const { return loaded; }
    // The root objects in order.
    std::vector<GameObject*> GetRootGameObjects() const;
    int RootCount() const { return static_cast<int>(roots.size()); }

    // A scene may own the service container of its objects (the gameplay scene's
    // bindings); it dies with the scene.
    void SetContainer(std::unique_ptr<Container> owned);
    Container* GetContainer() const { return container.get(); }

private:
    friend class World;
    friend class GameObject;
    friend class SceneManager;
    std::string name;
    int buildIndex;
    bool loaded = false;
    std::vector<std::unique_ptr<GameObject>> roots;
    std::shared_ptr<Container> container;
};

// Handed back by asynchronous loads; done on a later frame.
struct AsyncOperation {
    bool isDone = false;
    Scene* scene = nullptr;
    std::vector<std::function<void(AsyncOperation&)>> completed;
};

class SceneManager {
public:
    using Builder = std::function<void(World& world, Scene& scene)>;

    explicit SceneManager(World& world) : world(world) {}

    void Register(std::string name, int buildIndex, Builder builder);
    bool IsRegistered(const std::string& name) const;

    // Loads at the end of the current frame (so a caller is never destroyed
    // under its own feet). Returns false for an unknown scene.
    bool LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads on a later frame; the operation reports when it is done. nullptr
    // (and a log line) for an unknown scene.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode);
    // Loads now. Meant for start-up and tests, outside of component code.
    Scene* LoadSceneImmediate(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Destroys a loaded scene's objects at the end of the frame.
    void UnloadScene(Scene* scene);

    Scene* GetActiveScene() const { return active; }
    void SetActiveScene(Scene* scene) { active = scene; }
    Scene* GetSceneByName(const std::string& name) const;
    Scene* GetSceneByBuildIndex(int buildIndex) const;
    const std::vector<std::unique_ptr<Scene>>& LoadedScenes() const { return scenes; }

    // Called after every scene load with the new scene.
    std::vector<std::function<void(Scene&, LoadSceneMode)>> SceneLoaded;

    // Runs pending loads; the world calls this at the end of each frame.
    void ProcessPending();
    // An empty scene to hold objects when nothing is loaded (tests, start-up).
    Scene& EnsureActiveScene();

private:
    friend class World;
    struct Entry {
        std::string name;
        int buildIndex;
        Builder builder;
    };
    struct Pending {
        const Entry* entry;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> operation;
        uint64_t notBeforeFrame;
    };
    const Entry* FindEntry(const std::string& name) const;
    const Entry* FindEntry(int buildIndex) const;
    Scene* DoLoad(const Entry& entry, LoadSceneMode mode);
    void DestroyScene(Scene& scene);

    World& world;
    std::vector<Entry> entries;
    std::vector<std::unique_ptr<Scene>> scenes;
    std::vector<Pending> pending;
    std::vector<Scene*> pendingUnloads;
    Scene* active = nullptr;
};

}  // namespace engine
