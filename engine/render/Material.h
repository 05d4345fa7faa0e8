#pragma once
// How a surface is drawn: a shader name plus named properties (floats, colours,
// vectors, textures by name) and keywords. Materials are shared objects
// (std::shared_ptr<Material>): writing to a shared one changes every renderer
// that uses it; MeshRenderer::GetMaterial gives a renderer its own copy.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

enum class MaterialPropertyTypeEnum { Float, Color, Vector, Texture };

class Material {
public:
    static constexpr int RENDER_QUEUE_GEOMETRY = 2000;
    static constexpr int RENDER_QUEUE_GEOMETRY_LAST = 2500;
    static constexpr int RENDER_QUEUE_TRANSPARENT = 3000;

    struct Property {
        std::string Name;
        MaterialPropertyTypeEnum Type = MaterialPropertyTypeEnum::Float;
        glm::vec4 Value{0.f};  // a float sits in x
        std::string Texture;
    };

    Material() = default;
    explicit Material(std::string shader, std::string name = {});

    std::string Name;
    std::string Shader = "Standard";
    // Draw order bucket, lowest first; above RENDER_QUEUE_GEOMETRY_LAST the surface is
    // blended and drawn back to front after every opaque one.
    int RenderQueue = RENDER_QUEUE_GEOMETRY;
    bool IsTransparent() const { return RenderQueue > RENDER_QUEUE_GEOMETRY_LAST; }

    // Setting a property creates it (or replaces one of the same name, whatever its type).
    void SetFloat(std::string_view name, float value);
    void SetColor(std::string_view name, glm::vec4 color);
    void SetVector(std::string_view name, glm::vec4 value);
    void SetTexture(std::string_view name, std::string_view texture);
    // Getters give 0 (or an empty texture name) for a property that was never set.
    float GetFloat(std::string_view name) const;
    glm::vec4 GetColor(std::string_view name) const;
    glm::vec4 GetVector(std::string_view name) const;
    const std::string& GetTexture(std::string_view name) const;
    bool HasProperty(std::string_view name) const;
    const std::vector<Property>& Properties() const { return properties; }

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::vector<std::string>& Keywords() const { return keywords; }

    // A new material with the same shader, properties and keywords.
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }
    // Changes with every property or keyword write, so the backend can skip unchanged uploads.
    uint64_t Version() const { return version; }

private:
    Property* Find(std::string_view name);
    const Property* Find(std::string_view name) const;
    Property& Slot(std::string_view name, MaterialPropertyTypeEnum type);

    std::vector<Property> properties;
    std::vector<std::string> keywords;
    uint64_t version = 0;
};

}  // namespace engine
