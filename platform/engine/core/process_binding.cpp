/*
 * Keeps one binding between the engine and a game library, together with the game object made from
 * it, in a static that the functions here share. Binding comes first, from linked entries or
 * through dlopen, then CreateGame; DestroyGame and UninitializeGameScript undo those steps in
 * reverse. Each step checks the shared state and returns early when it does not apply. ResetEngine
 * runs the same teardown and then resets the engine's services one by one.
 */
#include "platform/engine/services/achievements_info.h"
#include "platform/engine/services/live_spa_data.h"
#include "platform/engine/core/process_binding.h"

#include "platform/engine/net/net_program.h"

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <filesystem>

#include "platform/engine/media/counters_system.h"
#include "platform/engine/media/debug_draw.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/model/anim_player.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/level/noise_log.h"
#include "platform/engine/physics/physics_world.h"
#include "platform/engine/media/game_requests.h"
#include "platform/engine/media/video_settings.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/services/input_capture.h"
#include "platform/engine/core/main_loop.h"
#include "platform/engine/model/anim_id_table.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/level/module_display.h"
#include "platform/engine/save/save_manager.h"
#include "platform/engine/services/precache_services.h"
#include "platform/engine/services/host_readiness.h"
#include "platform/engine/level/level_module_services.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/net/net_client.h"
#include "platform/engine/net/net_discovery.h"
#include "platform/engine/services/matchmaking_files.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/services/platform_events.h"
#include "platform/engine/ui/presentation_services.h"
#include "platform/engine/core/profiler.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_input.h"
#include "platform/engine/ui/ui_timeline.h"
#include "platform/filesystem/crash_log.h"
#include "platform/engine/core/cached_cast.h"

namespace {

// A non-null scriptManager means a library is bound, and a non-null game means one exists; the
// functions below test just these two. productFolder outlives DestroyGame and changes with the
// next CreateGame or when the library is unbound.
struct GameBinding {
  InitializeGameScriptDLLFn initialize = nullptr;
  ShutdownGameScriptDLLFn shutdown = nullptr;
  IScriptManager* scriptManager = nullptr;
  void* library = nullptr;  // set when the engine loaded the library itself
  IGame* game = nullptr;
  std::string productFolder;
};

GameBinding& Binding() {
  static GameBinding binding;
  return binding;
}

bool BindEntries(InitializeGameScriptDLLFn initialize, ShutdownGameScriptDLLFn shutdown, bool loadSymbolsNow) {
  GameBinding& binding = Binding();
  if (!initialize || !shutdown || binding.scriptManager) return false;
  IScriptManager* scriptManager = initialize();
  if (!scriptManager) return false;
  // Every record of the library registered while it loaded.
  if (!engine::rtti::ValidateRegistry()) return false;
  // Nothing is stored until the checks above have passed, so a refused library leaves the binding
  // empty and a later attempt can still succeed.
  binding.initialize = initialize;
  binding.shutdown = shutdown;
  binding.scriptManager = scriptManager;
  scriptManager->Initialize(&engine::Tools(), &engine::ObjectManager(), &engine::rtti::ClassLookup(), false,
                            loadSymbolsNow);
  engine::ObjectManager().SetScriptManager(scriptManager);
  engine::HostCallLog().Add("InitializeGameScript");
  return true;
}

// The game library comes only from the program's own folder: the name comes
// from a configuration file, and a path there would run any library's code.
bool IsPlainLibraryName(const std::string& name) {
  // Two dots are refused anywhere, so "a..b" fails as well as "../a". A lone "." would name the
  // program folder itself, which exists and would pass the lookup that follows.
  return name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos && name != ".";
}

// With "Game.dll", a file of that exact name wins; otherwise the answer is "libGame.so". The
// ending is matched by case and needs a stem before it, so "Game.DLL" becomes "libGame.DLL.so".
// The second path is not checked here: a missing file shows up when dlopen fails.
std::string ResolveGameLibraryPath(const std::string& name) {
  const std::filesystem::path folder = engine::ProgramFolder();
  if (std::filesystem::exists(folder / name)) return (folder / name).string();
  std::string stem = name;
  if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".dll") == 0) stem.resize(stem.size() - 4);
  return (folder / ("lib" + stem + ".so")).string();
}

}  // namespace

bool InitializeGameScriptFn(InitializeGameScriptDLLFn initialize, ShutdownGameScriptDLLFn shutdown) {
  return BindEntries(initialize, shutdown, false);
}

bool InitializeGameScript(void* /*instance*/, const char* libraryName, bool fastPDB) {
  if (!libraryName || !*libraryName || Binding().scriptManager) return false;
  if (!IsPlainLibraryName(libraryName)) {
    CrashLogWarning(
        "[InitializeGameScript] refused game library %s: only a file name in the program's folder is loaded\n",
        libraryName);
    return false;
  }
  const std::string path = ResolveGameLibraryPath(libraryName);
  // RTLD_NOW makes an unresolved function fail here, where it can be reported, rather than at its
  // first call during play. RTLD_LOCAL keeps the library's symbols from resolving references in
  // libraries loaded later.
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    CrashLogWarning("[InitializeGameScript] cannot load game library %s: %s\n", path.c_str(), dlerror());
    return false;
  }
  auto initialize = reinterpret_cast<InitializeGameScriptDLLFn>(dlsym(library, "InitializeGameScriptDLL"));
  auto shutdown = reinterpret_cast<ShutdownGameScriptDLLFn>(dlsym(library, "ShutdownGameScriptDLL"));
  if (!initialize || !shutdown) {
    CrashLogWarning("[InitializeGameScript] %s exports no game script entries\n", path.c_str());
    dlclose(library);
    engine::CodeUnloadCount().fetch_add(1, std::memory_order_relaxed);
    return false;
  }
  // The flag is inverted: fastPDB true passes loadSymbolsNow as false. On failure the handle is
  // closed here, since the binding has not taken it over.
  if (!BindEntries(initialize, shutdown, !fastPDB)) {
    dlclose(library);
    engine::CodeUnloadCount().fetch_add(1, std::memory_order_relaxed);
    return false;
  }
  // From here UninitializeGameScript closes the handle. For linked entries the field stays null,
  // which is how the teardown knows there is nothing to unload.
  Binding().library = library;
  return true;
}

IGame* CreateGame(const char* className, void* /*instance*/, int /*mode*/, const char* productFolder) {
  GameBinding& binding = Binding();
  if (!binding.scriptManager || binding.game) return nullptr;
  CRTTI* record = engine::rtti::FindClassByName(className);
  if (!record || !record->FromClass(IGame::GetNativeClass())) {
    CrashLogWarning("[CreateGame] %s is no game class\n", className ? className : "(null)");
    return nullptr;
  }
  // Instantiate, unlike CreateObject, does not run the create callback, so the game is bound and
  // handed to the script manager without OnCreate having been called here.
  IGSObject* object = engine::ObjectManager().Instantiate(record, "");
  IGame* game = dynamic_cast<IGame*>(object);
  if (!game) {
    // The object is null when the class is abstract or its creation failed; DeleteObject ignores
    // null, so both cases end here.
    engine::ObjectManager().DeleteObject(object);
    return nullptr;
  }
  binding.game = game;
  binding.productFolder = productFolder ? productFolder : "";
  binding.scriptManager->SetGlobalPointer(game);
  engine::HostCallLog().Add(std::string("CreateGame ") + record->GetClassNameA());
  return game;
}

void DestroyGame() {
  GameBinding& binding = Binding();
  if (!binding.game) return;
  // The other side hears of the end now, not by its time-out seconds later.
  if (engine::HasProgramNetwork()) engine::CloseProgramNetwork();
  IGame* game = binding.game;
  // Cleared before the deletion, so GetGame answers null while the game's OnDestroy runs and a
  // nested DestroyGame returns at once.
  binding.game = nullptr;
  // The library must not keep a pointer to a deleted game.
  if (binding.scriptManager) binding.scriptManager->SetGlobalPointer(nullptr);
  engine::ObjectManager().DeleteObject(game);
  engine::HostCallLog().Add("DestroyGame");
}

void UninitializeGameScript() {
  GameBinding& binding = Binding();
  if (!binding.scriptManager) return;
  DestroyGame();
  // Objects of game classes cannot outlive the code that deletes them.
  engine::ObjectManager().Reset();
  // Runs after the objects are gone, because game objects are deleted through the script manager,
  // and before dlclose, because the function's code lies in the library.
  binding.shutdown();
  if (binding.library) {
    dlclose(binding.library);
    engine::CodeUnloadCount().fetch_add(1, std::memory_order_relaxed);
  }
  // Empties every field, the product folder included, so that another library can be bound.
  binding = GameBinding{};
  engine::HostCallLog().Add("UninitializeGameScript");
}

namespace engine {

// Goes up by one after each dlclose in this file and is not set back by ResetEngine, so two equal
// readings mean no unload was counted between them.
std::atomic<uint64_t>& CodeUnloadCount() {
  static std::atomic<uint64_t> count{0};
  return count;
}

IScriptManager* GetScriptManager() { return Binding().scriptManager; }

IGame* GetGame() { return Binding().game; }

// The reference is to the binding's own string, so its text changes under a caller that keeps it
// across CreateGame or an unbind.
const std::string& GetProductFolder() { return Binding().productFolder; }

std::string ProgramFolder() {
  std::array<char, 4096> buffer{};
  // readlink writes no terminating zero, so the string is built from the returned length. On
  // failure that is -1 and the answer is the current folder; "/opt/game/bin" gives "/opt/game".
  const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0) return ".";
  return std::filesystem::path(std::string(buffer.data(), static_cast<size_t>(length))).parent_path().string();
}

void ResetEngine() {
  ModuleDisplay().Hide();
  UninitializeGameScript();
  // UninitializeGameScript returns early when no library is bound, so engine-created objects may
  // still be left to delete here.
  ObjectManager().Reset();
  SetTitleData(nullptr);
  ResetAchievementsInfo();
  Scheduler().Reset();
  FrameEndQueue().Reset();
  FrameHandlers().Reset();
  Network().Reset();
  Discovery().Reset();
  ResetNetworkClient();
  SetMatchmaking(nullptr);
  FileMatchmaking().Reset();
  Platform().Reset();
  FrameLoop().Reset();
  ResetMainLoop();
  SaveManager().Reset();
  Tools().Reset();
  ResetHostServices();
  MeshLibrary().Reset();
  AnimIdTables().Reset();
  DebugDraw().Clear();
  FXManager().Reset();
  NoiseLog().Reset();
  AnimationPlayer().Reset();
  Profiler().Reset();
  ResetGameRequests();
  video::Reset();
  ResetLevelServices();
  ResetHostReadiness();
  ResetPrecaching();
  capture::ResetCapture();
  CountersSystem().Reset();
  ResetPresentationServices();
  ui::ResetUIInput();
  ui::SetUITracePrinted(false);
  // Comes after the teardown, which logs entries of its own such as "DestroyGame".
  HostCallLog().Clear();
  PhysicsWorld().Reset();
  ui::ResetNamedFrameNames();
}

}  // namespace engine
