/*
 * Answers operating-system calls from fields a test fills in, and logs calls so the test can check
 * them afterwards. Queries such as registry reads and game look-ups are logged before a scripted
 * failure is returned, while folders and links are logged only when they succeed. State carries
 * over between calls: a mutex name stays taken until its handle dies, and a changed directory or
 * sticky-keys record is what the next read returns.
 */
#include "platform/os/fake_services.h"

namespace os {
namespace {

// Keeps no data of its own: profiles opened from one firewall share its application list and
// results. The firewall must outlive them.
class FakeFirewallProfile final : public IFirewallProfile {
 public:
  explicit FakeFirewallProfile(FakeFirewall* owner) : owner_(owner) {}
  HResult IsFirewallAppEnabled(const std::string& path, bool* enabled) override {
    if (Failed(owner_->lookup_result)) return owner_->lookup_result;
    *enabled = false;
    // No early exit, so with duplicate paths the last entry decides. An unknown path succeeds with
    // false.
    for (const FakeFirewall::App& app : owner_->apps) {
      if (app.path == path) *enabled = app.enabled;
    }
    return kOk;
  }
  HResult AddFirewallApp(const std::string& path, const std::string& name) override {
    // Added applications start enabled, and a repeated path is added again rather than replaced.
    owner_->apps.push_back({path, name, true});
    return kOk;
  }

 private:
  FakeFirewall* owner_;
};

// Puts a backslash before each backslash and double quote, so C:\a becomes C:\\a and can stand
// inside a quoted query string.
std::string QueryEscaped(const std::string& path) {
  std::string escaped;
  for (char c : path) {
    if (c == '\\' || c == '"') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

}  // namespace

bool FakeRegistry::ReadValue(std::string_view key, std::string_view name, size_t capacity,
                             std::string* value) {
  reads.emplace_back(name);
  const std::string* found = values.Find(key, name);
  // The capacity must also hold a terminating null: "abc" needs 4, and with 3 the read fails and
  // value is left alone.
  if (found == nullptr || found->size() + 1 > capacity) return false;
  *value = *found;
  return true;
}

// Only the handle that first took the name gives it back. A handle made while the name was taken
// has owner_ false, so destroying it leaves the name held. Handles point into the service's set
// and must not outlive the service.
class FakeMutexService::Handle final : public NamedMutex {
 public:
  Handle(std::set<std::string>* held, std::string name, bool owner)
      : held_(held), name_(std::move(name)), owner_(owner) {}
  ~Handle() override {
    if (owner_) held_->erase(name_);
  }

 private:
  std::set<std::string>* held_;
  std::string name_;
  bool owner_;
};

MutexResult FakeMutexService::CreateNamedMutex(std::string_view name) {
  created.emplace_back(name);
  if (deny_access) return {MutexStatus::kAccessDenied, nullptr};
  const std::string key(name);
  // insert reports whether the name was new, which makes the test and the claim one step.
  const bool existed = !held_.insert(key).second;
  return {existed ? MutexStatus::kAlreadyExists : MutexStatus::kCreated,
          std::make_unique<Handle>(&held_, key, !existed)};
}

bool FakeAccessibility::GetStickyKeys(StickyKeysRecord* record) {
  *record = current;
  return true;
}

bool FakeAccessibility::SetStickyKeys(const StickyKeysRecord& record, bool save_to_profile) {
  // The write is logged with its save flag, but the flag has no effect on what is stored.
  writes.push_back({record, save_to_profile});
  current = record;
  return true;
}

MessageBoxAnswer FakeMessageBoxes::Show(std::string_view text, std::string_view caption,
                                        MessageBoxButtons buttons, MessageBoxIcon icon) {
  shown.push_back({std::string(text), std::string(caption), buttons, icon});
  // A box with only an OK button takes nothing from the queue, so a scripted answer waits for the
  // next box that offers a choice.
  if (buttons == MessageBoxButtons::kOk) return MessageBoxAnswer::kOk;
  if (answers.empty()) return default_answer;
  const MessageBoxAnswer answer = answers.front();
  answers.pop_front();
  return answer;
}

MessageBoxAnswer FakeMessageBoxes::ShowSaidOnTerminal(std::string_view text, std::string_view caption,
                                                      MessageBoxButtons buttons, MessageBoxIcon icon) {
  const MessageBoxAnswer answer = Show(text, caption, buttons, icon);
  // Show has just appended this box, so back() is the right one to mark.
  shown.back().said_on_terminal = true;
  return answer;
}

bool FakeShellFolders::GetFolderPath(ShellFolder folder, std::string* path) {
  const auto it = folders.find(folder);
  if (it == folders.end()) return false;
  *path = it->second;
  return true;
}

bool FakeDiskSpace::GetFreeBytesAvailable(const std::string& directory, uint64_t* bytes) {
  asked.push_back(directory);
  if (!answers) return false;
  *bytes = free_bytes;
  return true;
}

bool FakeProcess::GetModulePath(std::string* path) {
  *path = module_path;
  // An empty module_path is how a test makes this call fail.
  return !module_path.empty();
}

bool FakeProcess::GetCurrentDirectory(std::string* path) {
  *path = current_directory;
  return true;
}

bool FakeProcess::SetCurrentDirectory(const std::string& path) {
  directory_changes.push_back(path);
  // The path is taken as it is, with no check that it exists and no joining of a relative path to
  // the old directory.
  current_directory = path;
  return true;
}

bool FakeProcess::GetOsVersion(OsVersion* result) {
  *result = version;
  return true;
}

HResult FakeFirewall::GetFirewallProfile(std::unique_ptr<IFirewallProfile>* profile) {
  if (Failed(profile_result)) return profile_result;
  // Counts successful openings only; a scripted failure returns before this.
  ++profiles_opened;
  *profile = std::make_unique<FakeFirewallProfile>(this);
  return kOk;
}

HResult FakeGameExplorer::QueryGames(const std::string& query, std::vector<GameRecord>* rows) {
  queries.push_back(query);
  if (Failed(result)) return result;
  static const std::string kPathQuery = "SELECT * FROM GAME WHERE GDFBinaryPath = ";
  // Only a query starting with this exact text is filtered. Any other text returns all games.
  const bool by_path = query.compare(0, kPathQuery.size(), kPathQuery) == 0;
  for (const GameRecord& game : games) {
    // For the path C:\a the rest of the query must be "C:\\a", quotes included. Matches are
    // appended, so rows the caller already had stay.
    if (!by_path || query.substr(kPathQuery.size()) == "\"" + QueryEscaped(game.gdf_binary_path) + "\"") {
      rows->push_back(game);
    }
  }
  return kOk;
}

HResult FakeGdfResource::LoadGdfXml(const std::string& gdf_binary_path, XmlElement* root) {
  loaded.push_back(gdf_binary_path);
  if (Failed(result)) return result;
  *root = document;
  return kOk;
}

HResult FakeShellLinks::CreateFolderTree(const std::string& path) {
  if (Failed(folder_result)) return folder_result;
  folders.push_back(path);
  return kOk;
}

HResult FakeShellLinks::CreateShellLink(const std::string& target, const std::string& link_path,
                                        const std::string& arguments,
                                        const std::string& working_directory) {
  if (Failed(link_result)) return link_result;
  links.push_back({target, link_path, arguments, working_directory});
  return kOk;
}

// The pointers are given by position, so their order must follow the fields of Services. They
// point into this object, which is why it cannot be copied.
FakeServices::FakeServices()
    : services{&registry,      &mutexes,    &accessibility, &message_boxes,
               &shell_folders, &disk_space, &process,       &firewall,
               &game_explorer, &gdf_resource, &shell_links} {}

bool FakeProgramRestart::GetOwnExecutable(std::string* path) {
  if (!has_path) return false;
  *path = own_path;
  return true;
}

bool FakeProgramRestart::Replace(const std::string& path, const std::vector<std::string>& arguments) {
  replaced_path.push_back(path);
  replaced_arguments.push_back(arguments);
  // The attempt is logged even when starts is false, so a test can inspect a failed restart too.
  return starts;
}

}  // namespace os
