/*
 * Stores a material's named properties and keywords in small lists searched by name. The setters
 * go through Slot, which finds or creates the entry and raises the version; the getters go through
 * Find and fall back to a default. Name, Shader and RenderQueue are plain fields, so writing them
 * leaves the version alone.
 */
#include "engine/render/Material.h"

#include <algorithm>

namespace engine {

Material::Material(std::string shader, std::string name) : Name(std::move(name)), Shader(std::move(shader)) {}

// Linear search: a material has a handful of properties, and names built per
// frame ("_RemainingTime3") then cost no allocation once the property exists.
Material::Property* Material::Find(std::string_view name) {
    for (Property& p : properties)
        if (p.Name == name) return &p;
    return nullptr;
}

const Material::Property* Material::Find(std::string_view name) const {
    for (const Property& p : properties)
        if (p.Name == name) return &p;
    return nullptr;
}

// The version rises even when the value written is the same. The returned reference points into
// the vector, so use it before another Slot call can add a property and move the storage.
Material::Property& Material::Slot(std::string_view name, MaterialPropertyTypeEnum type) {
    ++version;
    Property* p = Find(name);
    if (!p) {
        properties.push_back({std::string(name), type, glm::vec4(0.f), {}});
        p = &properties.back();
    }
    // Only the type changes here: a texture property rewritten as a float still holds its old
    // texture name.
    p->Type = type;
    return *p;
}

void Material::SetFloat(std::string_view name, float value) {
    Slot(name, MaterialPropertyTypeEnum::Float).Value = glm::vec4(value, 0.f, 0.f, 0.f);
}

void Material::SetColor(std::string_view name, glm::vec4 color) {
    Slot(name, MaterialPropertyTypeEnum::Color).Value = color;
}

void Material::SetVector(std::string_view name, glm::vec4 value) {
    Slot(name, MaterialPropertyTypeEnum::Vector).Value = value;
}

void Material::SetTexture(std::string_view name, std::string_view texture) {
    Slot(name, MaterialPropertyTypeEnum::Texture).Texture = texture;
}

float Material::GetFloat(std::string_view name) const {
    const Property* p = Find(name);
    // The stored type is not checked, so asking for a colour as a float gives its x component.
    return p ? p->Value.x : 0.f;
}

glm::vec4 Material::GetColor(std::string_view name) const {
    const Property* p = Find(name);
    return p ? p->Value : glm::vec4(0.f);
}

glm::vec4 Material::GetVector(std::string_view name) const {
    return GetColor(name);
}

const std::string& Material::GetTexture(std::string_view name) const {
    // Static so that the returned reference outlives the call when the property is absent.
    static const std::string none;
    const Property* p = Find(name);
    return p ? p->Texture : none;
}

bool Material::HasProperty(std::string_view name) const {
    return Find(name) != nullptr;
}

void Material::EnableKeyword(std::string_view keyword) {
    // Enabling a keyword twice neither duplicates it nor raises the version, so DisableKeyword has
    // just one entry to erase.
    if (IsKeywordEnabled(keyword)) return;
    keywords.emplace_back(keyword);
    ++version;
}

void Material::DisableKeyword(std::string_view keyword) {
    auto it = std::find(keywords.begin(), keywords.end(), keyword);
    if (it == keywords.end()) return;
    keywords.erase(it);
    ++version;
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(keywords.begin(), keywords.end(), keyword) != keywords.end();
}

}  // namespace engine
