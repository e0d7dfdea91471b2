#pragma once
// A point of an AI path that the level designer places and chains: when an
// AI may set off towards it, how it moves there, what it does on arrival
// (actions run as a chain, behaviours taken up one after another) and which
// waypoint follows. The waypoint only holds these; the AI that walks the
// chain runs them. In a running game it is an inactive marker.

#include <string>

#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "scripting/LevelScript/Vehicles/VehicleFaces.h"

class Condition;

// What the waypoint asks of its motion type: how close an AI must come.
// Negative when the motion type sets no such radius.
class IWaypointMotion {
 public:
  virtual ~IWaypointMotion() = default;
  virtual float GetArrivalDistance() const = 0;
};

class Waypoint : public EditorRenderableObject, public IWaypoint {
 public:
  static constexpr int kClassId = 0x22162;
  static constexpr int kSaveChunkId = 1040;
  // The editor's drawing when the waypoint has no motion type to ask.
  static constexpr float kDefaultRadius = 100.0f;
  static constexpr float kPathMarkHeight = 50.0f;
  static constexpr uint32_t kCreateClearedFlags = 0x100000 | 0x10000000;
  static CRTTIGameScript<Waypoint> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  Waypoint();

  virtual void SetVisibleInGame(bool visible);
  // The AI that reaches this waypoint starts fighting from the node.
  virtual void AttachFightNode(IGSObject* node);
  // The debug menu's path display: a mark above the waypoint and an arrow
  // to the next one, drawn each frame while it is on.
  void SetShowPath(bool show);
  bool IsShowingPath() const { return m_ShowPath; }

  void OnCreate() override;
  void OnPostUpdate() override;
  void OnRenderVis() override;
  void OnEditorObjectAdd(IGSObject* added, bool flag) override;
  void OnEditorObjectClone(IGSObject* source, IGSObject* copy, bool flag) override;
  void OnEditorObjectDel(IGSObject* deleted, const char* field, bool flag) override;
  virtual qrv::string GetTipText() const;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void DescribeState(std::string& out) override;

  vec3 GetWaypointPosition() const override { return GetWorldPosition(); }
  IWaypoint* GetNextWaypoint() const override { return cNext; }

  // The motion type's arrival radius, or the default without one.
  float GetRenderRadius() const;

  Condition* cEnterCondition = nullptr;
  // A motion type; the class arrives with the AI's activities, so the field
  // takes any object and use checks the class by name.
  GameObject* cMotion = nullptr;
  qrv::vector<GameObject*> aBehaviors;
  ActionList aActions;
  Waypoint* cNext = nullptr;
  bool m_CanBeSkipped = true;

 private:
  bool m_ShowPath = false;
};
