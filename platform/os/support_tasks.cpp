#include "platform/os/support_tasks.h"

#include <cstdio>
#include <cstdlib>
#include <span>
#include <strings.h>

#include "platform/os/services.h"

namespace os {
namespace {

// Text capacities of the installer's buffers, terminating zero included.
constexpr size_t kDisplayNameCapacity = 128;
constexpr size_t kModulePathCapacity = 260;
constexpr size_t kTaskTextCapacity = 256;
constexpr size_t kCurrentDirectoryCapacity = 260;
constexpr size_t kLinkPathCapacity = 512;
constexpr size_t kEscapedQueryPathCapacity = 2000;

constexpr std::string_view kGameDefinitionPath[] = {"GameDefinitionFile", "GameDefinition",
                                                    "ExtendedProperties", "GameTasks"};

// Cuts UTF-8 text to capacity-1 characters, as the fixed wide buffers do.
std::string CutToCapacity(std::string_view text, size_t capacity) {
  size_t characters = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (++characters == capacity) return std::string(text.substr(0, i));
  }
  return std::string(text);
}

// What the task steps share: the game's entry and the current directory.
struct TaskContext {
  Services& services;
  std::string gdf_binary_path;
  std::string directory_prefix;
};

const std::string* FindAttribute(const XmlElement& element, std::string_view name) {
  for (const auto& [key, value] : element.attributes) {
    if (key == name) return &value;
  }
  return nullptr;
}

// A missing attribute reads as empty text.
std::string Attribute(const XmlElement& element, std::string_view name) {
  const std::string* value = FindAttribute(element, name);
  return value != nullptr ? *value : std::string();
}

// Decimal with an optional sign, stopping at the first other character; an
// empty or wild text is 0, an overlong one is clamped.
int DecimalAttribute(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  const bool negative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > INT32_MAX) return negative ? INT32_MIN : INT32_MAX;
  }
  return static_cast<int>(negative ? -value : value);
}

const XmlElement* FirstChild(const XmlElement& parent, std::string_view name) {
  for (const XmlElement& child : parent.children) {
    if (child.name == name) return &child;
  }
  return nullptr;
}

// Children by name along `path`, first match in document order.
const XmlElement* SelectChildPath(const XmlElement& from, std::span<const std::string_view> path) {
  if (path.empty()) return &from;
  for (const XmlElement& child : from.children) {
    if (child.name != path.front()) continue;
    if (const XmlElement* found = SelectChildPath(child, path.subspan(1))) return found;
  }
  return nullptr;
}

// "//GameDefinitionFile/…/GameTasks/<leaf>": the first element of that path
// anywhere in the document.
const XmlElement* SelectGameTasksChild(const XmlElement& element, std::string_view leaf) {
  if (element.name == kGameDefinitionPath[0]) {
    const XmlElement* tasks = SelectChildPath(element, std::span(kGameDefinitionPath).subspan(1));
    if (tasks != nullptr) {
      if (const XmlElement* found = FirstChild(*tasks, leaf)) return found;
    }
  }
  for (const XmlElement& child : element.children) {
    if (const XmlElement* found = SelectGameTasksChild(child, leaf)) return found;
  }
  return nullptr;
}

std::string EscapeQueryPath(std::string_view path) {
  std::string escaped;
  for (char c : path) {
    // Quotes cannot occur in a Windows path; escaped all the same so the
    // catalogue's text can never end the query's string early.
    if (c == '\\' || c == '"') escaped += '\\';
    escaped += c;
  }
  return CutToCapacity(escaped, kEscapedQueryPathCapacity);
}

HResult GetGameInstanceId(Services& services, const std::string& gdf_binary_path, Guid* id) {
  const std::string query =
      "SELECT * FROM GAME WHERE GDFBinaryPath = \"" + EscapeQueryPath(gdf_binary_path) + "\"";
  std::vector<GameRecord> rows;
  const HResult result = services.game_explorer->QueryGames(query, &rows);
  if (Failed(result)) return result;
  if (rows.empty()) return kFail;
  *id = ParseGuidString(rows.front().instance_id);
  return kOk;
}

// The folder of a full path: everything before its last separator.
std::string FolderOf(std::string_view path) {
  const size_t cut = path.find_last_of("\\/");
  return cut == std::string_view::npos ? std::string() : std::string(path.substr(0, cut));
}

struct ShortcutRequest {
  std::string target;
  std::string name;
  std::string arguments;
  int index = 0;
  bool support = false;
  bool file_task = false;
};

// Succeeds once the folder and the link path stand; a failed link is not
// passed on.
HResult CreateTaskShortcut(TaskContext& context, const ShortcutRequest& request, int scope) {
  Services& services = context.services;
  const ShellFolder data_folder =
      scope == kCurrentUserScope ? ShellFolder::kLocalAppData : ShellFolder::kCommonAppData;
  std::string app_data;
  if (!services.shell_folders->GetFolderPath(data_folder, &app_data)) return kFail;
  Guid instance{};
  const HResult id_result = GetGameInstanceId(services, context.gdf_binary_path, &instance);
  if (Failed(id_result)) return id_result;
  const std::string folder = CutToCapacity(
      app_data + "\\Microsoft\\Windows\\GameExplorer\\" + FormatGuid(instance) + "\\" +
          (request.support ? "SupportTasks" : "PlayTasks") + "\\" + std::to_string(request.index),
      kLinkPathCapacity);
  const HResult folder_result = services.shell_links->CreateFolderTree(folder);
  if (Failed(folder_result)) return folder_result;
  const std::string link = CutToCapacity(folder + "\\" + request.name + ".lnk", kLinkPathCapacity);
  const std::string working = request.file_task ? FolderOf(request.target) : std::string();
  services.shell_links->CreateShellLink(request.target, link, request.arguments, working);
  return kOk;
}

HResult CreateGameTask(TaskContext& context, const XmlElement& node, int scope, bool support) {
  ShortcutRequest request;
  request.name = CutToCapacity(Attribute(node, "name"), kTaskTextCapacity);
  request.index = DecimalAttribute(Attribute(node, "index"));
  request.support = support;
  if (const XmlElement* file = FirstChild(node, "FileTask")) {
    const std::string path = CutToCapacity(Attribute(*file, "path"), kTaskTextCapacity);
    request.arguments = CutToCapacity(Attribute(*file, "arguments"), kTaskTextCapacity);
    request.file_task = true;
    if (const std::string* base = FindAttribute(*file, "baseKnownFolderID")) {
      const std::optional<int> csidl = KnownFolderIdToCsidl(*base);
      if (!csidl) return kOk;  // a folder we do not know: no shortcut
      std::string folder;
      if (!context.services.shell_folders->GetFolderPath(static_cast<ShellFolder>(*csidl), &folder)) {
        return kFail;
      }
      request.target = folder + "\\" + path;
    } else {
      request.target = context.directory_prefix + path;
    }
    return CreateTaskShortcut(context, request, scope);
  }
  if (const XmlElement* url = FirstChild(node, "URLTask")) {
    request.target = CutToCapacity(Attribute(*url, "Link"), kTaskTextCapacity);
    return CreateTaskShortcut(context, request, scope);
  }
  return kOk;
}

// Every node from `first` to the end of its parent's children.
HResult CreateTasksFrom(TaskContext& context, const XmlElement& parent, const XmlElement* first,
                        int scope, bool support) {
  HResult result = kOk;
  bool started = false;
  for (const XmlElement& node : parent.children) {
    started = started || &node == first;
    if (started) result = CreateGameTask(context, node, scope, support);
  }
  return result;
}

HResult CreateGameTasks(TaskContext& context, int scope) {
  XmlElement root;
  const HResult loaded = context.services.gdf_resource->LoadGdfXml(context.gdf_binary_path, &root);
  if (Failed(loaded)) return loaded;
  const XmlElement* play = SelectGameTasksChild(root, "Play");
  if (play == nullptr) return kOk;
  HResult result = kOk;
  // The primary task is the game itself; only the tasks after it get shortcuts.
  if (const XmlElement* primary = FirstChild(*play, "Primary")) {
    const auto next = static_cast<size_t>(primary - play->children.data()) + 1;
    if (next < play->children.size()) {
      result = CreateTasksFrom(context, *play, &play->children[next], scope, false);
    }
  }
  if (Failed(result)) return result;
  const XmlElement* support = SelectGameTasksChild(root, "Support");
  if (support == nullptr) return result;
  const XmlElement* first = FirstChild(*support, "Task");
  if (first == nullptr) return result;
  return CreateTasksFrom(context, *support, first, scope, true);
}

bool FindGameExplorerEntry(Services& services, std::string_view display_name, GameRecord* entry) {
  std::vector<GameRecord> rows;
  if (Failed(services.game_explorer->QueryGames("SELECT * FROM GAME", &rows))) return false;
  for (GameRecord& row : rows) {
    if (row.name.find(display_name) == std::string::npos) continue;
    *entry = std::move(row);
    entry->gdf_binary_path = CutToCapacity(entry->gdf_binary_path, kTaskTextCapacity);
    return true;
  }
  return false;
}

}  // namespace

Guid ParseGuidString(std::string_view text) {
  const std::string terminated(text);
  unsigned int f[11] = {};
  Guid guid{};
  const int read = std::sscanf(terminated.c_str(), "{%8X-%4X-%4X-%2X%2X-%2X%2X%2X%2X%2X%2X}", &f[0],
                               &f[1], &f[2], &f[3], &f[4], &f[5], &f[6], &f[7], &f[8], &f[9], &f[10]);
  if (read != 11) return guid;
  for (int i = 0; i < 4; ++i) guid[static_cast<size_t>(i)] = static_cast<uint8_t>(f[0] >> (24 - 8 * i));
  guid[4] = static_cast<uint8_t>(f[1] >> 8);
  guid[5] = static_cast<uint8_t>(f[1]);
  guid[6] = static_cast<uint8_t>(f[2] >> 8);
  guid[7] = static_cast<uint8_t>(f[2]);
  for (size_t i = 3; i < 11; ++i) guid[i + 5] = static_cast<uint8_t>(f[i]);
  return guid;
}

std::string FormatGuid(const Guid& g) {
  char text[40];
  std::snprintf(text, sizeof text,
                "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g[0], g[1],
                g[2], g[3], g[4], g[5], g[6], g[7], g[8], g[9], g[10], g[11], g[12], g[13], g[14], g[15]);
  return text;
}

std::optional<int> KnownFolderIdToCsidl(std::string_view id) {
  struct KnownFolder {
    const char* id;
    ShellFolder folder;
  };
  static constexpr KnownFolder kKnownFolders[] = {
      {"{905e63b6-c1bf-494e-b29c-65b732d3d21a}", ShellFolder::kProgramFiles},
      {"{F7F1ED05-9F6D-47A2-AAAE-29D317C6F066}", ShellFolder::kCommonProgramFiles},
      {"{B4BFCC3A-DB2C-424C-B029-7FE99A87C641}", ShellFolder::kDesktop},
      {"{FDD39AD0-238F-46AF-ADB4-6C85480369C7}", ShellFolder::kPersonal},
      {"{C4AA340D-F20F-4863-AFEF-F87EF2E6BA25}", ShellFolder::kCommonDesktop},
      {"{ED4824AF-DCE4-45A8-81E2-FC7965083634}", ShellFolder::kCommonDocuments},
      {"{1AC14E77-02E7-4E5D-B744-2EB1AE5198B7}", ShellFolder::kSystem},
      {"{F38BF404-1D43-42F2-9305-67DE0B28FC23}", ShellFolder::kWindows},
  };
  for (const KnownFolder& known : kKnownFolders) {
    const std::string_view known_id = known.id;
    if (known_id.size() == id.size() && strncasecmp(known_id.data(), id.data(), id.size()) == 0) {
      return static_cast<int>(known.folder);
    }
  }
  return std::nullopt;
}

void AddFirewallException(Services& services, std::string_view display_name) {
  std::string path;
  if (!services.process->GetModulePath(&path)) return;
  path = CutToCapacity(path, kModulePathCapacity);
  if (!services.process->IsUserAnAdmin()) {
    services.message_boxes->Show(kFirewallAdminText, kFirewallAdminCaption, MessageBoxButtons::kOk,
                                 MessageBoxIcon::kNone);
    return;
  }
  std::unique_ptr<IFirewallProfile> profile;
  if (Failed(services.firewall->GetFirewallProfile(&profile)) || profile == nullptr) return;
  bool enabled = false;
  if (Failed(profile->IsFirewallAppEnabled(path, &enabled))) return;
  if (enabled) return;
  profile->AddFirewallApp(path, CutToCapacity(display_name, kDisplayNameCapacity));
}

void InstallSupportTasks(Services& services, std::string_view display_name) {
  GameRecord entry;
  if (!FindGameExplorerEntry(services, display_name, &entry)) return;
  std::string directory;
  if (!services.process->GetCurrentDirectory(&directory)) directory.clear();
  TaskContext context{services, entry.gdf_binary_path,
                      CutToCapacity(directory + "\\", kCurrentDirectoryCapacity)};
  // The Games Explorer object itself is never called by the task steps, so it
  // is not created.
  CreateGameTasks(context, kCurrentUserScope);
}

std::optional<int> RunOperatingSystemSwitch(Services& services, std::string_view command_line,
                                            std::string_view display_name) {
  if (command_line.find("-installSupportTasks") != std::string_view::npos) {
    OsVersion version;
    if (services.process->GetOsVersion(&version) && version.major == 6 && version.minor == 0) {
      InstallSupportTasks(services, display_name);
    }
    return 0;
  }
  if (command_line.find("-uninstallSupportTasks") != std::string_view::npos) return 0;
  if (command_line.find("-addFirewallException") != std::string_view::npos) {
    AddFirewallException(services, display_name);
    return 0;
  }
  return std::nullopt;
}

HResult UnsupportedFirewall::GetFirewallProfile(std::unique_ptr<IFirewallProfile>* /*profile*/) {
  return kNotSupported;
}

HResult UnsupportedGameExplorer::QueryGames(const std::string& /*query*/,
                                            std::vector<GameRecord>* /*rows*/) {
  return kNotSupported;
}

HResult UnsupportedGdfResource::LoadGdfXml(const std::string& /*gdf_binary_path*/, XmlElement* /*root*/) {
  return kNotSupported;
}

HResult UnsupportedShellLinks::CreateFolderTree(const std::string& /*path*/) { return kNotSupported; }

HResult UnsupportedShellLinks::CreateShellLink(const std::string& /*target*/,
                                               const std::string& /*link_path*/,
                                               const std::string& /*arguments*/,
                                               const std::string& /*working_directory*/) {
  return kNotSupported;
}

}  // namespace os
