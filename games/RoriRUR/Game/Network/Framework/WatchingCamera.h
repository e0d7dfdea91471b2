#pragma once
// What a network client that is not playing looks through: a camera that
// stays where the network level module puts it, and the marker designers
// place to say where that is. The module's placement rule (first marker the
// engine lists, else raised above the first spawn point) lives with the
// module.

#include "games/RoriRUR/Game/Object/Camera.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"

class SpectateCamera : public Camera {
 public:
  static constexpr int kClassId = 139635;
  static CRTTIGameScript<SpectateCamera> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // The engine's activation handling would move it; it must stay put.
  void OnActivate() override {}
  void OnDeactivate() override {}
  void OnPostUpdate() override {}
};

class SpectateCameraPositioner : public EditorRenderableObject {
 public:
  static constexpr int kClassId = 139636;
  static constexpr uint32_t kClearedFlags = 0x100000 | 0x10000000;
  static CRTTIGameScript<SpectateCameraPositioner> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  SpectateCameraPositioner();
  void OnCreate() override;
};
