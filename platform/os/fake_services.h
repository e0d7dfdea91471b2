#pragma once
// Scriptable stand-ins for every operating-system service, for tests of the
// launcher and the installer tasks. Each fake answers from public fields a
// test sets, and records what it was asked.

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/os/program_restart.h"
#include "platform/os/services.h"

namespace os {

class FakeRegistry final : public IRegistry {
 public:
  bool ReadValue(std::string_view key, std::string_view name, size_t capacity,
                 std::string* value) override;
  RegistryValues values;
  std::vector<std::string> reads;  // value names, in order
};

class FakeMutexService final : public IMutexService {
 public:
  MutexResult CreateNamedMutex(std::string_view name) override;
  bool IsHeld(const std::string& name) const { return held_.count(name) != 0; }
  bool deny_access = false;          // answer kAccessDenied, as for another user's mutex
  std::vector<std::string> created;  // every name asked for

 private:
  class Handle;
  std::set<std::string> held_;
};

class FakeAccessibility final : public IAccessibility {
 public:
  bool GetStickyKeys(StickyKeysRecord* record) override;
  bool SetStickyKeys(const StickyKeysRecord& record, bool save_to_profile) override;
  StickyKeysRecord current;
  struct Write {
    StickyKeysRecord record;
    bool save_to_profile;
  };
  std::vector<Write> writes;
};

class FakeMessageBoxes final : public IMessageBoxes {
 public:
  MessageBoxAnswer Show(std::string_view text, std::string_view caption, MessageBoxButtons buttons,
                        MessageBoxIcon icon) override;
  MessageBoxAnswer ShowSaidOnTerminal(std::string_view text, std::string_view caption, MessageBoxButtons buttons,
                                      MessageBoxIcon icon) override;
  struct Box {
    std::string text;
    std::string caption;
    MessageBoxButtons buttons;
    MessageBoxIcon icon;
    bool said_on_terminal = false;  // the caller printed its own line for it
  };
  std::vector<Box> shown;
  std::deque<MessageBoxAnswer> answers;  // taken in order; then the default
  MessageBoxAnswer default_answer = MessageBoxAnswer::kOk;
};

class FakeShellFolders final : public IShellFolders {
 public:
  bool GetFolderPath(ShellFolder folder, std::string* path) override;
  std::map<ShellFolder, std::string> folders;  // a folder not listed cannot be resolved
};

class FakeDiskSpace final : public IDiskSpace {
 public:
  bool GetFreeBytesAvailable(const std::string& directory, uint64_t* bytes) override;
  bool answers = true;
  uint64_t free_bytes = uint64_t{1} << 40;
  std::vector<std::string> asked;
};

class FakeProcess final : public IProcess {
 public:
  bool GetModulePath(std::string* path) override;
  bool GetCurrentDirectory(std::string* path) override;
  bool SetCurrentDirectory(const std::string& path) override;
  bool GetOsVersion(OsVersion* version) override;
  bool IsUserAnAdmin() override { return admin; }
  std::string module_path = "/opt/zephyrix/Zephyrix";
  std::string current_directory = "/home/player";
  OsVersion version{6, 1};
  bool admin = true;
  std::vector<std::string> directory_changes;
};

class FakeFirewall final : public IFirewall {
 public:
  HResult GetFirewallProfile(std::unique_ptr<IFirewallProfile>* profile) override;
  struct App {
    std::string path;
    std::string name;
    bool enabled = true;
  };
  std::vector<App> apps;  // the authorised applications
  HResult profile_result = kOk;
  HResult lookup_result = kOk;
  int profiles_opened = 0;
};

class FakeGameExplorer final : public IGameExplorer {
 public:
  // "SELECT * FROM GAME" answers every row; a query on GDFBinaryPath answers
  // the rows whose path, escaped as the query needs, matches.
  HResult QueryGames(const std::string& query, std::vector<GameRecord>* rows) override;
  std::vector<GameRecord> games;
  HResult result = kOk;
  std::vector<std::string> queries;
};

class FakeGdfResource final : public IGdfResource {
 public:
  HResult LoadGdfXml(const std::string& gdf_binary_path, XmlElement* root) override;
  XmlElement document;
  HResult result = kOk;
  std::vector<std::string> loaded;
};

class FakeShellLinks final : public IShellLinks {
 public:
  HResult CreateFolderTree(const std::string& path) override;
  HResult CreateShellLink(const std::string& target, const std::string& link_path,
                          const std::string& arguments, const std::string& working_directory) override;
  struct Link {
    std::string target;
    std::string link_path;
    std::string arguments;
    std::string working_directory;
  };
  std::vector<std::string> folders;
  std::vector<Link> links;
  HResult folder_result = kOk;
  HResult link_result = kOk;
};

// One of each fake, wired into `services`.
struct FakeServices {
  FakeServices();
  FakeServices(const FakeServices&) = delete;
  FakeServices& operator=(const FakeServices&) = delete;

  FakeRegistry registry;
  FakeMutexService mutexes;
  FakeAccessibility accessibility;
  FakeMessageBoxes message_boxes;
  FakeShellFolders shell_folders;
  FakeDiskSpace disk_space;
  FakeProcess process;
  FakeFirewall firewall;
  FakeGameExplorer game_explorer;
  FakeGdfResource gdf_resource;
  FakeShellLinks shell_links;
  Services services;
};

// A restart that only records: the path it would run, the arguments and the
// exit code it would end with; it never starts anything.
class FakeProgramRestart final : public IProgramRestart {
 public:
  bool GetOwnExecutable(std::string* path) override;
  bool Replace(const std::string& path, const std::vector<std::string>& arguments) override;
  void EndProcess(int code) override { ended_with.push_back(code); }
  bool has_path = true;
  std::string own_path = "/opt/zephyrix/Zephyrix";
  bool starts = true;
  std::vector<std::string> replaced_path;
  std::vector<std::vector<std::string>> replaced_arguments;
  std::vector<int> ended_with;
};

}  // namespace os
