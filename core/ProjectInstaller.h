#pragma once
// The game's service bindings: the six plain services, one shared instance
// each per container, created on first request.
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
