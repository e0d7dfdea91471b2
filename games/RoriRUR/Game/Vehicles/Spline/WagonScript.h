#pragma once
// What a level script does with its wagons beyond start, stop, waypoint and
// speed: hands a wagon's reins to the character who drives it (or hangs
// them back on the hook), and puts objects on the level's list of things a
// wagon stops for (or takes them off it).

#include "foundation/qrv_vector.h"
#include "scripting/LevelScript/InstantAction.h"

class ControlObject;
class NewAI;
class Wagon;

class InstantWagonReins : public InstantAction {
 public:
  static constexpr int kClassId = 0x22E81;
  static CRTTIGameScript<InstantWagonReins> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // The driver becomes the wagon's driver and takes the reins; without
  // bGive the reins go back to the wagon's hook. With bBothHands he holds
  // each pair's second horse in his left hand.
  void Execute() override;

  Wagon* cWagon = nullptr;
  NewAI* cDriver = nullptr;
  bool bGive = true;
  bool bBothHands = false;
};

class InstantListObjects : public InstantAction {
 public:
  static constexpr int kClassId = 0x22E82;
  static CRTTIGameScript<InstantListObjects> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override;

  qrv::vector<ControlObject*> aObjects;
  bool bList = true;
};
