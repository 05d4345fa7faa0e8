#pragma once
// The game's service bindings: the six plain services, one shared instance
// each per container, created on first request. The services come from several
// game folders, so the binding sits here with the scene builders that own the
// container.
namespace engine {
class Container;
}

namespace velmora {

class ProjectInstaller {
public:
    // Run once by the container's owner before anything is injected.
    static void InstallBindings(engine::Container& container);
};

}  // namespace velmora
