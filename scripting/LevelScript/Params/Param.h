#pragma once
// Parameter objects: level data that retunes other objects when an
// act_ChangeParams runs. They hand absolute values over and keep nothing of
// what they replace, so a setting only changes back when something sets it.

#include "foundation/qrv_vector.h"
#include "scripting/LevelScript/Action.h"

class Param : public GameObject {
 public:
  static constexpr int kClassId = 0x20096;
  static CRTTIAbstract<Param> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  Param();
  ~Param() override;

  virtual void Apply() = 0;

  // Deletes the object through the engine unless it is gone already: level
  // data may list one parameter object twice, or in two actions.
  static void DeleteOwned(Param* param);
};

// The single target first, then each list entry; empty ones are skipped.
template <typename T, typename Op>
void ForEachParamTarget(T* target, const qrv::vector<T*>& targets, Op operation) {
  if (target) operation(target);
  for (size_t i = 0; i < targets.size(); ++i) {
    if (targets[i]) operation(targets[i]);
  }
}

class act_ChangeParams : public Action {
 public:
  static constexpr int kClassId = 0x20095;
  static CRTTIGameScript<act_ChangeParams> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void InvokeAction() override;
  // The action owns its parameter objects.
  void OnDestroy() override;

  qrv::vector<Param*> aParams;
};
