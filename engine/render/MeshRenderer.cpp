/*
 * Holds a renderer's materials by slot, clones them on demand, and computes its world-space box.
 * SharedMaterial reads the list as set, while GetMaterial swaps a private copy into the slot, so
 * later SharedMaterial calls return that copy too. The renderer is listed in the world's render
 * registry while enabled.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/RenderRegistry.h"
#include "engine/scene/GameObject.h"

namespace engine {

std::shared_ptr<Material> MeshRenderer::SharedMaterial(int slot) const {
    if (slot < 0 || slot >= MaterialCount()) return nullptr;
    return materials[slot];
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material, int slot) {
    if (slot < 0) return;
    if (slot >= MaterialCount()) materials.resize(slot + 1);
    materials[slot] = std::move(material);
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> list) {
    materials = std::move(list);
}

std::shared_ptr<Material> MeshRenderer::GetMaterial(int slot) {
    if (slot < 0 || slot >= MaterialCount() || !materials[slot]) return nullptr;
    // The setters resize only materials, so instances catches up here before it is indexed.
    if (static_cast<int>(instances.size()) < MaterialCount()) instances.resize(materials.size());
    // Our copy is still the one in place (or was set back): hand it out again.
    if (materials[slot] == instances[slot]) return materials[slot];
    auto copy = materials[slot]->Clone();
    copy->Name += " (Instance)";
    // Recording the copy in both lists is what lets the next call recognise it; if another
    // material is set later, the next call clones that one.
    instances[slot] = copy;
    materials[slot] = copy;
    return copy;
}

std::vector<std::shared_ptr<Material>> MeshRenderer::GetMaterials() {
    std::vector<std::shared_ptr<Material>> out;
    for (int i = 0; i < MaterialCount(); ++i)
        out.push_back(GetMaterial(i));
    return out;
}

Bounds MeshRenderer::WorldBounds() const {
    const Transform& t = GetTransform();
    if (!Mesh) return {t.Position(), t.Position()};
    const Bounds& local = Mesh->GetBounds();
    Bounds out{t.TransformPoint(local.Min), t.TransformPoint(local.Min)};
    // The bits of i choose Max or Min per axis: 5 is binary 101, so Max.x, Min.y, Max.z. All eight
    // corners count because rotation can make any of them the outermost.
    for (int i = 1; i < 8; ++i) {
        glm::vec3 corner{(i & 1) ? local.Max.x : local.Min.x, (i & 2) ? local.Max.y : local.Min.y,
                         (i & 4) ? local.Max.z : local.Min.z};
        out.Encapsulate(t.TransformPoint(corner));
    }
    return out;
}

MeshRenderer::~MeshRenderer() {
    if (registered) GetRenderRegistry(GetWorld()).Remove(this);
}

void MeshRenderer::OnEnable() {
    GetRenderRegistry(GetWorld()).Add(this);
    registered = true;
}

void MeshRenderer::OnDisable() {
    GetRenderRegistry(GetWorld()).Remove(this);
    registered = false;
}

}  // namespace engine
