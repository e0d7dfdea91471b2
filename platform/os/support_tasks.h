#pragma once
// The installer's one-off tasks: the firewall exception for the launcher and
// the play and support shortcuts of the game's Games Explorer entry. The task
// logic below is portable; the services it drives exist only on Windows, and
// their Linux implementations answer kNotSupported and change nothing.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/os/os_result.h"

namespace os {

struct Services;

// --- Services the tasks use ------------------------------------------------

class IFirewallProfile {
 public:
  virtual ~IFirewallProfile() = default;
  // Enabled only when the application is listed and its entry is enabled.
  virtual HResult IsFirewallAppEnabled(const std::string& path, bool* enabled) = 0;
  virtual HResult AddFirewallApp(const std::string& path, const std::string& name) = 0;
};

class IFirewall {
 public:
  virtual ~IFirewall() = default;
  // The current profile of the local policy; released by destroying it.
  virtual HResult GetFirewallProfile(std::unique_ptr<IFirewallProfile>* profile) = 0;
};

// One row of a query over the installed games.
struct GameRecord {
  std::string instance_id;  // the text as the system stores it
  std::string name;
  std::string gdf_binary_path;
};

class IGameExplorer {
 public:
  virtual ~IGameExplorer() = default;
  // Runs a query of the system's game catalogue; rows in the catalogue's order.
  virtual HResult QueryGames(const std::string& query, std::vector<GameRecord>* rows) = 0;
};

// An element of the game definition document (elements only; attribute
// names match exactly).
struct XmlElement {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;
  std::vector<XmlElement> children;
};

class IGdfResource {
 public:
  virtual ~IGdfResource() = default;
  // The game definition document held in the binary's "__GDF_XML" resource.
  virtual HResult LoadGdfXml(const std::string& gdf_binary_path, XmlElement* root) = 0;
};

class IShellLinks {
 public:
  virtual ~IShellLinks() = default;
  // Creates the folder with all missing parents.
  virtual HResult CreateFolderTree(const std::string& path) = 0;
  // `arguments` and `working_directory` are left unset when empty.
  virtual HResult CreateShellLink(const std::string& target, const std::string& link_path,
                                  const std::string& arguments,
                                  const std::string& working_directory) = 0;
};

// The Linux side of each: nothing to talk to.
class UnsupportedFirewall final : public IFirewall {
 public:
  HResult GetFirewallProfile(std::unique_ptr<IFirewallProfile>* profile) override;
};
class UnsupportedGameExplorer final : public IGameExplorer {
 public:
  HResult QueryGames(const std::string& query, std::vector<GameRecord>* rows) override;
};
class UnsupportedGdfResource final : public IGdfResource {
 public:
  HResult LoadGdfXml(const std::string& gdf_binary_path, XmlElement* root) override;
};
class UnsupportedShellLinks final : public IShellLinks {
 public:
  HResult CreateFolderTree(const std::string& path) override;
  HResult CreateShellLink(const std::string& target, const std::string& link_path,
                          const std::string& arguments, const std::string& working_directory) override;
};

// --- The tasks -------------------------------------------------------------

inline constexpr std::string_view kFirewallAdminText = "Only administrator can add firewall exceptions";
inline constexpr std::string_view kFirewallAdminCaption = "Error";
inline constexpr int kCurrentUserScope = 2;

using Guid = std::array<uint8_t, 16>;  // in the order the text shows it

// Braced GUID text; eleven fields or the all-zero id.
Guid ParseGuidString(std::string_view text);
std::string FormatGuid(const Guid& guid);  // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"

// The shell folder of a known-folder id, compared without regard to case;
// nullopt for ids outside the installer's table.
std::optional<int> KnownFolderIdToCsidl(std::string_view id);

// Adds the running program to the firewall's authorised applications under
// `display_name`, unless it is listed and enabled already.
void AddFirewallException(Services& services, std::string_view display_name);

// Creates the Games Explorer task shortcuts of the game whose catalogue name
// contains `display_name`.
void InstallSupportTasks(Services& services, std::string_view display_name);

// The launcher's operating-system switches, first match wins, found anywhere
// in the raw command line. Answers the exit code when one was given (the
// task, if any, has run), nullopt when none was.
std::optional<int> RunOperatingSystemSwitch(Services& services, std::string_view command_line,
                                            std::string_view display_name);

}  // namespace os
