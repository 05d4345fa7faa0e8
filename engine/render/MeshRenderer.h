#pragma once
// Draws a shared mesh with one material per submesh slot (we use one slot per
// mesh; the list is there for meshes that need more).
//
// Materials are shared: SharedMaterial is the one set on the renderer, possibly
// used by many. GetMaterial gives this renderer its own copy, made on first
// access and handed back on later calls (as long as it is still the one set), so
// per-object changes (a barrier's hit ripples) never leak into other objects.
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

class MeshRenderer : public Component {
public:
    std::shared_ptr<const engine::Mesh> Mesh;
    bool CastShadows = true;
    bool ReceiveShadows = true;

    // The material of `slot` as set (nullptr when none).
    std::shared_ptr<Material> SharedMaterial(int slot = 0) const;
    // Sets the material of `slot`, growing the list as needed.
    void SetSharedMaterial(std::shared_ptr<Material> material, int slot = 0);
    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> list);
    int MaterialCount() const { return static_cast<int>(materials.size()); }
    // This renderer's own copy of the material of `slot` (nullptr when none).
    std::shared_ptr<Material> GetMaterial(int slot = 0);
    // Own copies of every slot.
    std::vector<std::shared_ptr<Material>> GetMaterials();

    // The mesh's bounds carried into world space (a box around the moved box).
    Bounds WorldBounds() const;

    ~MeshRenderer() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<std::shared_ptr<Material>> instances;  // copies this renderer made, per slot
    bool registered = false;
};

}  // namespace engine
