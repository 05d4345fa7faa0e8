/*
 * Keeps two process-wide tables, one for materials and one for templates, which the static methods
 * reach through accessor functions. Lookups see just what has been registered so far, so content
 * has to be added before the code that asks for it runs.
 */
#include "core/Resources.h"

#include "engine/render/Material.h"

namespace velmora {

std::map<std::string, std::shared_ptr<engine::Material>, std::less<>>& Resources::Materials() {
    // Built on the first call, so even a registration made during static initialisation finds a
    // ready table.
    static std::map<std::string, std::shared_ptr<engine::Material>, std::less<>> materials;
    return materials;
}

std::map<std::string, engine::Template, std::less<>>& Resources::Templates() {
    static std::map<std::string, engine::Template, std::less<>> templates;
    return templates;
}

void Resources::AddMaterial(std::string path, std::shared_ptr<engine::Material> material) {
    Materials()[std::move(path)] = std::move(material);
}

void Resources::AddTemplate(std::string path, engine::Template source) {
    Templates()[std::move(path)] = std::move(source);
}

std::shared_ptr<engine::Material> Resources::LoadMaterial(std::string_view path) {
    auto& materials = Materials();
    // The transparent std::less<> lets find compare the view directly, without building a
    // std::string.
    auto it = materials.find(path);
    return it == materials.end() ? nullptr : it->second;
}

engine::Template Resources::LoadTemplate(std::string_view path) {
    auto& templates = Templates();
    auto it = templates.find(path);
    return it == templates.end() ? engine::Template{} : it->second;
}

void Resources::Clear() {
    Materials().clear();
    Templates().clear();
}

}  // namespace velmora
