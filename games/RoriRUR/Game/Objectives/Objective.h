#pragma once
// Mission objectives: the designer's record a level places and wires to its
// map locations, and the working objective level scripts enable, disable and
// accomplish. Every change goes to the level's objectives manager, which
// shows it and passes it on to the locations; without a manager an
// objective ignores every call.

#include <string>

#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Modules/ModuleGameModeSetup.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "scripting/LevelScript/Control/ControlFaces.h"

class EditorLocation;
class ObjectivesManager;

// The names the objectives manager prints; "Unknown" past the table.
const char* ObjectiveStateName(int state);

class EditorObjective : public GameObject, public iact_EnableDisable, public iact_Accomplish {
 public:
  static constexpr int kClassId = 0x2245B;
  static CRTTIGameScript<EditorObjective> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // The designer's record does nothing by itself: the working objective
  // below gives the switches their meaning.
  void Enable() override {}
  void Disable() override {}
  bool IsEnabled() const override { return false; }
  void Accomplish() override {}
  void Unaccomplish() override {}

  void OnCreate() override;
  void OnDestroy() override;
  // cLocation first, then m_Locations, empty entries left out.
  qrv::vector<EditorLocation*> LinkedLocations() const;

  int iObjectiveOrderNumber = 0;
  qrv::string sTextID;
  qrv::string sShortTextID;
  EditorLocation* cLocation = nullptr;
  qrv::vector<EditorLocation*> m_Locations;
  bool bEnableOnStart = true;
  bool bNotifyPlayer = true;
  bool bNotifyAccomplish = true;
  bool bPauseGame = false;
  bool bShowTip = true;
};

class Objective : public EditorObjective, public iactnet_Objective, public IModuleObjective {
 public:
  static constexpr int kClassId = 0x2245E;
  static constexpr int kSaveChunkId = 1164;
  static CRTTIGameScript<Objective> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void Register(ObjectivesManager* manager);
  virtual void Unregister();
  bool IsEnabled() const override { return m_Enabled; }
  virtual bool MarkAccomplished();
  virtual bool IsAccomplished() const { return m_Accomplished; }
  virtual void TouchChangeTime();
  virtual bool ShouldPauseGame() const { return m_PauseGame; }
  virtual bool ShouldShowTip() const { return m_ShowTip; }
  virtual bool IsLoading() const { return m_Loading; }
  virtual std::string GetDebugText() const;

  void Enable() override;
  void Disable() override;
  void Accomplish() override;
  void Unaccomplish() override;
  void SetState(int state) override;
  int GetState() const override { return m_State; }

  // What the level module shows of a changed objective.
  bool WantsMessageScreen() const override { return ShouldPauseGame(); }
  std::string GetObjectiveText() const override { return m_TextId; }
  bool GetPressKey() const override { return ShouldShowTip(); }

  void OnCreate() override;
  void OnDestroy() override;
  void OnReplicatePrepare() override;
  void OnReplicateResolve() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  void DescribeState(std::string& out) override;

  ObjectivesManager* GetManager() const { return m_Manager; }
  int GetId() const { return m_Id; }
  const std::string& GetTextId() const { return m_TextId; }
  const std::string& GetShortTextId() const { return m_ShortTextId; }
  float GetLastChangeTime() const { return m_LastChangeTime; }
  bool EnablesOnStart() const { return m_EnableOnStart; }
  bool NotifiesPlayer() const { return m_NotifyPlayer; }
  bool NotifiesAccomplish() const { return m_NotifyAccomplish; }

  bool repl_Enabled = false;
  bool repl_Accomplished = false;
  int repl_State = 0;
  float repl_LastChangeStateTime = 0.0f;

 private:
  // A save's values wait here for the post-load step.
  struct Loaded {
    bool valid = false;
    bool enabled = true;
    bool accomplished = false;
    int state = 0;
    float changeTime = -1.0f;
  };
  void ApplyLoaded();

  ObjectivesManager* m_Manager = nullptr;
  int m_Id = 0;
  std::string m_TextId;
  std::string m_ShortTextId;
  bool m_Enabled = true;
  bool m_Accomplished = false;
  int m_State = 0;
  float m_LastChangeTime = -1.0f;
  bool m_PauseGame = false;
  bool m_EnableOnStart = true;
  bool m_NotifyPlayer = true;
  bool m_NotifyAccomplish = true;
  bool m_ShowTip = true;
  bool m_Loading = false;
  Loaded m_Loaded;
};
