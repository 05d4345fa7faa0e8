#pragma once
// Every key the game keeps in its store, with the kind of value under it: the
// profile's numbers, the environment, shares and sound switches, and the ad
// consent's text. A store that opens a save checks the values against it.
#include <optional>
#include <string_view>

#include "engine/storage/KeyValueStore.h"

namespace velmora {

// The kind of value the game keeps under `key`; nullopt for a key it never stores.
std::optional<engine::StoreKind> StoredKindOf(std::string_view key);

}  // namespace velmora
