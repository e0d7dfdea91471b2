#pragma once
// Route points transport vehicles travel along. They exist for level design:
// the editor links them both ways as they are placed; in a running level they
// take no part in frames and only the vehicles read them.

#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "scripting/LevelScript/Action.h"

enum class ETransport : int { _HELICOPTER = 1, _BOAT = 2, _ANY = 4 };
enum class ENavipointAction : int { _NONE = 0, _LAND = 1, _TAKEOFF = 2 };
enum class ENavipointLead : int { _UNDEFINED = 0, _LEAD_IN = 1, _LEAD_OUT = 2, _LEAD_IN_OUT = 3 };

class Navipoint : public EditorRenderableObject {
 public:
  static constexpr int kClassId = 0x2222B;
  static constexpr int kSaveChunkId = 1252;
  static CRTTIGameScript<Navipoint> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void AddNeighbour(Navipoint* navipoint);
  virtual void SetDebugVisible(bool show);

  void OnCreate() override;
  void OnEditorObjectAdd(IGSObject* added, bool flag) override;
  void OnEditorObjectClone(IGSObject* source, IGSObject* copy, bool keepLinks) override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  qrv::vector<Navipoint*> aNeighbours;
  ETransport eTransport = ETransport::_ANY;
  ENavipointAction eAction = ENavipointAction::_NONE;
  ENavipointLead eLead = ENavipointLead::_UNDEFINED;
  bool bIsFirst = false;
  bool bIsLast = false;
};

// The transport vehicles head for another navipoint through it.
class iact_ChangeNavipoint {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~iact_ChangeNavipoint() = default;
  virtual void ChangeNavipoint(Navipoint* navipoint, bool setInNavipoint) = 0;
};

// Registered for level data; nothing of the game offers it.
class iact_ChangeAINode {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~iact_ChangeAINode() = default;
};

class act_ChangeNavipoint : public Action {
 public:
  static constexpr int kClassId = 0x2258B;
  static CRTTIGameScript<act_ChangeNavipoint> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void InvokeAction() override;
  int GetStatusEditor(const char* fieldName) override;

  iact_ChangeNavipoint* cTarget = nullptr;
  Navipoint* cNewNavipoint = nullptr;
  bool bSetInNavipoint = false;
};
