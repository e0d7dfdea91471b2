#pragma once
// The player's side of using an animal's body in a test: it always accepts
// and never takes time.

#include "games/RoriRUR/Game/Object/TriggerObject.h"

namespace animal_test {

class InstantPicker : public IUsingActor {
 public:
  bool AcceptsUseOf(TriggerObject* object, int type) override { return (void)object, (void)type, true; }
  void BeginUsing(TriggerObject* object) override { (void)object; }
  TriggerObject* GetUsedObject() const override { return nullptr; }
  float GetUseStartTime() const override { return -1.0f; }
  void ClearUsedObject() override {}
  void ExecuteStep(TriggerObject* trigger, ExecutionInfo* step) override { (void)trigger, (void)step; }
};

}  // namespace animal_test
