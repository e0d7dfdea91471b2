#pragma once
// The launcher's calls bound to the real libraries: engine_x86 with the game
// library the launcher links, and filesystem_x86.

#include "launcher/LauncherServices.h"

class IGame;

namespace launcher {

class EngineX86Binding final : public ILauncherEngine {
 public:
  int GetEngineDllVersion() override;
  void ShowSplashscreen(int bitmap_id, int title_id) override;
  void HideSplashscreen() override;
  bool BindLinkedGameLibrary() override;
  bool InitializeGameScript(const std::string& library_name, bool fast_pdb) override;
  bool CreateGame(const std::string& class_name, const std::string& product_folder) override;
  int InitializeGame(const std::string& command_line, int show_command) override;
  void OnPaint() override;
  bool TryQuit() override;
  void DestroyGame() override;
  void UninitializeGameScript() override;
  void DeleteSaves(const std::string& write_directory) override;
  bool PeekMessage(LauncherMessage* message) override;
  void DispatchMessage(const LauncherMessage& message) override;
  std::string RunSummary() override;
  std::string RunReport() override;

 private:
  IGame* game_ = nullptr;  // the engine owns it between CreateGame and DestroyGame
};

class FileSystemBinding final : public ILauncherFileSystem {
 public:
  bool Init(const std::string& write_directory, int write_mode, const std::string& cache_folder,
            bool read_membuffer, bool create_dirs) override;
  bool AddSource(const std::string& path, int type) override;
  void CrashClose() override;
  void Shutdown() override;
};

}  // namespace launcher
