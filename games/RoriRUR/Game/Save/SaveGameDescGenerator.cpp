/*
 * Builds the descriptions shown for saves, from raw bytes or from a save's name, and shows or
 * hides the save notice as operations run. Both routes make a temporary start description, have
 * the controller read the save's header into it, check the version and then copy level details out
 * of it. The finished description also carries a serialized copy of that start, which
 * RestoreInitInfo can later load into the game's current one. Failures are recorded as a status in
 * the returned object, not as a null result.
 */
#include "games/RoriRUR/Game/Save/SaveGameDescGenerator.h"

#include <memory>

#include "platform/filesystem/crash_log.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Levels/GameInitInfo.h"
#include "games/RoriRUR/Game/Levels/LevelContent.h"
#include "games/RoriRUR/Game/Levels/LevelsManager.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/level.h"
#include "platform/engine/save/save_chunks.h"
#include "platform/engine/services/tools.h"

CRTTIGameScript<SaveGameStateListener> SaveGameStateListener::s_RTTI("SaveGameStateListener",
                                                                     SaveGameStateListener::kClassId, &NoRTTIFields,
                                                                     &GameObject::s_RTTI);
CRTTIGameScript<GamePlayAnalyzer> GamePlayAnalyzer::s_RTTI("GamePlayAnalyzer", GamePlayAnalyzer::kClassId,
                                                           &NoRTTIFields, &GameObject::s_RTTI);

namespace {

// Prefers the controller's manager and falls back on the game's. Null when neither has one, so
// callers check the result.
ISaveManager* DescSaveManager() {
  ISaveManager* manager = SgController::GetInstance().GetSaveManager();
  return manager ? manager : (g_pGame ? g_pGame->GetSaveManager() : nullptr);
}

// The start description a save's header is read into: a fresh one of the
// game's class over the level list, as a new game would make, gone with
// the description's making.
struct DescInitInfoDeleter {
  // The object comes from the game's CreateObject, so it is given back through the object manager
  // instead of a plain delete.
  void operator()(GameInitInfo* info) const {
    if (info && g_pObjectManager) g_pObjectManager->DeleteObject(info);
  }
};
using DescInitInfoPtr = std::unique_ptr<GameInitInfo, DescInitInfoDeleter>;

DescInitInfoPtr NewDescInitInfo() {
  CRTTI* record = FindGameClass("GameInitInfoSingle");
  // The object manager is required up front, although the game does the creating, because it is
  // needed to delete the object afterwards.
  IGSObject* made = record && g_pGame && g_pObjectManager ? g_pGame->CreateObject(record, false, nullptr) : nullptr;
  auto* info = dynamic_cast<GameInitInfo*>(made);
  // An object of the wrong class must be deleted here: the cast gave null, so the returned pointer
  // would not own it and it would leak.
  if (made && !info) g_pObjectManager->DeleteObject(made);
  return DescInitInfoPtr(info);
}

// Status 0 only for a save of the one version descriptions know.
int DescStatusOfHeader(int read, const SgLevelInfo& info) {
  // A failed read keeps its own status, and the version is looked at only after a successful one.
  if (read != SgResult::kOk) return read;
  return info.saveVersion == SaveGameDesc::kSaveVersion ? SgResult::kOk : SgResult::kBadHeader;
}

SaveGameDesc* FinishDesc(SaveGameDesc* desc, int status, GameInitInfo* info) {
  if (status != SgResult::kOk || !info) {
    desc->Fail(status);
    return desc;
  }
  // The status is set before filling, because FillFromInitInfo can itself fail with kImageTooLarge
  // and a later zero would hide that.
  desc->m_Status = 0;
  desc->m_SaveVersion = SaveGameDesc::kSaveVersion;
  desc->FillFromInitInfo(*info);
  return desc;
}

}  // namespace

// ---- the description ---------------------------------------------------------------------

void SaveGameDesc::Fail(int status) {
  m_Status = status;
  // The mark follows the status, so passing zero clears it.
  m_Failed = status != 0;
}

void SaveGameDesc::FillFromInitInfo(GameInitInfo& info) {
  LevelsManager* levels = info.GetLevelsManager();
  LevelContent* level = levels ? levels->GetCurrent() : nullptr;
  if (!level) {
    // Having no current level is not an error: the status stays as it was, and the other members
    // are left untouched.
    m_HasLevel = false;
    return;
  }
  m_HasLevel = true;
  m_Difficulty = info.GetDifficulty();
  m_EpisodeName = level->m_EpisodeName;
  m_LastEpisodeName = info.GetEpisodeName();
  m_MapTitle = level->GetTitle();
  m_LevelMap = level->m_MapPath;
  m_ScreenshotTexture = level->GetDescriptionPicture(0);
  ISaveManager* manager = DescSaveManager();
  // Without a manager the titles and picture are still filled in; only the block for
  // RestoreInitInfo is absent.
  if (!manager) return;
  // Declared before the file that writes into it, so it is destroyed after that file.
  std::vector<uint8_t> buffer(kInitInfoBlockSize);
  std::unique_ptr<ISaveFile> file(manager->CreateSaveFile(buffer.data(), kInitInfoBlockSize));
  ISGChunk* root = file ? file->GetChunk() : nullptr;
  if (!root) return;
  {
    // The inner scope closes this chunk before the root is asked whether it failed and how large
    // it is.
    FileChunk chunk(SgCreateChunk(file.get(), kInitInfoChunkId));
    if (chunk) info.Save(&chunk);
  }
  // A copy that outgrew its block would be cut: the description goes
  // without one rather than carry a start that cannot be read back.
  if (root->Failed()) {
    CrashLog("SaveGameDesc: the start description of '%s' does not fit in %d bytes\n", m_LevelMap.c_str(),
             kInitInfoBlockSize);
    Fail(SgResult::kImageTooLarge);
    return;
  }
  // Takes only the size the root reports, not the whole kInitInfoBlockSize buffer.
  m_InitInfoBlock.Assign(buffer.data(), root->GetSize());
}

bool SaveGameDesc::RestoreInitInfo() const {
  // The block is loaded into the start description in use, which must be a GameInitInfoSingle; any
  // other type, or none, gives false with nothing read.
  auto* current = dynamic_cast<GameInitInfoSingle*>(g_BrimelGameState.currentInitInfo);
  if (!current || m_InitInfoBlock.IsEmpty() || !g_pTools) return false;
  std::unique_ptr<ISGChunk> root(
      g_pTools->SGOpenRootChunk(m_InitInfoBlock.GetLength(), m_InitInfoBlock.bytes.data()));
  if (!root) return false;
  // Declared after the root, so it closes first. If no chunk opens, its id is -1 and the next test
  // returns false.
  FileChunk chunk(g_pTools->SGOpenChunk(root.get()));
  if (chunk.GetID() != kInitInfoChunkId) return false;
  return current->Load(&chunk);
}

// ---- the generator ------------------------------------------------------------------------

bool SaveGameDescGenerator::DescribeSave(const char* name, SaveDescriptionRecord& record) {
  (void)name;
  // The record describes the level active now, whatever the name. With no active level the path is
  // empty and notLevelSave is set, and that still counts as success.
  const ILevel* level = g_BrimelGameState.activeGameModule;
  record.levelPath = level ? level->GetLevelFileName() : "";
  record.notLevelSave = !level;
  return true;
}

ISaveDesc* SaveGameDescGenerator::CreateFromData(const void* data, int length) {
  DescInitInfoPtr info = NewDescInitInfo();
  auto* desc = new SaveGameDesc;
  SgLevelInfo header;
  // This status stands when the data is null or the length is not positive. A missing start
  // description takes precedence over it.
  int status = SgResult::kNoBytes;
  if (!info) {
    status = SgResult::kPreObject;
  } else if (data && length > 0) {
    SgMemory image;
    image.Assign(static_cast<const uint8_t*>(data), length);
    // The header is bound by reference, so DescStatusOfHeader sees what the read filled in, even
    // though both are arguments of the same call.
    status = DescStatusOfHeader(
        SgController::GetInstance().ReadSaveHeader(&image, nullptr, info.get(), &header), header);
  }
  return FinishDesc(desc, status, info.get());
}

ISaveDesc* SaveGameDescGenerator::CreateForSave(const char* name) {
  DescInitInfoPtr info = NewDescInitInfo();
  auto* desc = new SaveGameDesc;
  if (!info) return FinishDesc(desc, SgResult::kPreObject, nullptr);
  SgLevelInfo header;
  // The controller reads the named save through the manager and hands its
  // image back: 12 no such save, 13 a damaged one, 3 any other failure.
  const int read = SgController::GetInstance().ReadSaveHeader(nullptr, name, info.get(), &header);
  // The raw pointer is only lent: the temporary start description is deleted when this function
  // returns, so the result must not keep it.
  return FinishDesc(desc, DescStatusOfHeader(read, header), info.get());
}

// ---- the state listener --------------------------------------------------------------------

void SaveGameStateListener::OnOperationStarted(uint32_t ignored, int active, const SaveOperationInfo* info) {
  (void)ignored;
  auto* game = dynamic_cast<BrimelGame*>(g_pGame);
  // Inactive or invisible operations, and a game that is not a BrimelGame, show nothing.
  // OnOperationFinished applies the same conditions, so it hides the notice for the same kind of
  // operation.
  if (active && game && info && info->visible) game->ShowSaveNotification(true, -1.0f);
}

void SaveGameStateListener::OnOperationFinished(uint32_t ignored, int active, const SaveOperationInfo* info) {
  (void)ignored;
  auto* game = dynamic_cast<BrimelGame*>(g_pGame);
  if (active && game && info && info->visible) game->ShowSaveNotification(false, 0.0f);
}

void SaveGameStateListener::ReleasePending() {
  if (ISaveManager* manager = DescSaveManager()) manager->ReleaseMemoryImage();
}

void SaveGameStateListener::ResumePending() {
  // Does the same as ReleasePending: resuming also lets go of the manager's memory image, and does
  // nothing when there is no manager.
  if (ISaveManager* manager = DescSaveManager()) manager->ReleaseMemoryImage();
}
