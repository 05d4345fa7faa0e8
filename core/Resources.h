#pragma once
// Assets the game loads by path ("Materials/CreatureDissolveMat"), the way an
// editor's resource folder works. Content registers them at start-up; game code
// looks them up and copes with a missing one (an empty result).
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/Template.h"

namespace engine {
class Material;
}

namespace velmora {

class Resources {
public:
    // Registers (or replaces) the asset at `path`.
    static void AddMaterial(std::string path, std::shared_ptr<engine::Material> material);
    static void AddTemplate(std::string path, engine::Template source);

    // The shared asset at `path`, or nullptr / an empty template when there is none.
    static std::shared_ptr<engine::Material> LoadMaterial(std::string_view path);
    static engine::Template LoadTemplate(std::string_view path);

    // Forgets every asset (tests, and a content rebuild).
    static void Clear();

private:
    static std::map<std::string, std::shared_ptr<engine::Material>, std::less<>>& Materials();
    static std::map<std::string, engine::Template, std::less<>>& Templates();
};

}  // namespace velmora
