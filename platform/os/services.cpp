#include "platform/os/services.h"

namespace os {
namespace {

// One object of each Linux implementation, alive until the process ends.
struct LinuxServiceObjects {
  FileRegistry registry{RegistryFilePath()};
  LockFileMutexService mutexes;
  InMemoryAccessibility accessibility;
  HeadlessMessageBoxes message_boxes{stderr, MessageBoxAnswerFromEnvironment()};
  XdgShellFolders shell_folders;
  StatvfsDiskSpace disk_space;
  LinuxProcess process;
  UnsupportedFirewall firewall;
  UnsupportedGameExplorer game_explorer;
  UnsupportedGdfResource gdf_resource;
  UnsupportedShellLinks shell_links;

  Services Bundle() {
    return Services{&registry,     &mutexes, &accessibility, &message_boxes,
                    &shell_folders, &disk_space, &process,   &firewall,
                    &game_explorer, &gdf_resource, &shell_links};
  }
};

}  // namespace

Services& LinuxServices() {
  static LinuxServiceObjects objects;
  static Services services = objects.Bundle();
  return services;
}

}  // namespace os
