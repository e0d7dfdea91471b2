#pragma once
// Every operating-system service the launcher and the game call, as one set
// of interface pointers, so a caller takes "the platform" as one argument and
// a test hands in fakes (platform/os/fake_services.h).

#include "platform/os/named_mutex.h"
#include "platform/os/registry.h"
#include "platform/os/support_tasks.h"
#include "platform/os/system_services.h"

namespace os {

struct Services {
  IRegistry* registry = nullptr;
  IMutexService* mutexes = nullptr;
  IAccessibility* accessibility = nullptr;
  IMessageBoxes* message_boxes = nullptr;
  IShellFolders* shell_folders = nullptr;
  IDiskSpace* disk_space = nullptr;
  IProcess* process = nullptr;
  IFirewall* firewall = nullptr;
  IGameExplorer* game_explorer = nullptr;
  IGdfResource* gdf_resource = nullptr;
  IShellLinks* shell_links = nullptr;
};

// The real services of this machine, built on first use from the environment
// (registry file, lock folder, message-box answer) and kept for the process.
Services& LinuxServices();

}  // namespace os
