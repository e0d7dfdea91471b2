#pragma once
// A barrier that rides along with something that moves (a gate on a wagon, a
// wall carried by a lift): it takes its parent's place every frame, and its
// turn as well unless told to keep the one it was placed with, never the
// parent's scale.

#include <string>

#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/World/Barriers/Barrier.h"

class BarrierAttached : public Barrier {
 public:
  static constexpr int kClassId = 140443;
  static constexpr uint32_t kPostUpdateHandler = 0x2000000;
  static CRTTIGameScript<BarrierAttached> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Takes the scale as it stands now and leaves the scene parent the level
  // hung the barrier on, staying where it is in the world.
  virtual void KeepScaleAndDetach();

  void OnPostCreate() override;
  void OnPostUpdate() override;
  void OnActivateOnModule() override;
  void PostLoad() override;
  // The barrier's own words, then "parent=NAME" or "parent=none".
  void DescribeState(std::string& out) override;

  const vec3& GetKeptScale() const { return m_LocalScale; }

  ControlObject* cParent = nullptr;
  bool bMaintainInitialOrientation = true;

 private:
  vec3 m_LocalScale;
};
