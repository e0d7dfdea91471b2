// Restart and quick save of a single-player level. The level keeps two save
// images in memory: the restart point (the level start, replaced by every
// quick or automatic save) and a copy of the level start taken lazily the
// first time it is read. Quick requests wait for the end of the frame; the
// highest-ranking request of a frame wins.

#include <algorithm>
#include <cstring>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/AI/AISharedState.h"
#include "games/RoriRUR/Game/Campaign/SaveSlots.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Input/ForceFeedbackManager.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Levels/LevelLoadInterfaces.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Modules/ModuleSoundLinks.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/media/game_requests.h"
#include "platform/engine/services/host_readiness.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/level/level_module_services.h"
#include "platform/engine/core/profiler.h"
#include "platform/engine/save/save_chunks.h"
#include "platform/engine/core/scheduler.h"
#include "platform/filesystem/fs.h"

extern const CRTTIVoidMethod g_BrimelModuleSingleQuickLoadSaveOnFrameEndMethod;
extern const CRTTIVoidMethod g_BrimelModuleSingleDuelDelayedSGUpdateMethod;
extern const CRTTIVoidMethod g_BrimelModuleSingleDelayedSGUpdateMethod;
extern const CRTTIVoidMethod g_BrimelModuleSingleRefreshSecretsOnLevelMethod;
extern const CRTTIVoidMethod g_BrimelModuleCallRegisterKeyRequestMethod;

namespace {

// Headless the host's tick is the frame clock and stands still inside a
// frame, so the wait for the host is bounded by polls, one a millisecond.
constexpr int kHostReadyPollLimit = 500;
constexpr int kSoundMaskSave = 7;
constexpr uint32_t kFeedbackSaveReason = 32;
constexpr const char* kOutBufferVariable = "i_out_buffer_on";
constexpr const char* kLevelSingletons[] = {"CalcManager",     "GridManager",     "NoiseManager",
                                            "TransportSystem", "TacticalAdvisor", "TeamScreamManager"};

ForceFeedbackManagerBase* SaveFeedback(IGSObject* manager) { return dynamic_cast<ForceFeedbackManagerBase*>(manager); }

// A save name becomes a file under the write directory: nothing that could
// lead the picture out of it is taken.
bool IsPlainSaveName(const std::string& name) {
  return !name.empty() && name.find_first_of("/\\:") == std::string::npos && name.find("..") == std::string::npos;
}

IGSObject* FirstOfClass(const ILevel& level, const char* className) {
  CRTTI* record = FindGameClass(className);
  if (!record) return nullptr;
  const std::vector<IGSObject*> found = level.GetObjectsOfClass(record);
  return found.empty() ? nullptr : found.front();
}

ISaveGame* AsSaveable(IGSObject* object) { return dynamic_cast<ISaveGame*>(object); }

// The level's managers whose state a load finishes after the module's own.
constexpr const char* kPostLoadManagers[] = {"CalcManager", "GridManager", "NoiseManager", "TacticalAdvisor"};

IGSObject* LoadRef(ISaveFile* file) { return dynamic_cast<IGSObject*>(SgLoadObjectRef(file)); }

}  // namespace

// ---- the two memories ----------------------------------------------------------------

void BrimelModuleSingle::RefreshStartSaveBackup() {
  if (!m_StartSaveBackupStale) return;
  m_StartSaveBackup = m_StartSaveMemory;
  m_StartSaveBackupStale = false;
}

SgMemory* BrimelModuleSingle::GetStartSaveMemory() {
  RefreshStartSaveBackup();
  return &m_StartSaveMemory;
}

SgMemory& BrimelModuleSingle::GetStartSaveBackup() {
  RefreshStartSaveBackup();
  return m_StartSaveBackup;
}

void BrimelModuleSingle::RestoreStartSaveFromBackup() {
  RefreshStartSaveBackup();
  m_StartSaveMemory = m_StartSaveBackup;
}

void BrimelModuleSingle::RestartLevelFromStart() {
  if (GetStartSaveBackup().IsEmpty()) return;
  RestoreStartSaveFromBackup();
  PerformQuickLoad();
}

void BrimelModuleSingle::PerformQuickLoad() {
  if (m_StartSaveMemory.IsEmpty()) return;
  if (ILevel* menu = g_GameMenuModules.mainMenuModule) menu->Activate(false);
  m_Restarting = 1;
  engine::HostLevelChangeNotice();
  if (IsActive()) {
    Activate(false);
    Activate(true);
  }
  PauseLevelSounds();
  PauseLevelStreams();
  RefreshStartSaveBackup();
  if (auto* menu = dynamic_cast<ILevel*>(m_MenuModule)) menu->Activate(true);
  // The memory names the level it holds: its header goes into the game's
  // description first, so the load knows it is this level again and reads
  // the memory into it.
  if (auto* description = dynamic_cast<ISgPreObject*>(g_BrimelGameState.currentInitInfo)) {
    SgController::GetInstance().ReadSaveHeader(&m_StartSaveMemory, "", description, nullptr);
  }
  BrimelGame::LoadLevel("", &m_StartSaveMemory);
}

// ---- saving ------------------------------------------------------------------------------

// Only an init info whose games start again from a save lets the level
// start be saved (a network game's never does).
bool BrimelModuleSingle::InitInfoMaySave() const {
  const auto* info = dynamic_cast<const IGameInitInfo*>(m_InitInfo);
  return info && info->IsRestoringFromSave();
}

// A level without the HUD manager hides no layer.
bool BrimelModuleSingle::IsHudLayerShown(int layer) const {
  const auto* layers = dynamic_cast<const IModuleHudLayers*>(m_HUDManager);
  return !layers || layers->IsLayerShown(layer);
}

// The quick slots of the level's campaign kind fill one after another, then
// the oldest is written again.
std::string BrimelModuleSingle::NextQuickSaveName() const {
  const int kind = GetSaveGameKind(GetLevelFileName());
  return GetQuickSavePath(kind, GetQuickSaveSlotToWrite(kind));
}

std::string BrimelModuleSingle::AutoSaveName() const { return GetAutosavePath(GetSaveGameKind(GetLevelFileName())); }

void BrimelModuleSingle::DeleteSavePictures(const std::string& name) {
  if (IsPlainSaveName(name)) DeleteSaveThumbnail(name);
  fs::rem_file(kSavePicture);
}

void BrimelModuleSingle::ShowPause(int reason) {
  if (auto* game = dynamic_cast<BrimelGame*>(g_pGame)) game->ShowPauseScreenOnAnyThread(reason);
}

void BrimelModuleSingle::HidePause() {
  if (auto* game = dynamic_cast<BrimelGame*>(g_pGame)) game->HidePauseScreenOnAnyThread();
}

void BrimelModuleSingle::WaitForHostReady(uint32_t startTick) {
  for (int poll = 0; poll < kHostReadyPollLimit && !engine::IsHostReady(); ++poll) {
    if (g_pTools && g_pTools->GetTickCount() - startTick >= static_cast<uint32_t>(kHostReadyPollLimit)) return;
  }
}

void BrimelModuleSingle::SetOutBufferEnabled(bool enabled) {
  if (g_pGame) g_pGame->SetEngineVariable(kOutBufferVariable, enabled ? 1 : 0);
}

void BrimelModuleSingle::SaveGame(int kind, bool levelStart, int value) {
  auto* game = dynamic_cast<BrimelGame*>(g_pGame);
  if (game && game->HasSignedInProfileChanged(true)) return;
  // Without the menu module the save is dropped; nothing is switched on
  // for it that would then stay on. A quick save the player asked for is
  // the exception: it is his, and the menu's parts of it (its busy screen,
  // the pause overlay) are skipped when there is no menu.
  if (!m_MenuModule && kind != 2) return;
  const EngineVariable outBuffer = engine::GetEngineVariable(kOutBufferVariable);
  SetOutBufferEnabled(true);
  const uint32_t tick = g_pTools ? g_pTools->GetTickCount() : 0;
  if (ForceFeedbackManagerBase* feedback = SaveFeedback(m_ForceFeedbackManager)) feedback->Pause(kFeedbackSaveReason);
  TimerStop();
  m_SaveAllowed = levelStart ? InitInfoMaySave() : IsHudLayerShown(1);
  std::string name;
  std::wstring description;
  SgMemory* target = GetStartSaveMemory();
  if (kind == 0 && levelStart) target = &GetStartSaveBackup();
  if (kind != 0 && game) description = game->BuildSaveDescription();
  if (kind == 2) name = NextQuickSaveName();
  // An automatic save keeps the restart point and goes to storage as the
  // level's autosave too: without the file the story screen would have
  // nothing to continue from in the next program.
  if (kind == 1 && !levelStart) name = AutoSaveName();
  const bool busy = IsMainMenuBusy();
  engine::Refresh();
  if (kind == 0 || levelStart || busy) {
    DeleteSavePictures(name);
  } else {
    TakeLevelScreenshot();
    if (IsPlainSaveName(name)) SgCopySaveScreenshot(GetSaveThumbnailPath(name).c_str());
  }
  if (!levelStart) ShowPause(_PAUSE_SAVEGAME);
  if (m_ForceFeedbackManager && !engine::IsHostReady()) WaitForHostReady(tick);
  if (!levelStart) {
    PauseSoundCategories(kSoundMaskSave);
    engine::Refresh();
  }
  // A save that cannot reach storage keeps no picture either.
  if (game && !game->IsSavingAllowed()) {
    if (!name.empty()) DeleteSavePictures(name);
    name.clear();
  }
  m_PendingSave = PendingSave{name, target, description, this, levelStart, value, tick};
  if (!name.empty() && game) {
    game->CheckFreeSpace(2, this);
  } else {
    PerformQuickSave();
  }
  engine::SetEngineVariableDirect(kOutBufferVariable, outBuffer);
}

void BrimelModuleSingle::OnCheckFreeSpaceOnHddResult(bool success, int32_t result) {
  (void)result;
  OnFreeSpaceChecked(success);
}

void BrimelModuleSingle::OnFreeSpaceChecked(bool enough) {
  if (!enough && !m_PendingSave.name.empty()) {
    DeleteSavePictures(m_PendingSave.name);
    m_PendingSave.name.clear();
  }
  PerformQuickSave();
}

void BrimelModuleSingle::PerformQuickSave() {
  static const int counter = engine::Profiler().RegisterCounter("[BrimelModuleSingle::PerformQuickSave]");
  engine::Profiler().OpenSection(counter);
  if (m_PendingSave.memory) {
    auto* preObject = dynamic_cast<ISgPreObject*>(m_InitInfo);
    SgController& controller = SgController::GetInstance();
    controller.SetTakingLevelStart(m_PendingSave.levelStart);
    controller.SaveGame(this, m_PendingSave.name.c_str(), m_PendingSave.memory, preObject,
                        m_PendingSave.description.c_str(), nullptr);
    controller.SetTakingLevelStart(false);
  }
  if (m_PendingSave.levelStart && m_PendingSave.memory == &m_StartSaveMemory) m_StartSaveBackupStale = true;
  if (!m_PendingSave.levelStart) {
    ResumeSoundCategories(kSoundMaskSave);
    HidePause();
  }
  if (ForceFeedbackManagerBase* feedback = SaveFeedback(m_ForceFeedbackManager)) feedback->Resume(kFeedbackSaveReason);
  TimerStart();
  m_PendingSave = PendingSave{};
  engine::Profiler().CloseSection(counter);
}

// ---- requests ----------------------------------------------------------------------------

bool BrimelModuleSingle::CanQuickRequest(int request) const { return m_QuickRequest < request; }

void BrimelModuleSingle::StoreQuickRequest(int request) {
  if (m_QuickRequest == kRequestNone && g_pGame) {
    g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_BrimelModuleSingleQuickLoadSaveOnFrameEndMethod));
  }
  m_QuickRequest = request;
}

void BrimelModuleSingle::RequestQuickSave() {
  if (CanSave() && CanQuickRequest(kRequestQuickSave)) StoreQuickRequest(kRequestQuickSave);
}

bool BrimelModuleSingle::CanAutoSave() const { return CanSave() && CanQuickRequest(kRequestAutoSave); }

void BrimelModuleSingle::RequestAutoSave() {
  if (CanAutoSave()) StoreQuickRequest(kRequestAutoSave);
}

void BrimelModuleSingle::RequestQuickLoad() {
  if (CanQuickRequest(kRequestQuickLoad)) StoreQuickRequest(kRequestQuickLoad);
}

void BrimelModuleSingle::RequestQuickLoadAfterFailure() {
  if (CanQuickRequest(kRequestQuickLoadAfterFailure)) StoreQuickRequest(kRequestQuickLoadAfterFailure);
}

void BrimelModuleSingle::QuickSaveForDuel() {
  if (CanQuickRequest(kRequestDuelSave)) StoreQuickRequest(kRequestDuelSave);
}

void BrimelModuleSingle::QuickLoadSaveOnFrameEnd() {
  const int request = m_QuickRequest;
  m_QuickRequest = kRequestNone;
  // A request made in the frame that loaded the level belongs to the level
  // that was replaced.
  if (g_pGame && g_pGame->GetGameTime() == m_LoadGameTime) return;
  engine::HostInterruptionNotice();
  // A load starts the input afresh with the level it brings; a save leaves
  // the race as it stood, the keys the player holds still held.
  const bool loads = request == kRequestQuickLoad || request == kRequestQuickLoadAfterFailure;
  if (loads && g_pGameInputController) g_pGameInputController->Reenable();
  // The load may replace this level: nothing of the module is touched after it.
  switch (request) {
    case kRequestQuickSave:
      SaveGame(2, false, 0);
      break;
    case kRequestDuelSave:
    case kRequestAutoSave:
      SaveGame(m_DuelChallenge ? 0 : 1, false, 0);
      break;
    case kRequestQuickLoad:
      PerformQuickLoad();
      break;
    case kRequestQuickLoadAfterFailure:
      ShowPause(_PAUSE_WAIT);
      Activate(false);
      HideMissionEnd();
      ClearGameModeEndState();
      PerformQuickLoad();
      break;
    default:
      break;
  }
}

bool BrimelModuleSingle::CanSave() const {
  if (IsGameplayBlocked() || IsSkippableMoviePlaying() || IsMovieBackgroundBusy()) return false;
  if (!IsPlayerControllerActive() || m_YesNoDialogOpen) return false;
  // A module may count a player without a pawn as in control: only a pawn's
  // controller can say more.
  IModulePlayerController* controller = PlayerPawn() ? PlayerPawn()->GetModuleController() : nullptr;
  return controller && controller->MaySave();
}

bool BrimelModuleSingle::CanQuickSave() const {
  if (!CanSave()) return false;
  IModulePlayerController* controller = PlayerPawn() ? PlayerPawn()->GetModuleController() : nullptr;
  return controller && controller->MayQuickSave();
}

void BrimelModuleSingle::OnQuickSaveAction() {
  auto* game = dynamic_cast<BrimelGame*>(g_pGame);
  if (CanProcessInput() && game && game->IsSavingAllowed() && CanQuickSave()) RequestQuickSave();
}

void BrimelModuleSingle::OnQuickLoadAction() {
  if (!CanProcessInput() || !dynamic_cast<BrimelGame*>(g_pGame) || m_StartSaveMemory.IsEmpty()) return;
  if (IsMissionEndScreenVisible()) {
    RequestQuickLoadAfterFailure();
  } else {
    RequestQuickLoad();
  }
}

// ---- after a load ----------------------------------------------------------------------------

void BrimelModuleSingle::StartModule() {
  const bool inEditor = g_pGame && g_pGame->IsGameInEditor();
  auto* menu = dynamic_cast<IModuleMainMenuState*>(g_GameMenuModules.mainMenuModule);
  if (!inEditor && menu && menu->TakeWriteAfterLoad() && IsPlainSaveName(m_LoadedSave)) {
    auto* game = dynamic_cast<BrimelGame*>(g_pGame);
    const std::wstring description = game ? game->BuildSaveDescription() : std::wstring();
    DeleteSavePictures(m_LoadedSave);
    SgController::GetInstance().SaveMemoryAsGame(GetStartSaveBackup(), m_LoadedSave.c_str(), description.c_str());
  }
  BrimelModule::StartModule();
}

void BrimelModuleSingle::OnRestoreFailed(bool showMessage) {
  BrimelModule::OnRestoreFailed(showMessage);
  m_LoadFailed = true;
  TimerStop();
}

// ---- the save chunk ------------------------------------------------------------------------------

void BrimelModuleSingle::SaveListRefs(ISaveFile* file, const std::vector<IGSObject*>& objects) {
  SgChunkOf(file)->WriteInt(static_cast<int32_t>(objects.size()));
  for (IGSObject* object : objects) SgSaveObjectRef(file, AsSaveable(object));
}

std::vector<IGSObject*> BrimelModuleSingle::LoadListRefs(ISaveFile* file) {
  std::vector<IGSObject*> objects;
  const int count = SgChunkOf(file)->ReadCount(ESGValue::ObjectRef);
  for (int i = 0; i < count; ++i) {
    if (IGSObject* object = LoadRef(file)) objects.push_back(object);
  }
  return objects;
}

void BrimelModuleSingle::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  BrimelModule::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  out->WriteBool(m_ModuleFlag);
  out->WriteFloat(static_cast<float>(m_CreationTime));
  out->WriteInt(-1);
  out->WriteInt(-1);
  for (const char* singleton : kLevelSingletons) SgSaveObjectRef(&chunk, AsSaveable(FirstOfClass(*this, singleton)));
  SgSaveObjectRef(&chunk, AsSaveable(m_BulletTime));
  out->WriteInt(m_DuelState);
  out->WriteFloat(m_DuelTimeLeft);
  out->WriteFloat(m_DuelFadeTime);
  IGSObject* music = GetCurrentMusic() ? g_BrimelGameState.currentMusic : nullptr;
  out->WriteBool(music != nullptr);
  if (music) SgSaveObjectRef(&chunk, AsSaveable(music));
  engine::SaveHostBlock(out);
  SgSaveObjectRef(&chunk, AsSaveable(m_CountdownTimer));
  out->WriteString(m_QuestText.c_str());
  out->WriteFloat(m_LastLoadTime);
  SaveListRefs(&chunk, m_HumanAIs);
  SgSaveObjectRef(&chunk, AsSaveable(m_AimedHumanAI));
  out->WriteFloat(static_cast<float>(m_AimedTime));
  out->WriteBool(m_SaveAllowed);
  SaveListRefs(&chunk, m_NewAIs);
  SaveListRefs(&chunk, m_ListedObjects);
  for (bool flag : {m_BulletTimeFlag, m_ShowGatlingHint, m_ShowBowHint, m_ModuleFlagBit, m_SecondMovieBit}) {
    out->WriteBool(flag);
  }
  ai_shared::WriteSharedAIState(*out);
  m_DuelProgress.Save(&chunk);
}

void BrimelModuleSingle::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  BrimelModule::Load(&chunk);
  ISGChunk* in = chunk.GetChunk();
  m_ModuleFlag = in->ReadBool();
  m_CreationTime = in->ReadFloat();
  in->ReadInt();
  in->ReadInt();
  for (const char* singleton : kLevelSingletons) {
    IGSObject* loaded = LoadRef(&chunk);
    if (std::strcmp(singleton, "TransportSystem") == 0) m_TransportSystem = loaded;
    if (std::strcmp(singleton, "TeamScreamManager") == 0) m_TeamScreamManager = loaded;
  }
  m_BulletTime = LoadRef(&chunk);
  m_DuelState = in->ReadInt();
  m_DuelTimeLeft = in->ReadFloat();
  m_DuelFadeTime = in->ReadFloat();
  IGSObject* music = in->ReadBool() ? LoadRef(&chunk) : nullptr;
  // The music that was playing gives way to the saved one; when both are the
  // same object its own load decides whether it plays.
  IModuleMusic* previous = GetCurrentMusic();
  if (previous && dynamic_cast<IModuleMusic*>(music) != previous) previous->StopMusic();
  g_BrimelGameState.currentMusic = music;
  m_LoadedCurrentMusic = music;
  engine::LoadHostBlock(in);
  m_CountdownTimer = LoadRef(&chunk);
  m_QuestText = in->ReadString();
  m_LastLoadTime = in->ReadFloat();
  m_HumanAIs = LoadListRefs(&chunk);
  m_AimedHumanAI = LoadRef(&chunk);
  m_AimedTime = in->ReadFloat();
  m_SaveAllowed = in->ReadBool();
  m_NewAIs = LoadListRefs(&chunk);
  m_ListedObjects = LoadListRefs(&chunk);
  m_BulletTimeFlag = in->ReadBool();
  m_ShowGatlingHint = in->ReadBool();
  m_ShowBowHint = in->ReadBool();
  m_ModuleFlagBit = in->ReadBool();
  m_SecondMovieBit = in->ReadBool();
  // Saves from before the shared AI state was kept end here.
  if (in->DataRemaining() > 0) ai_shared::ReadSharedAIState(*in);
  // And saves from before a duel action's duel was kept, here.
  if (in->DataRemaining() > 0) m_DuelProgress.Load(&chunk);
  if (m_DuelState < kDuelStarted || m_DuelState > kDuelNone) m_DuelState = kDuelNone;
}

// A player loaded at a mounted cannon takes it up again once the cannon has
// its own state back.
void BrimelModuleSingle::PostLoadOperatedCannon() {
  IModulePlayerPawn* pawn = PlayerPawn();
  IGSObject* operated = pawn ? pawn->GetOperatedObject() : nullptr;
  CRTTI* cannon = FindGameClass("StationaryCannon");
  if (!operated || !cannon || !operated->GetRTTI()->FromClass(cannon)) return;
  if (ISaveGame* loaded = AsSaveable(operated)) loaded->PostLoad();
}

void BrimelModuleSingle::PostLoad() {
  if (IsGameplayBlocked()) {
    ClearGameModeEndState();
    ReinitSoundEmitters();
  }
  BrimelModule::PostLoad();
  // A music's own load lets go of the current music, whichever object loads
  // last; the saved pointer is the one that holds.
  if (m_LoadedCurrentMusic && IsLiveObject(m_LoadedCurrentMusic)) g_BrimelGameState.currentMusic = m_LoadedCurrentMusic;
  m_LoadedCurrentMusic = nullptr;
  CallMethodIn(&g_BrimelModuleSingleDuelDelayedSGUpdateMethod, 0.0f);
  PostLoadOperatedCannon();
  for (const char* manager : kPostLoadManagers) {
    if (ISaveGame* loaded = AsSaveable(FirstOfClass(*this, manager))) loaded->PostLoad();
  }
  if (ISaveGame* screams = AsSaveable(m_TeamScreamManager)) screams->PostLoad();
  CallMethodIn(&g_BrimelModuleCallRegisterKeyRequestMethod, 0.0f);
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_BrimelModuleSingleDelayedSGUpdateMethod));
  engine::HostInterruptionNotice();
  RefreshControllerState();
  m_ExplosionQueue.clear();
  LeaveMovieSkipMode(true);
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_BrimelModuleSingleRefreshSecretsOnLevelMethod));
  ApplyPlayerVisibilityFlags();
  DeleteAutoAimingBinders();
  CreateAutoAimingBinders();
  if (GetPlayer()) AddUniqueListedObject(GetPlayer());
  m_LoadingFlags |= 2;
  m_YesNoDialog = nullptr;
  m_YesNoDialogOpen = false;
  if (CRTTI* fake = FindGameClass("FakeTarget")) m_FakeTargets = GetObjectsOfClass(fake);
  // The level-start copy was taken before the level first ran, its clock
  // still stopped; a level restarted while it runs stays active and hears
  // no activation that would start the clock again.
  if (IsActive() && IsTimerStopped()) TimerStart();
  m_LastLoadTime = static_cast<float>(GetLevelTime());
  m_LoadGameTime = g_pGame ? g_pGame->GetGameTime() : -1.0;
}
