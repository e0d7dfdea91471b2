// The race game object's platform-facing services: its part of the session
// report, the platform's rich presence, the texts of the save-data dialog,
// the gates and shortcuts of a track by the player's unlocks, the loading
// pictures, the level movies placed at the player's vehicle, and the
// managers that run with every frame.

#include <algorithm>
#include <cctype>
#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Levels/LevelLoadInterfaces.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Intro/IntroGameLink.h"
#include "games/RoriRUR/Game/Game/VardexSpy.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/services/platform_events.h"
#include "platform/engine/ui/presentation_services.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/save/save_data_utility.h"
#include "platform/engine/services/tools.h"
#include "race/Game/KelvoGame.h"
#include "race/Game/KelvoGameHooks.h"
#include "race/Game/KelvoPresenceHooks.h"

namespace {

// Values for the presence mode context. GetPresenceMode picks one, and UpdateRichPresence also
// branches on it to decide which other contexts it publishes.
constexpr int kPresenceModeMenu = 0;
constexpr int kPresenceModeSignedIn = 1;
constexpr int kPresenceModeSingle = 2;
constexpr int kPresenceModeNetwork = 3;
constexpr int kPresenceModeOwnRace = 4;
// Session counters for which the single-player level measures the frame
// rate by hand (the counter's first and second sessions).
constexpr int32_t kManualFpsCounters[] = {1, 3};

constexpr size_t kSaveProfileNameLimit = 64;
constexpr int kSaveMessageMinWidth = 24;
constexpr int kSaveMessageCharPixels = 16;
constexpr uint64_t kSaveGameBytes = 4u * 1024u * 1024u;
constexpr uint64_t kSaveSmallBytes = 512u * 1024u;

struct SinglePresenceKind {
  int raceKind;
  int value;
};
// Race kind to presence value. Kinds 5 and 12 share the value 2; a kind without an entry, such as
// 7, ends as 0 in GetSinglePlayerPresenceValue.
constexpr SinglePresenceKind kSinglePresenceKinds[] = {{2, 1}, {3, 3}, {5, 2}, {12, 2}, {8, 4}};

// An installed class lookup answers alone: a name it does not find is not tried again in the
// by-name search, which serves only when no lookup is installed.
CRTTI* PresenceFindClass(const char* className) {
  return g_pClassLookup ? g_pClassLookup->FindClass(className) : engine::rtti::FindClassByName(className);
}

// Walks the live objects and returns the first match, so with several objects of the class the
// object manager's order decides. Null when the class is unknown or nothing of it is alive.
IGSObject* PresenceFindLive(const char* className) {
  CRTTI* record = PresenceFindClass(className);
  if (!record) return nullptr;
  for (IGSObject* object : engine::ObjectManager().GetObjects()) {
    if (object->GetRTTI()->FromClass(record)) return object;
  }
  return nullptr;
}

bool PresenceIsOfClass(const IGSObject* object, const char* className) {
  CRTTI* record = PresenceFindClass(className);
  return object && record && object->GetRTTI()->FromClass(record);
}

// Null while no race mode object is alive, when the one found does not offer IKelvoRaceMode, or
// when the mode has no vehicle.
IControlObject* PresencePlayerVehicle() {
  auto* mode = dynamic_cast<IKelvoRaceMode*>(PresenceFindLive(kelvo_hooks::kRaceModeClassName));
  return mode ? mode->GetPlayerVehicle() : nullptr;
}

bool PresenceEqualsNoCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    // The casts keep characters above 127 from reaching tolower as negative values, for which its
    // behaviour is undefined.
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
  }
  // The loop stops at the end of the shorter text, so only two texts that end together are equal:
  // "gate" against "gate_dancer.msh" compares the terminator with '_' and fails.
  return *a == *b;
}

bool IsLockedGate(const IGSObject* object) {
  const auto* model = dynamic_cast<const ModelObject*>(object);
  if (!model) return false;
  const char* mesh = model->GetMeshName();
  const bool gateMesh = PresenceEqualsNoCase(mesh, "gate_dancer.msh") || PresenceEqualsNoCase(mesh, "ring_dancer.msh");
  // The mesh may be written in either case, but the skin must be exactly "Blue"; the same mesh
  // with another skin is not a locked gate.
  return gateMesh && std::string(model->GetSkinName()) == "Blue";
}

std::wstring SaveText(const char* key) {
  // Without the tools service the key itself is widened character by character and shown in place
  // of the translation.
  if (!g_pTools) return std::wstring(key, key + std::char_traits<char>::length(key));
  const qrv::wstring text = g_pTools->TranslateText(key);
  return std::wstring(text.c_str(), text.length());
}

// Empty when there is no valid current user; a longer name is cut to its first 64 wide characters.
std::wstring SaveProfileName() {
  const CPlatformService& platform = engine::Platform();
  if (!platform.IsCurrentUserValid()) return {};
  const qrv::wstring wide = ToWideString(platform.GetProfileName(platform.GetCurrentUser()).c_str());
  std::wstring name(wide.c_str(), wide.length());
  if (name.size() > kSaveProfileNameLimit) name.resize(kSaveProfileNameLimit);
  return name;
}

// Null stands for an operation without a message, for example 2 or 3; the caller then leaves the
// message empty.
const char* SaveMessageKey(int operation) {
  switch (operation) {
    case 0: return "&PS3_LOADING_SAVE_DATA&";
    case 4: return "&PS3_LOADING_TROPHIES&";
    case 5: return "&PS3_SAVING_TROPHIES&";
    case 6: return "&PS3_CHECKING_FREE_SPACE&";
    default: return nullptr;
  }
}

}  // namespace

void KelvoGame::ReportSessionTelemetry() {
  BrimelGame::ReportSessionTelemetry();
  // The hand-measured frame rate reports to the collector and to nobody
  // else: without telemetry it would only cost frames.
  if (!VardexSpy::GetDataCollector() || !g_pSettings) return;
  const int32_t counter = g_pSettings->m_SessionCounter;
  if (std::find(std::begin(kManualFpsCounters), std::end(kManualFpsCounters), counter) ==
      std::end(kManualFpsCounters)) {
    return;
  }
  ILevel* module = g_BrimelGameState.activeGameModule;
  // Instrumentation is created only for the single-player module; with no active module the class
  // test is already false.
  if (!PresenceIsOfClass(module, kelvo_hooks::kSingleModuleClassName)) return;
  if (auto* instrumented = dynamic_cast<IKelvoInstrumentedModule*>(module)) instrumented->CreateInstrumentation(false);
}

int KelvoGame::GetPresenceMode() const {
  bool playing = g_BrimelGameState.activeGameModule != nullptr;
  if (!playing && GetLevelLoadState().loadInProgress) {
    const auto* info = dynamic_cast<const IGameInitInfo*>(g_BrimelGameState.currentInitInfo);
    // A single-player level counts as playing while it still loads, provided its map id is valid.
    // A network level does not count until its module is active.
    playing = info && !info->IsNetGameInitInfo() && GetCurrentLevelMapId() >= 0;
  }
  if (!playing) {
    const CPlatformService& platform = engine::Platform();
    const bool signedIn = platform.IsCurrentUserValid() && platform.IsSignedIn(platform.GetCurrentUser());
    // Both conditions must hold: a signed-in user who has not yet passed the intro's start screen
    // is still shown as being in the menu.
    return signedIn && g_bIntroStartScreenDone ? kPresenceModeSignedIn : kPresenceModeMenu;
  }
  if (IsNetGame()) return kPresenceModeNetwork;
  const auto* rules = dynamic_cast<const IKelvoRaceRules*>(GetKelvoLogic());
  const RaceInfo* race = g_KelvoLogic.currentRace;
  return race && rules && rules->HasRacePresenceFlag(race) ? kPresenceModeOwnRace : kPresenceModeSingle;
}

void KelvoGame::SetPresenceModeContext(int mode) { engine::SetPresenceContext(kPresenceContextMode, mode); }

// A network game answers -1, while a missing race, missing rules or an unlisted kind answers 0.
// UpdateRichPresence asks only outside network games, so it does not publish the -1.
int KelvoGame::GetSinglePlayerPresenceValue() const {
  if (IsNetGame()) return -1;
  const RaceInfo* race = g_KelvoLogic.currentRace;
  if (!race) return 0;
  const auto* rules = dynamic_cast<const IKelvoRaceRules*>(GetKelvoLogic());
  if (!rules) return 0;
  const int kind = rules->GetRaceKind(race);
  for (const SinglePresenceKind& entry : kSinglePresenceKinds) {
    if (entry.raceKind == kind) return entry.value;
  }
  return 0;
}

void KelvoGame::UpdateRichPresence() {
  const int mode = GetPresenceMode();
  SetPresenceModeContext(mode);
  // Signed in but not playing, only the mode is published. The menu mode does not stop here and
  // goes on to the contexts below.
  if (mode == kPresenceModeSignedIn) return;
  const CPlatformService& platform = engine::Platform();
  // 0 is a game without network, 1 an unranked and 2 a ranked network game.
  const int type = !IsNetGame() ? 0 : (platform.IsRankedGame() ? 2 : 1);
  engine::SetPresenceContext(kPresenceContextGameType, type);
  if (type == 0) {
    engine::SetPresenceContext(kPresenceContextTrack, GetCurrentLevelSortKey());
    // An own race is described by its mode and track alone; the single mode value is not written
    // for it.
    if (mode != kPresenceModeOwnRace) {
      engine::SetPresenceContext(kPresenceContextSingleMode, GetSinglePlayerPresenceValue());
    }
    return;
  }
  engine::SetPresenceContext(kPresenceContextValue, m_PresenceValue);
  // A private session publishes its type and value but neither its net mode nor its track.
  if (platform.IsPrivateSession()) return;
  engine::SetPresenceContext(kPresenceContextNetMode, GetCurrentNetMapModeNumber());
  engine::SetPresenceContext(kPresenceContextTrack, GetCurrentLevelSortKey());
}

void KelvoGame::GetSaveDataUtilityContext(SSaveDataUtilityContext& context) {
  const std::string prefix = engine::GetSaveDirectoryPrefix();
  // Kept apart because case 6 overwrites context.operation, while the message and the indicator
  // picture below must still follow the operation that was asked for.
  const int operation = context.operation;
  context.icon = "ICON0.PNG";
  context.backgroundPicture = "PIC1_sg.PNG";
  context.indicatorPicture = "SaveLoad_Indicator.png";
  context.listParameter = "SYSTEM";
  switch (operation) {
    case 2:
    case 3:
      context.title = SaveText("&GameName&");
      context.subtitle = SaveProfileName();
      context.detail = SaveText("&PS3_SAVE_DETAILS&");
      context.directoryName = prefix + "-SG-";
      break;
    case 4:
    case 5:
      context.title = context.subtitle = SaveText("&GameName&");
      context.detail = SaveText("&PS3_TROPHIES_DETAILS&");
      context.directoryName = prefix + "-TRP-";
      break;
    case 6:
      // The free-space check is handed on as operation 3 on a dummy directory, together with the
      // three real directories it has to make room for. Names and sizes are paired by position: 4
      // MB for -SG- and 512 KB each for -TRP- and -SETT-, 5 MB in all. Title, subtitle and detail
      // stay as the caller left them.
      context.operation = 3;
      context.directoryName = prefix + "-DUMMY";
      context.setDirectories = {prefix + "-SG-", prefix + "-TRP-", prefix + "-SETT-"};
      context.setSizes = {kSaveGameBytes, kSaveSmallBytes, kSaveSmallBytes};
      context.setBackgroundPictures.fill(context.backgroundPicture);
      context.setIcons.fill(context.icon);
      break;
    // Operations 0 and 1 and unknown values are treated as the options data.
    default:
      context.title = SaveText("&GameName&");
      context.subtitle = SaveProfileName();
      context.detail = SaveText("&PS3_OPTIONS_DETAILS&");
      context.directoryName = prefix + "-SETT-";
      break;
  }
  const char* messageKey = SaveMessageKey(operation);
  context.message = messageKey ? SaveText(messageKey) : std::wstring();
  if (operation == 0) context.indicatorPicture.clear();
  // The width is counted in characters of 16 pixels: a 1280 pixel screen gives 80 per line, and a
  // screen under 384 pixels still gets 24.
  WrapMessageText(context.message, std::max(kSaveMessageMinWidth, GetScreenWidth() / kSaveMessageCharPixels));
}

void KelvoGame::PrepareGatesAndShortcuts(const std::vector<IGSObject*>& objects) {
  if (g_KelvoLogic.currentLogicIndex == -1) return;
  IKelvoLogicRecord* record = GetKelvoLogic();
  if (!record) return;
  const auto* rules = dynamic_cast<const IKelvoRaceRules*>(record);
  const auto* unlocks = dynamic_cast<const IKelvoTournamentUnlocks*>(g_KelvoManagers.tournamentManager);
  const RaceInfo* race = g_KelvoLogic.currentRace;
  const bool net = IsNetGame();
  // Any one source opens them: a network game, the tournament unlocks for the current race, or the
  // record's own rules. Without a race or a tournament manager only the other two can.
  const bool shortcutsOpen = net || (race && unlocks && unlocks->AreShortcutsUnlocked(race)) ||
                             (rules && rules->AreShortcutsOpen());
  const bool gatesOpen =
      net || (race && unlocks && unlocks->AreGatesUnlocked(race)) || (rules && rules->AreGatesOpen());
  if (shortcutsOpen && gatesOpen) return;
  for (IGSObject* object : objects) {
    if (!object) continue;
    // The fragment may stand anywhere in the object's name, but its case must match. Both tests
    // run for each object, as shortcuts and gates are closed independently.
    if (!shortcutsOpen && std::string(object->GetName()).find("rcut_") != std::string::npos) {
      DeactivateTree(dynamic_cast<IControlObject*>(object));
    }
    // This cast cannot fail, because IsLockedGate is true only for a ModelObject.
    if (!gatesOpen && IsLockedGate(object)) dynamic_cast<ModelObject*>(object)->Disappear(nullptr);
  }
}

void KelvoGame::RefreshLoadingPictures(bool first, bool second) {
  (void)first;  // only the chooser's flag matters to the race game
  auto* pictures = dynamic_cast<IKelvoLoadingPictures*>(PresenceFindLive(kelvo_hooks::kBackgroundLoadingClassName));
  if (!pictures) return;
  // Slots are released before the choice because ChoosePictures fills only empty ones; a slot
  // still holding its texture would keep the old picture.
  for (int slot = IKelvoLoadingPictures::kSlotCount - 1; slot >= 0; --slot) {
    if (pictures->SlotHoldsTexture(slot)) pictures->ReleaseSlot(slot);
  }
  pictures->ChoosePictures(second);
}

void KelvoGame::PlaceMovieAtPlayer(const char* movie, const char* node) {
  ILevel* level = g_BrimelGameState.activeGameModule;
  IControlObject* vehicle = PresencePlayerVehicle();
  // Without an active level or a player vehicle the movie stays where it is.
  if (!level || !vehicle) return;
  level->SetMovieNewXform(movie, vehicle->GetWorldMatrix(), node);
}

void KelvoGame::UpdateFrameManagers(IGSObject* manager) {
  // A manager that does not offer the per-frame interface, or a null one, is passed over.
  if (auto* frame = dynamic_cast<IKelvoFrameManager*>(manager)) frame->UpdateFrame();
}
