#include "launcher/Launcher.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <strings.h>

#include "foundation/CommandLineSwitches.h"
#include "foundation/ScriptCache.h"
#include "launcher/CommandLine.h"
#include "platform/filesystem/crash_log.h"
#include "platform/os/text_guards.h"

namespace launcher {
namespace {

// Registry buffers in bytes, terminating zero included.
constexpr size_t kRegistryTextCapacity = 260;
constexpr size_t kRegistryLongTextCapacity = 1024;
// Class and library names from "game.ini", terminating zero included.
constexpr size_t kConfigNameCapacity = 260;

constexpr std::string_view kVersionErrorText = "Invalid engine dll version!";
constexpr std::string_view kVersionErrorCaption = "Error...";
constexpr std::string_view kAlreadyRunningCaption = "VardexEngine Game Error";
constexpr std::string_view kAlreadyRunningText = "VardexEngine Game is already running";
constexpr std::string_view kFreeSpaceCaption = "Free disk space warning";

// A registry text, or `fallback` when the value is missing or empty.
std::string ReadRegistryText(os::IRegistry& registry, std::string_view name, size_t capacity,
                             std::string_view fallback) {
  std::string value;
  if (!registry.ReadValue(os::kGameRegistryKey, name, capacity, &value) || value.empty()) {
    return std::string(fallback);
  }
  return value;
}

// Cut to capacity-1 bytes without splitting a UTF-8 sequence.
std::string CutConfigName(const std::string& text) {
  if (text.size() < kConfigNameCapacity) return text;
  size_t cut = kConfigNameCapacity - 1;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut);
}

// The first parameter when it is a string, else none.
const std::string* FirstStringParam(const CWVPARSE_KEYWORD& keyword) {
  const CWVPARSE_PARAM* param = keyword.Param(0);
  if (param == nullptr || param->kind != CWVPARSE_KIND_STRING) return nullptr;
  return &static_cast<const CWVPARSE_STRING*>(param)->ansi;
}

// A misspelt switch is read by nobody and would quietly change the run (a
// "-frmaes 60" run never ends): say so, and go on as the parsers do.
void WarnOfUnknownSwitches(std::string_view command_line) {
  for (const std::string& line : UnknownSwitchWarnings(command_line)) std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

// One start of the launcher. What has been started is recorded as it happens,
// so the shut-down undoes exactly that, newest first.
class LauncherRun {
 public:
  LauncherRun(LauncherPlatform& platform, std::string_view command_line, int show_command)
      : platform_(platform),
        os_(platform.services),
        engine_(platform.engine),
        files_(platform.files),
        command_line_(command_line),
        show_command_(show_command) {}

  int Run() {
    ProtectStickyKeys();
    const int code = Start();
    ShutDown();
    return code;
  }

 private:
  int Start();
  int RunGame();
  int MessageLoop();
  void ProtectStickyKeys();
  bool CheckSingleInstance();
  void FixBaseDirectory();
  void ChooseWriteDirectory();
  bool CheckFreeDiskSpace();
  void AddDataSources();
  void ReadGameConfiguration();
  void AddLocaleSources(const std::string& locale);
  void BindGameLibrary();
  void ShutDown();

  LauncherPlatform& platform_;
  os::Services& os_;
  ILauncherEngine& engine_;
  ILauncherFileSystem& files_;
  std::string command_line_;
  int show_command_;

  bool sticky_keys_read_ = false;
  os::StickyKeysRecord saved_sticky_keys_;
  std::string base_directory_;
  std::string ini_path_;
  bool delete_from_documents_ = false;
  bool delete_saves_ = false;
  std::string write_directory_;
  int write_mode_ = kWriteModeGameFolder;
  std::string class_name_ = "Game";
  std::string library_name_;
  bool fast_pdb_ = false;

  bool files_started_ = false;
  bool library_bound_ = false;
  bool game_created_ = false;
};

int LauncherRun::Start() {
  if (engine_.GetEngineDllVersion() != kRequiredEngineVersion) {
    os_.message_boxes->Show(kVersionErrorText, kVersionErrorCaption, os::MessageBoxButtons::kOk,
                            os::MessageBoxIcon::kError);
    return kExitStopped;
  }
  if (!CheckSingleInstance()) return kExitAlreadyRunning;
  FixBaseDirectory();
  WarnOfUnknownSwitches(command_line_);

  std::string module_path;
  os_.process->GetModulePath(&module_path);
  CommandLineTable arguments;
  SplitCommandLine(module_path, command_line_, &arguments);
  ini_path_ = IniPathFromTable(arguments, kDefaultIniPath);

  // The engine reads its switches only once the game starts; what the
  // launcher logs before then follows the same switch.
  fs::crashlog::set_verbose(HasCommandLineToken(command_line_, command_line::kVerbose));
  delete_from_documents_ = HasCommandLineToken(command_line_, command_line::kDeleteFromMyDocs);
  delete_saves_ = delete_from_documents_ || HasCommandLineToken(command_line_, command_line::kDeleteSaves);
  if (const auto code = os::RunOperatingSystemSwitch(os_, command_line_, kDisplayName)) return *code;

  if (!delete_saves_) engine_.ShowSplashscreen(kSplashBitmapId, kTitleStringId);
  ChooseWriteDirectory();
  files_.Init(write_directory_, write_mode_, "out/cache", false, true);
  files_started_ = true;
  if (!CheckFreeDiskSpace()) return kExitStopped;
  AddDataSources();
  ReadGameConfiguration();
  BindGameLibrary();
  if (delete_saves_) {
    engine_.DeleteSaves(write_directory_);
    return kExitStopped;
  }
  return RunGame();
}

int LauncherRun::RunGame() {
  game_created_ = engine_.CreateGame(class_name_, std::string(kProductFolder));
  engine_.HideSplashscreen();
  if (!game_created_) {
    // Nothing to run: a misspelt class in "game.ini" or a library that did
    // not bind. Say so before the log closes.
    CrashLogWarning("Launcher: no game of class '%s'\n", class_name_.c_str());
    return kExitGameFailed;
  }
  if (engine_.InitializeGame(command_line_, show_command_) != 0) return kExitGameFailed;
  const int code = MessageLoop();
  const std::string report = engine_.RunReport();
  if (!report.empty()) std::fputs(report.c_str(), stdout);
  const std::string summary = engine_.RunSummary();
  if (!summary.empty()) {
    std::printf("%.*s run ended: %s\n", static_cast<int>(kDisplayName.size()), kDisplayName.data(),
                summary.c_str());
    std::fflush(stdout);
  }
  return code;
}

// Frames run whenever the queue is empty; the loop never sleeps.
int LauncherRun::MessageLoop() {
  LauncherMessage message;
  for (;;) {
    if (!engine_.PeekMessage(&message)) {
      engine_.OnPaint();
      continue;
    }
    if (message.quit) return message.code;
    engine_.DispatchMessage(message);
  }
}

// The sticky-keys hot key (five shift presses) would pull the player out of
// the game; it is switched off for the session unless the player uses sticky
// keys, and the setting found is put back on the way out.
void LauncherRun::ProtectStickyKeys() {
  sticky_keys_read_ = os_.accessibility->GetStickyKeys(&saved_sticky_keys_);
  if (!sticky_keys_read_ || (saved_sticky_keys_.flags & os::kStickyKeysOn) != 0) return;
  os::StickyKeysRecord quiet = saved_sticky_keys_;
  quiet.flags &= ~(os::kStickyKeysHotKeyActive | os::kStickyKeysConfirmHotKey);
  os_.accessibility->SetStickyKeys(quiet, false);
}

bool LauncherRun::CheckSingleInstance() {
  os::MutexResult mutex = os_.mutexes->CreateNamedMutex(kInstanceMutexName);
  platform_.instance_mutex = std::move(mutex.handle);
  if (command_line_.find("-ami") != std::string::npos) return true;
  if (mutex.status != os::MutexStatus::kAlreadyExists && mutex.status != os::MutexStatus::kAccessDenied) {
    return true;
  }
  const std::string caption =
      ReadRegistryText(*os_.registry, "AlreadyRunningCaption", kRegistryTextCapacity, kAlreadyRunningCaption);
  const std::string text =
      ReadRegistryText(*os_.registry, "AlreadyRunningText", kRegistryTextCapacity, kAlreadyRunningText);
  // Headless, the box is seen by nobody: the terminal says it, once.
  std::fprintf(stderr,
               "%.*s is already running (another copy holds the lock in XDG_RUNTIME_DIR); give each copy its "
               "own XDG_RUNTIME_DIR to run them side by side\n",
               static_cast<int>(kDisplayName.size()), kDisplayName.data());
  std::fflush(stderr);
  os_.message_boxes->ShowSaidOnTerminal(text, caption, os::MessageBoxButtons::kOk, os::MessageBoxIcon::kError);
  return false;
}

void LauncherRun::FixBaseDirectory() {
  std::string directory;
  if (command_line_.find("--wd") != std::string::npos) {
    if (!os_.process->GetCurrentDirectory(&directory)) directory = ".";
    base_directory_ = directory.ends_with('/') ? directory : directory + "/";
    return;
  }
  std::string module_path;
  const size_t slash = os_.process->GetModulePath(&module_path) ? module_path.rfind('/') : std::string::npos;
  if (slash == std::string::npos) {
    // Without our own path the current directory is the best guess.
    if (!os_.process->GetCurrentDirectory(&directory)) directory = ".";
    base_directory_ = directory.ends_with('/') ? directory : directory + "/";
    return;
  }
  base_directory_ = module_path.substr(0, slash + 1);
  os_.process->SetCurrentDirectory(base_directory_);
}

void LauncherRun::ChooseWriteDirectory() {
  std::string name;
  bool use_documents =
      os_.registry->ReadValue(os::kGameRegistryKey, "WriteDir", kRegistryTextCapacity, &name);
  // A name that climbs out of the documents folder, or names a folder of its
  // own, is taken as no name at all.
  if (use_documents && !name.empty() && !os::IsContainedFolderName(name)) {
    use_documents = false;
    name.clear();
  }
  if (!use_documents && delete_from_documents_) {
    name = kProductFolder;
    use_documents = true;
  }
  std::string documents;
  if (use_documents && !name.empty() && os_.shell_folders->GetFolderPath(os::ShellFolder::kPersonal, &documents)) {
    write_directory_ = documents + "/" + name;
    write_mode_ = kWriteModeDocuments;
    return;
  }
  write_directory_ = base_directory_ + std::string(kProductFolder) + "/out";
  write_mode_ = kWriteModeGameFolder;
}

bool LauncherRun::CheckFreeDiskSpace() {
  uint64_t bytes = 0;
  if (!os_.disk_space->GetFreeBytesAvailable(write_directory_, &bytes)) return true;
  const uint64_t megabytes = bytes / 1048576;
  if (megabytes >= kFreeSpaceWantedMegabytes) return true;
  const std::string caption = ReadRegistryText(*os_.registry, "FreeDiskSpaceWarningCaption",
                                               kRegistryLongTextCapacity, kFreeSpaceCaption);
  const std::string format = ReadRegistryText(*os_.registry, "FreeDiskSpaceWarningText",
                                              kRegistryLongTextCapacity, os::kFreeDiskSpaceWarningText);
  const int to_free = static_cast<int>(std::max<uint64_t>(1, kFreeSpaceWantedMegabytes - megabytes));
  const std::string text = os::FormatFreeDiskSpaceWarning(format, write_directory_, to_free);
  const os::MessageBoxAnswer answer = os_.message_boxes->Show(
      text, caption, os::MessageBoxButtons::kOkCancel, os::MessageBoxIcon::kWarning);
  return answer != os::MessageBoxAnswer::kOk;
}

void LauncherRun::AddDataSources() {
  const std::string product = base_directory_ + std::string(kProductFolder);
  for (int i = 0; i < kArchiveCount; ++i) {
    files_.AddSource(product + "/data" + std::to_string(i) + ".pak", kSourceArchive);
  }
  files_.AddSource(product, kSourceProductFolder);
  files_.AddSource(product + "/data", kSourceDataFolder);
  files_.AddSource(base_directory_ + "engine/data", kSourceDataFolder);
}

void LauncherRun::ReadGameConfiguration() {
  CWVPARSE_KEYWORD* root = ParseScriptFile(ini_path_.c_str());
  for (const CWVPARSE_KEYWORD* keyword = root; keyword != nullptr; keyword = keyword->next) {
    if (strcasecmp(keyword->name, "FastInitializePDB") == 0) {
      fast_pdb_ = true;
      continue;
    }
    const std::string* value = FirstStringParam(*keyword);
    if (value == nullptr) continue;
    if (strcasecmp(keyword->name, "GameClassName") == 0) {
      class_name_ = CutConfigName(*value);
    } else if (strcasecmp(keyword->name, "GameDLL") == 0) {
      library_name_ = CutConfigName(*value);
    } else if (strcasecmp(keyword->name, "Locale") == 0) {
      AddLocaleSources(*value);
    }
  }
  delete root;
}

void LauncherRun::AddLocaleSources(const std::string& locale) {
  const std::string folder = base_directory_ + std::string(kProductFolder) + "/Data" + locale;
  files_.AddSource(folder + ".pak", kSourceArchive);
  files_.AddSource(folder, kSourceArchive);
}

void LauncherRun::BindGameLibrary() {
  library_bound_ = true;
  if (library_name_.empty()) {
    engine_.BindLinkedGameLibrary();
    return;
  }
  engine_.InitializeGameScript(library_name_, fast_pdb_);
}

void LauncherRun::ShutDown() {
  if (game_created_) {
    engine_.TryQuit();
    engine_.DestroyGame();
  }
  if (library_bound_) engine_.UninitializeGameScript();
  if (files_started_) {
    files_.CrashClose();
    files_.Shutdown();
  }
  if (sticky_keys_read_) os_.accessibility->SetStickyKeys(saved_sticky_keys_, false);
}

}  // namespace

int RunLauncher(LauncherPlatform& platform, std::string_view command_line, int show_command) {
  LauncherRun run(platform, command_line, show_command);
  return run.Run();
}

}  // namespace launcher
