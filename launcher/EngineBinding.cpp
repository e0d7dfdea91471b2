/*
 * Forwards the launcher's engine and file system interfaces to the engine's global functions and
 * to fs. The only state is game_, which CreateGame sets and DestroyGame clears; the calls that use
 * it check for null first. The leading :: picks the global function, where the bare name would
 * find the member itself.
 */
#include "launcher/EngineBinding.h"

#include "platform/engine/core/engine_version.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/main_loop.h"
#include "platform/engine/core/process_binding.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"

// The game library's two exports, linked into the launcher.
extern "C" IScriptManager* InitializeGameScriptDLL();
extern "C" void ShutdownGameScriptDLL();

namespace launcher {

// Linux has no module instance or window icon to hand over; the engine takes
// none for both.
int EngineX86Binding::GetEngineDllVersion() { return ::GetEngineDllVersion(); }

void EngineX86Binding::ShowSplashscreen(int bitmap_id, int title_id) {
  ::ShowSplashscreen(nullptr, bitmap_id, title_id, nullptr);
}

void EngineX86Binding::HideSplashscreen() { ::HideSplashscreen(); }

bool EngineX86Binding::BindLinkedGameLibrary() {
  // Passes the addresses of the linked exports, so no library name is involved; the launcher takes
  // this way when its configuration names no library.
  return ::InitializeGameScriptFn(&InitializeGameScriptDLL, &ShutdownGameScriptDLL);
}

bool EngineX86Binding::InitializeGameScript(const std::string& library_name, bool fast_pdb) {
  return ::InitializeGameScript(nullptr, library_name.c_str(), fast_pdb);
}

bool EngineX86Binding::CreateGame(const std::string& class_name, const std::string& product_folder) {
  game_ = ::CreateGame(class_name.c_str(), nullptr, 1, product_folder.c_str());
  return game_ != nullptr;
}

int EngineX86Binding::InitializeGame(const std::string& command_line, int show_command) {
  // Zero means success to the launcher, so a missing game answers 1 and stops the run.
  return game_ != nullptr ? game_->Initialize(command_line.c_str(), show_command, nullptr, 0, 0) : 1;
}

void EngineX86Binding::OnPaint() {
  if (game_ != nullptr) game_->OnPaint();
}

bool EngineX86Binding::TryQuit() { return game_ != nullptr && game_->TryQuit(); }

void EngineX86Binding::DestroyGame() {
  ::DestroyGame();
  // Dropped once the engine has destroyed the game, so a later OnPaint or TryQuit takes its null
  // path instead of reaching a dead object.
  game_ = nullptr;
}

void EngineX86Binding::UninitializeGameScript() { ::UninitializeGameScript(); }

void EngineX86Binding::DeleteSaves(const std::string& write_directory) { ::DeleteSaves(write_directory.c_str()); }

bool EngineX86Binding::PeekMessage(LauncherMessage* message) {
  EngineMessage next;
  // An empty queue leaves `message` untouched, and the false makes the launcher's loop paint a
  // frame.
  if (!engine::GetEngineMessage(next)) return false;
  *message = LauncherMessage{next.id == kEngineMessageQuit, next.code, next.id};
  return true;
}

// The headless engine has no window procedure: a message other than quit
// has nobody to go to.
void EngineX86Binding::DispatchMessage(const LauncherMessage& /*message*/) {}

// The launcher asks for the report and this summary after its message loop and before DestroyGame,
// and prints neither when empty.
std::string EngineX86Binding::RunSummary() { return engine::RunSummary(); }
std::string EngineX86Binding::RunReport() { return engine::RunReport(); }

bool FileSystemBinding::Init(const std::string& write_directory, int write_mode, const std::string& cache_folder,
                             bool read_membuffer, bool create_dirs) {
  return fs::init(write_directory, write_mode, cache_folder, read_membuffer, create_dirs);
}

bool FileSystemBinding::AddSource(const std::string& path, int type) { return fs::add_source(path, type); }

// The launcher's shut-down calls this before Shutdown, and both only after Init was called.
void FileSystemBinding::CrashClose() { ::CrashClose(); }

void FileSystemBinding::Shutdown() { fs::shutdown(); }

}  // namespace launcher
