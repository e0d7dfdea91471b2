// The choice of the game-mode object for the level: which race mode runs it,
// with which laps, time limit and mutators.

#include <algorithm>
#include <cctype>
#include <string>

#include "foundation/Random.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Modules/ModuleGameModeSetup.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/net/net_session.h"

namespace {

// Chooses one game-mode object for the level, sets it up and later deletes it. A network client
// only prepares to receive the mode, while other machines pick a class from the race's mode
// number, a mode placed in the level, the server's mode number or a default. Laps, time limit and
// mutators are then applied through IModuleRaceModeSetup, and InitGameMode comes last so that it
// sees the finished set-up. The race source is a shared pointer read when the mode is chosen, so
// it has to be set before InitGameModeObject runs.
IModuleRaceSource* g_ModuleRaceSource = nullptr;
IModuleInstrumentation* g_ModuleInstrumentation = nullptr;

// Rows are searched from the top and the first match wins, so the numbers need not be sorted or
// contiguous. In single player 5 and 12 both give the time attack class, while 4 has no row.
struct ModeByNumber {
  int number;
  const char* className;
};

// The race definition's game-mode number in single player.
constexpr ModeByNumber kSingleModes[] = {
    {0, "GameModeKelvoSimpleRace"},     {1, "GameModeKelvoDetonator"},     {2, "GameModeKelvoStuntChallenge"},
    {3, "GameModeKelvoTimeChallenge"},  {5, "GameModeKelvoTimeAttack"},    {12, "GameModeKelvoTimeAttack"},
    {8, "GameModeKelvoArena"},          {9, "GameModeKelvoEliminator"},    {11, "GameModeKelvoGateChallenge"},
};

// The server description's network game-mode number.
constexpr ModeByNumber kNetModes[] = {
    {1, "GameModeKelvoStuntChallengeMultiplayer"}, {2, "GameModeKelvoDetonatorMultiplayer"},
    {3, "GameModeKelvoFreeRaceMultiplayer"},       {4, "GameModeKelvoArenaMultiplayer"},
    {5, "GameModeKelvoFlag"},                      {6, "GameModeKelvoEliminatorMultiplayer"},
};
// Also used when there is no race source, because the number is then -1 and matches no row.
constexpr const char* kNetDefaultMode = "GameModeKelvoSimpleRaceMultiplayer";
constexpr const char* kSimpleRaceMode = "GameModeKelvoSimpleRace";
constexpr const char* kArenaMode = "GameModeKelvoArena";
constexpr const char* kFlagMode = "GameModeKelvoFlag";
// Race set-up (laps, mutators, flag hold time) is gated on this class, while InitGameMode is gated
// on the wider kGameModeBase.
constexpr const char* kRaceModeBase = "GameModeKelvo";
constexpr const char* kGameModeBase = "GameMode";
// The same number as the gate challenge row of kSingleModes, but compared with the tournament
// race's mode rather than with the race's own.
constexpr int kGateChallengeMode = 11;
// Stands for a race without a lap limit. Outside a gate challenge, a tournament race holding
// exactly this value is changed to kDefaultLoops.
constexpr int kUnlimitedLoops = 1000;
constexpr int kDefaultLoops = 3;

// The name is the spelling used in a race's mutator lists, compared exactly and with case; the
// class name is what gets created.
struct MutatorName {
  const char* name;
  const char* className;
};
constexpr MutatorName kMutators[] = {
    {"BoostMadness", "MutatorBoostMadness"}, {"FreeRace", "MutatorFreeRace"},
    {"Event", "MutatorEvent"},               {"NoBoost", "MutatorNoBoost"},
    {"NoCollisions", "MutatorNoCollisions"}, {"ForceFPP", "MutatorForceFPP"},
};

// The result points to a string literal, so it stays valid and must not be freed. A null result
// means that the number has no row.
const char* ModeClassOf(const ModeByNumber* table, size_t count, int number) {
  for (size_t i = 0; i < count; ++i) {
    if (table[i].number == number) return table[i].className;
  }
  return nullptr;
}

// Answers false for a null object and for a class name that the lookup doesn't find, so callers
// may pass a mode whose creation failed.
bool IsOfClass(IGSObject* object, const char* className) {
  CRTTI* record = FindGameClass(className);
  return object && record && object->GetRTTI()->FromClass(record);
}

std::string LowerModeText(std::string text) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values other than
  // EOF, which a plain char can hold for non-ASCII bytes.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

void SetModuleInstrumentation(IModuleInstrumentation* instrumentation) { g_ModuleInstrumentation = instrumentation; }
IModuleInstrumentation* GetModuleInstrumentation() { return g_ModuleInstrumentation; }

// The pointer is only stored, not owned: nothing here deletes it, and null is accepted because the
// users below check for it.
void SetModuleRaceSource(IModuleRaceSource* source) { g_ModuleRaceSource = source; }
IModuleRaceSource* GetModuleRaceSource() { return g_ModuleRaceSource; }

namespace module_game_mode {

// Null for a number without a row, such as 4, so the caller has to check the result.
const char* SinglePlayerModeClass(int number) { return ModeClassOf(kSingleModes, std::size(kSingleModes), number); }

// Returns copies in table order, in the exact spelling that AttachMutatorByName accepts.
std::vector<std::string> MutatorNames() {
  std::vector<std::string> names;
  for (const MutatorName& entry : kMutators) names.emplace_back(entry.name);
  return names;
}

// The name the tournament knows a network level's race by.
std::string TournamentLookupName(const std::string& scriptPath, int raceNumber, bool& isArena) {
  std::string name = scriptPath;
  // Either kind of separator is accepted. The folder goes before the extension, so that a dot in a
  // folder name can't cut the text too early: "a.b/Tor_02.x" becomes "Tor_02.x" and then "Tor_02".
  const size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  const size_t dot = name.find('.');
  if (dot != std::string::npos) name.erase(dot);
  // Only the first five characters count, in any case, so "ArenaSmall" is an arena too. The
  // returned name is then empty, so callers must look at isArena before they use it.
  isArena = LowerModeText(name.substr(0, 5)) == "arena";
  if (isArena) return "";
  const size_t underscore = name.find('_');
  const std::string head = underscore == std::string::npos ? name : name.substr(0, underscore);
  const std::string number = std::to_string(raceNumber);
  // Numbers below 10 are padded to two digits: "Tor_02" with race 7 gives "race track 07", and
  // with race 12 "race track 12". The digits in the file name are not used.
  if (LowerModeText(head) == "tor") return (raceNumber < 10 ? "race track 0" : "race track ") + number;
  // The head keeps its original case, as only the comparison was lowered: "City_Night" with race 3
  // gives "City_03".
  return head + (raceNumber < 10 ? "_0" : "_") + number;
}

}  // namespace module_game_mode

namespace {

// A null name or an unknown class gives null, so the result of a table lookup can be passed in
// directly.
IGSObject* CreateModeChild(BrimelModule& module, const char* className) {
  CRTTI* record = className ? FindGameClass(className) : nullptr;
  return record ? module.CreateObject(record, true, nullptr) : nullptr;
}

// The server's mode of a network game is copied to every client.
IGSObject* CreateNetModeChild(BrimelModule& module, const char* className) {
  CRTTI* record = className ? FindGameClass(className) : nullptr;
  if (!record) return nullptr;
  // The networked creation is tried first; if it gives nothing, the object is made the local way
  // so that the server still has a mode to run.
  if (IGSObject* made = module.CreateObjectNet(record, 0, nullptr)) return made;
  return module.CreateObject(record, true, nullptr);
}

// An unknown name is ignored. A known name ends the search even if its object couldn't be created,
// and in that case nothing is added to the mode.
void AttachMutatorByName(BrimelModule& module, IModuleRaceModeSetup& mode, const std::string& name) {
  for (const MutatorName& entry : kMutators) {
    if (name != entry.name) continue;
    if (IGSObject* mutator = CreateModeChild(module, entry.className)) mode.AddMutator(mutator);
    return;
  }
}

// Keeps the order of the list and doesn't filter it, so a name listed twice is attached twice.
void AttachMutatorList(BrimelModule& module, IModuleRaceModeSetup& mode, const std::vector<std::string>& names) {
  for (const std::string& name : names) AttachMutatorByName(module, mode, name);
}

// Each candidate is drawn once, taken at r <= 500 of 0..999.
void AttachCandidateMutators(BrimelModule& module, IModuleRaceModeSetup& mode,
                             const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    // The draws are independent, so a race may end up with none of its candidates or with all of
    // them. The values 0 to 500 are 501 of the 1000, a shade over half.
    const int draw = RandomIntInRange(0, 1000);
    if (draw <= 500) AttachMutatorByName(module, mode, name);
  }
}

// Runs only for a network mode created from the server's mode number; a placed or named mode
// doesn't pass through here. It reads GetCurrentRaceInfo, while the single-player path uses
// GetRaceInfo.
void SetUpNetworkRace(BrimelModule& module, IGSObject* created, IModuleRaceSource* source) {
  IModuleRaceInfo* race = source ? source->GetCurrentRaceInfo() : nullptr;
  auto* mode = dynamic_cast<IModuleRaceModeSetup*>(created);
  if (!race || !mode || !IsOfClass(created, kRaceModeBase)) return;
  // The two lists are alternatives: as soon as there are candidates, the fixed list is not used,
  // even if every draw fails.
  if (!race->GetCandidateMutators().empty()) {
    AttachCandidateMutators(module, *mode, race->GetCandidateMutators());
  } else {
    AttachMutatorList(module, *mode, race->GetMutators());
  }
  // A set-up that chose no hold time leaves the mode's own: a hold time of
  // none would hand the race to whoever touches the flag first.
  if (IsOfClass(created, kFlagMode) && race->GetFlagHoldTime() > 0) {
    mode->SetHoldTimeToWin(static_cast<float>(race->GetFlagHoldTime()));
  }
}

// The mode keeps its own lap count when there is no source, no level race or no tournament race of
// the derived name.
void SetNetworkLaps(IModuleRaceModeSetup& mode, IModuleRaceSource* source) {
  std::string script;
  int raceNumber = 0;
  if (!source || !source->GetNetLevelRace(script, raceNumber)) return;
  bool isArena = false;
  const std::string name = module_game_mode::TournamentLookupName(script, raceNumber, isArena);
  // An arena has no lookup name, so it must be settled before the search below; it is run as a
  // single lap.
  if (isArena) {
    mode.SetLoopsToFinish(1);
    return;
  }
  if (const IModuleTournamentRace* found = source->FindTournamentRace(name)) mode.SetLoopsToFinish(found->GetLoops());
}

// Corrects the lap values in the race object itself, so later readers of the race see the changed
// numbers too. A race without a tournament entry keeps its values.
void SetSinglePlayerLaps(BrimelModule& module, IModuleRaceModeSetup& mode, IModuleRaceInfo& race) {
  if (const IModuleTournamentRace* tournament = race.GetTournamentRace()) {
    if (tournament->GetGameMode() != kGateChallengeMode) {
      // A stored 1000 becomes 3 while a stored 5 stays 5; the maximum and the current laps are
      // tested separately.
      if (race.GetLoopsMax() == kUnlimitedLoops) race.SetLoopsMax(kDefaultLoops);
      if (race.GetLoops() == kUnlimitedLoops) race.SetLoops(kDefaultLoops);
    } else {
      race.SetLoops(kUnlimitedLoops);
      race.SetLoopsMax(kUnlimitedLoops);
      // The limit is handed over in seconds: 2 minutes and 30 seconds become 150.
      mode.SetTimeLimit(static_cast<float>(tournament->GetTimeMinutes() * 60 + tournament->GetTimeSeconds()));
      mode.SetupEventGates(tournament->GetGates());
    }
  }
  // Has to follow the corrections above, because it reads back the lap count they may have
  // replaced.
  mode.SetLoopsToFinish(race.GetLoops());
  AttachMutatorList(module, mode, race.GetMutators());
}

// The action games a server may be told to play by name (its settings'
// Map line or -gamemode) on a network level of the action framework.
struct ModeByName {
  // Matched exactly, so the game state must hold the name in lower case: "Deathmatch" would not be
  // found.
  const char* name;
  const char* className;
};
constexpr ModeByName kActionModes[] = {
    {"teamdeathmatch", "GameModeTeamDeathmatch"}, {"teamwanted", "GameModeTeamWanted"},
    {"events", "GameModeEvents"},                 {"skirmish", "GameModeSkirmish"},
    {"deathmatch", "GameModeDM"},                 {"wanted", "GameModeWanted"},
};

const char* ActionModeClassOf(const std::string& name) {
  for (const ModeByName& entry : kActionModes) {
    if (name == entry.name) return entry.className;
  }
  return nullptr;
}

// A network level may place its own game mode, with its rules in its
// fields (a round game's length and rounds): that one runs the level.
IGSObject* FindPlacedGameMode(BrimelModule& module) {
  CRTTI* record = FindGameClass(kGameModeBase);
  if (!record) return nullptr;
  for (IGSObject* object : module.GetObjects()) {
    // Both tests count: an object of a mode class without the level-load flag is passed over. If
    // several qualify, the first in object order is taken.
    if ((object->GetGSOFlags() & kGSOFlagLevelLoad) != 0 && object->GetRTTI()->FromClass(record)) return object;
  }
  return nullptr;
}

}  // namespace

void BrimelModule::InitGameModeObject() {
  // Without a game object this is false and the client branch is skipped too, so the level is set
  // up like a local game.
  const bool netGame = g_pGame && g_pGame->IsNetGame();
  if (g_pGame && !g_pGame->IsServer()) {
    if (netGame) {
      // The mode arrives by replication; the client only gets ready for it.
      SetReplicationFreq(12.5f, 50.0f);
      engine::Network().SetReplicationLevel(this);
      if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_BrimelModuleNetLevelLoadedMethod));
      return;
    }
    // Neither server nor network client: a plain simple race is started with no laps or mutators
    // applied, and m_GameModeId is left alone.
    if (auto* start = dynamic_cast<IModuleGameModeStart*>(CreateModeChild(*this, kSimpleRaceMode))) {
      start->InitGameMode();
    }
    return;
  }
  IModuleRaceSource* source = GetModuleRaceSource();
  IModuleRaceInfo* race = source ? source->GetRaceInfo() : nullptr;
  IGSObject* created = nullptr;
  // A mode number without a row leaves nothing created, and the default at the end of the chain
  // takes over.
  if (race && !netGame) {
    created = CreateModeChild(*this, ModeClassOf(kSingleModes, std::size(kSingleModes), race->GetGameMode()));
  }
  // A mode named for a level that places its own: the named one runs, and
  // the placed one (on every machine) is never set up.
  if (!created && netGame) {
    IGSObject* placed = FindPlacedGameMode(*this);
    // The server's name counts only if the level places a mode of its own; otherwise the network
    // mode number decides.
    const char* named = placed ? ActionModeClassOf(g_BrimelGameState.gameModeName) : nullptr;
    // If the placed mode already is of the named class it is kept, and no second one is created.
    // It also serves as the fallback when the creation fails.
    if (named && !IsOfClass(placed, named)) created = CreateNetModeChild(*this, named);
    if (created) {
      CrashLog("[BrimelModule] the server plays %s, named \"%s\"\n", named, g_BrimelGameState.gameModeName.c_str());
    }
    if (!created) created = placed;
  }
  if (!created && netGame) {
    const int number = source ? source->GetNetGameModeNumber() : -1;
    const char* className = ModeClassOf(kNetModes, std::size(kNetModes), number);
    created = CreateNetModeChild(*this, className ? className : kNetDefaultMode);
    SetUpNetworkRace(*this, created, source);
  } else if (!created) {
    // Reached only outside network games. This name is compared with a capital letter, unlike the
    // names in kActionModes.
    const bool arena = g_BrimelGameState.gameModeName == "Arena";
    // The arena race is selected before its mode is created, so the mode starts with that choice
    // already made.
    if (arena && source) source->SelectStartupArenaRace();
    created = CreateModeChild(*this, arena ? kArenaMode : kSimpleRaceMode);
  }
  // The ID is kept rather than the pointer, and DestroyGameModeObject looks the object up again
  // through it.
  m_GameModeId = created ? created->GetID() : 0;
  // Modes outside the race family, such as the action games, skip the laps. A placed race mode
  // gets its network laps here although SetUpNetworkRace didn't run for it.
  if (auto* mode = dynamic_cast<IModuleRaceModeSetup*>(created); mode && IsOfClass(created, kRaceModeBase)) {
    if (netGame) {
      SetNetworkLaps(*mode, source);
    } else if (race) {
      SetSinglePlayerLaps(*this, *mode, *race);
    }
  }
  // Must stay the last step: laps, time limit, gates and mutators are in place by now.
  if (auto* start = dynamic_cast<IModuleGameModeStart*>(created); start && IsOfClass(created, kGameModeBase)) {
    start->InitGameMode();
  }
}

// Keeps the two members in step: m_GameModeFlow is the same object seen through another interface,
// or null if the mode lacks it. Passing null clears both.
void BrimelModule::SetCurrentGameMode(IGSObject* mode) {
  m_GameMode = mode;
  m_GameModeFlow = dynamic_cast<IModuleGameModeFlow*>(mode);
}

void BrimelModule::DestroyGameModeObject() {
  // A client didn't choose the mode, so it doesn't delete it either.
  if (g_pGame && !g_pGame->IsServer()) return;
  IGSObject* mode = m_GameModeId ? engine::ObjectManager().FindObjectByID(m_GameModeId) : nullptr;
  // Covers a mode that was made current without its ID being recorded here, or whose ID is no
  // longer found.
  if (!mode) mode = m_GameMode;
  m_GameModeId = 0;
  // The members are cleared before the deletion, so that code running during it can't reach the
  // dying mode through them.
  SetCurrentGameMode(nullptr);
  if (mode && g_pObjectManager) g_pObjectManager->DeleteObject(mode);
}
