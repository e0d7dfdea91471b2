#pragma once
// What the game tells the engine's save manager of its saves: a record
// written with every save (the level file it was made in, so that the save
// menus can tell story, extra and developer saves apart without loading
// them), and a description object made from a save's bytes: the level's
// texts and a copy of the single-player start description, from which a
// level can start without opening the whole save. The save-state listener
// shows the save indicator while the manager saves or loads.

#include <cstdint>
#include <string>

#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Game/PlatformDialogHosts.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/save/save_manager.h"

class GameInitInfo;

class SaveGameDesc final : public ISaveDesc {
 public:
  static constexpr int64_t kSaveVersion = kSgDescriptionSaveVersion;
  static constexpr int kInitInfoChunkId = SgChunk::kPreObject;
  // The start description's copy must fit in this.
  static constexpr int kInitInfoBlockSize = 1024;

  void Fail(int status);
  // Takes the level texts and the start description's copy.
  void FillFromInitInfo(GameInitInfo& info);
  // Loads the game's current single-player start description from the copy.
  bool RestoreInitInfo() const;

  int32_t m_Status = 0;
  int64_t m_SaveVersion = 0;
  bool m_Failed = false;
  bool m_HasLevel = false;
  int32_t m_Difficulty = 0;
  std::string m_EpisodeName;
  std::string m_LastEpisodeName;
  std::string m_MapTitle;
  std::string m_LevelMap;
  std::string m_ScreenshotTexture;
  SgMemory m_InitInfoBlock;
};

class SaveGameDescGenerator final : public ISaveDescriptionGenerator, public ISaveDescGenerator {
 public:
  bool DescribeSave(const char* name, SaveDescriptionRecord& record) override;
  ISaveDesc* CreateFromData(const void* data, int length) override;
  ISaveDesc* CreateForSave(const char* name) override;
};

class SaveGameStateListener : public GameObject, public ISaveStateListener, public ISaveOperationListener {
 public:
  static constexpr int kClassId = 0x22F80;
  static CRTTIGameScript<SaveGameStateListener> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnOperationStarted(uint32_t ignored, int active, const SaveOperationInfo* info) override;
  void OnOperationFinished(uint32_t ignored, int active, const SaveOperationInfo* info) override;
  // Nothing of the game ever leaves a save pending: both only hand the
  // manager's lent image back.
  void ReleasePending();
  void ResumePending();
  // The player chose a storage device: the pending save goes on.
  void SaveHeld() override { ResumePending(); }
};

// The single-player level module's debug hook of loads, saves and player
// events; its recording is off in this game, so every call is free.
class GamePlayAnalyzer : public GameObject {
 public:
  static constexpr int kClassId = 0x22F81;
  static CRTTIGameScript<GamePlayAnalyzer> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void LogLoad(float x, float y, float z) { (void)x, (void)y, (void)z; }
  void LogSave(float x, float y, float z, bool quick) { (void)x, (void)y, (void)z, (void)quick; }
  void CountPlayerEvent(IGSObject* object) { (void)object; }
};
