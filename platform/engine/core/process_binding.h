#pragma once
// Binding of the game library to the engine, as the launcher drives it:
// bind (linked entries or a library loaded by name), create the game, and
// tear both down again.

#include <string>

#include "platform/engine/core/script_manager.h"

#pragma GCC visibility push(default)

class IGame;

// Binds the game library whose entries the launcher links. Answers false when
// an entry is missing, a library is already bound or the library answers no
// script manager.
bool InitializeGameScriptFn(InitializeGameScriptDLLFn initialize, ShutdownGameScriptDLLFn shutdown);
// Loads the game library itself: a plain file name is looked for in the
// program's own folder only (as given, then as "lib<name>.so" with a ".dll"
// ending dropped); a name with a "/" is used as the path. `fastPDB` defers
// loading of the library's debug information to its first use.
bool InitializeGameScript(void* instance, const char* libraryName, bool fastPDB);
// Creates the game object of the registered class (which must derive from
// IGame) and hands it to the script manager. Null when no library is bound,
// a game already exists, or the class is unknown or no game.
IGame* CreateGame(const char* className, void* instance, int mode, const char* productFolder);
void DestroyGame();
// Destroys the game and every object the engine still owns, shuts the
// library down and unloads it when the engine loaded it.
void UninitializeGameScript();

namespace engine {

IScriptManager* GetScriptManager();
IGame* GetGame();
const std::string& GetProductFolder();
// The folder of the running program, without a trailing "/".
std::string ProgramFolder();
// Unbinds the game library and resets the object manager, the host services
// and the host-call log: the state of a freshly loaded engine.
void ResetEngine();

}  // namespace engine

#pragma GCC visibility pop
