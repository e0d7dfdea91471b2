#pragma once
// The library's only ways into the engine besides the engine's exported
// classes. The script manager sets them; nothing clears them, so code that
// may run before the engine has bound the library tests them for null.

class IClassLookup;
class IGame;
class IObjectManager;
class ITools;

extern ITools* g_pTools;
extern IObjectManager* g_pObjectManager;
extern IClassLookup* g_pClassLookup;
extern IGame* g_pGame;
