#pragma once
// Scripted AI command paths: waypoints chained by m_Next, each with the
// commands an AI takes up on arrival, the ground it stands on and how long
// the AI waits there. Levels store and show them; the waypoints stay inactive
// markers unless the debug visualisation shows them.

#include <string>
#include <vector>

#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Object/GameObject.h"

class DSMCommandParameters : public GameObject {
 public:
  static constexpr int kClassId = 0x225A2;
  static CRTTIAbstract<DSMCommandParameters> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};

class DSMCommand : public GameObject {
 public:
  static constexpr int kClassId = 0x225A0;
  static CRTTIAbstract<DSMCommand> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // The behaviour the command names; empty in the base.
  virtual const std::string& GetCommandName() const;
};

class DSMCommandAI : public DSMCommand {
 public:
  static constexpr int kClassId = 0x225A1;
  static CRTTIGameScript<DSMCommandAI> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // "UpsetBeh", "LoiterBeh", "MoveTo" by index.
  static const std::vector<std::string>& CommandNames();

  const std::string& GetCommandName() const override;
  void OnUpdateEditorAttributes() override {}

  int m_CommandIndex = 0;
};

enum class EOffroadTerrainType : int { DUST = 0, WATER = 1, MIRE = 2 };

class DSMWaypoint : public EditorRenderableObject {
 public:
  static constexpr int kClassId = 0x2259F;
  static constexpr uint32_t kCreateClearedFlags = 0x100000 | 0x10000000;
  static CRTTIGameScript<DSMWaypoint> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  DSMWaypoint();

  virtual float GetWaitTime() const { return m_WaitTime; }
  virtual void ShowDebug(bool show);
  // None past the end of the commands.
  virtual DSMCommand* GetCommand(int index) const;
  virtual DSMWaypoint* GetNext() const { return m_Next; }

  void OnCreate() override;
  void OnDestroy() override;
  void OnCreateEditor() override {}
  void OnEditorObjectAdd(IGSObject* added, bool flag) override;
  void OnEditorObjectClone(IGSObject* source, IGSObject* copy, bool flag) override;
  void DescribeState(std::string& out) override;

  // Waypoints that had a next one when they were made, for as long as they live.
  static const std::vector<ControlObject*>& PathRegistry();

  qrv::vector<DSMCommand*> m_Commands;
  DSMWaypoint* m_Next = nullptr;
  EOffroadTerrainType m_TerrainType = EOffroadTerrainType::DUST;
  float m_WaitTime = 0.0f;
};
