#pragma once
// Instant actions: the smallest steps of a level script, whose whole effect
// happens inside the call that executes them. Only act_InstantActions runs
// them, one after the other, before its chain goes on.

#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Object/LiveObjectRef.h"
#include "scripting/LevelScript/Action.h"

class InstantAction : public GameObject {
 public:
  static constexpr int kClassId = 0x221B1;
  static CRTTIAbstract<InstantAction> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  InstantAction();
  ~InstantAction() override;
  // As for owned conditions: the engine may have deleted the instant first.
  static void DeleteOwned(InstantAction*& owned);

  virtual void Execute() = 0;
  virtual void SetInstigator(GameObject* instigator) { m_Instigator.Set(instigator); }
  // Null once the object was deleted.
  GameObject* GetInstigator() const { return m_Instigator.Get(); }

 private:
  // On whose behalf the current run happens; neither saved nor replicated.
  // Kept by id: an instant may hold it past the racer's deletion.
  LiveObjectRef<GameObject> m_Instigator;
};

class act_InstantActions : public Action {
 public:
  static constexpr int kClassId = 0x22185;
  static CRTTIGameScript<act_InstantActions> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void InvokeAction() override;
  void OnDestroy() override;

  qrv::vector<InstantAction*> aInstantActions;
};

enum class EInstantHint : int { Show = 0, Hide = 1, None = 2 };
enum class EHintPos : int { Default = 0, LeftUp = 1, RightUp = 2, LeftDown = 3, RightDown = 4, RightUpLower = 5 };

// Shows or hides the level module's hint.
class InstantHint : public InstantAction {
 public:
  static constexpr int kClassId = 0x22419;
  static CRTTIGameScript<InstantHint> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Execute() override;

  EInstantHint m_Action = EInstantHint::None;
  qrv::string m_HintText;
  float m_HintTime = 0.0f;
  EHintPos m_Pos = EHintPos::Default;
};
