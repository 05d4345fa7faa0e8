#pragma once
// A template is a factory that builds a fresh object hierarchy with its
// settings. An empty template builds nothing (callers check it).
#include <functional>
#include <memory>
#include <string>

namespace engine {

class GameObject;
class Transform;
class World;

class Template {
public:
    using Builder = std::function<void(GameObject& root)>;

    Template() = default;
    Template(std::string name, Builder build)
        : def(std::make_shared<Def>(Def{std::move(name), std::move(build)})) {}

    explicit operator bool() const { return def && def->build; }
    const std::string& Name() const;

    // Builds the hierarchy under `parent` (or as a root of the active scene).
    // Components do not wake until the outermost construction ends, so callers
    // can inject them first; prefer Container::Instantiate, which does that.
    GameObject* Build(World& world, Transform* parent) const;

    bool operator==(const Template& other) const { return def == other.def; }

private:
    struct Def {
        std::string name;
        Builder build;
    };
    std::shared_ptr<const Def> def;
};

}  // namespace engine
