#pragma once
// Everything the launcher asks of the engine and the file-system libraries,
// behind two small interfaces: the start-up logic runs the same against the
// real libraries (launcher/EngineBinding.h) and against recording fakes.

#include <string>

namespace launcher {

// One message of the thread's queue, as the loop sees it.
struct LauncherMessage {
  bool quit = false;
  int code = 0;  // the quit code of a quit message
  int id = 0;    // what any other message carries, for dispatch
};

class ILauncherEngine {
 public:
  virtual ~ILauncherEngine() = default;

  virtual int GetEngineDllVersion() = 0;
  virtual void ShowSplashscreen(int bitmap_id, int title_id) = 0;
  virtual void HideSplashscreen() = 0;

  // Binds the game library the launcher links (its two entries).
  virtual bool BindLinkedGameLibrary() = 0;
  // Has the engine load the named game library itself.
  virtual bool InitializeGameScript(const std::string& library_name, bool fast_pdb) = 0;

  // Creates the game object of the class; false when the engine answers none.
  // The engine keeps the object; the calls below act on it.
  virtual bool CreateGame(const std::string& class_name, const std::string& product_folder) = 0;
  // IGame::Initialize: 0 on success.
  virtual int InitializeGame(const std::string& command_line, int show_command) = 0;
  virtual void OnPaint() = 0;
  virtual bool TryQuit() = 0;
  virtual void DestroyGame() = 0;
  virtual void UninitializeGameScript() = 0;
  virtual void DeleteSaves(const std::string& write_directory) = 0;

  // Takes the next message without waiting; false when the queue is empty.
  virtual bool PeekMessage(LauncherMessage* message) = 0;
  virtual void DispatchMessage(const LauncherMessage& message) = 0;

  // One line on how the game's run went, for the terminal; empty when the
  // engine has nothing to say.
  virtual std::string RunSummary() { return {}; }
  // The game's closing lines, printed before the summary.
  virtual std::string RunReport() { return {}; }
};

class ILauncherFileSystem {
 public:
  virtual ~ILauncherFileSystem() = default;
  virtual bool Init(const std::string& write_directory, int write_mode, const std::string& cache_folder,
                    bool read_membuffer, bool create_dirs) = 0;
  virtual bool AddSource(const std::string& path, int type) = 0;
  virtual void CrashClose() = 0;
  virtual void Shutdown() = 0;
};

}  // namespace launcher
