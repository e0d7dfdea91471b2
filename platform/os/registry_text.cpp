#include "platform/os/registry.h"

namespace os {

// Reading the settings text needs the configuration-script parser, which is
// not in the tree yet: until it is, every settings text reads as holding no
// keys, so the launcher takes its built-in texts and fallback folder.
bool ParseRegistryText(std::string_view /*text*/, std::string_view /*source_name*/,
                       RegistryValues* /*values*/) {
  return false;
}

}  // namespace os
