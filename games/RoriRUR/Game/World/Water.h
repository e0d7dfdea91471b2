#pragma once
// Water: the level's plane and the placed volumes (WaterCurrent), the one
// under-water test everything asks, river models that traces meet as water,
// and the water effects' definitions.

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Object/ModelObject.h"

class FXDefsManager;

// Under the level's water plane, or inside an active volume of the object's
// module; the surface height above the point goes to `height` (when given).
// False for an object without level.
bool IsPointInWater(const vec3& point, const IGSObject* object, float* height);
class WaterCurrent;
// The first active volume of the object's module that holds the point (the
// level's plane aside); its top above the point goes to `height`.
const WaterCurrent* WaterCurrentAt(const vec3& point, const IGSObject* object, float* height);

// A placed volume of water: the box of its mesh extents (scaled) in its own
// frame, with a current along its forward axis that the physics carries
// bodies on. Only the speed is read by the game; the rest travels with the
// level for the editor.
class WaterCurrent : public ModelObject {
 public:
  static constexpr int kClassId = 0x22422;
  static CRTTIGameScript<WaterCurrent> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  void OnCreateEditor() override;
  float GetWaterCurrentSpeed() const override { return m_fSpeed; }
  void Appear(IGSObject* reference) override;
  void Disappear(IGSObject* reference) override;
  void DescribeState(std::string& out) override;

  // Whether the point lies in the box (bounds included); the box's top above
  // it goes to `height`.
  bool HoldsPoint(const vec3& point, float& height) const;

  float m_fSpeed = 500.0f;
  float m_fTorpidity = 1.0f;
  float m_fLeftCoeff = 1.0f;
  float m_fCenterCoeff = 1.0f;
  float m_fRightCoeff = 1.0f;
  float m_fFrontCoeff = 1.0f;
  float m_fBackCoeff = 1.0f;
  bool m_bEnableFXRings = true;
  bool m_bEnableFXSplashes = true;

 private:
  void SetUpVolume();
};

// A river's model: nothing of its own but collision that traces meet as water.
class River : public ModelObject {
 public:
  static constexpr int kClassId = 0x2004B;
  static CRTTIGameScript<River> s_RTTI;
  static void RegisterFields() {}
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  void OnCreateEditor() override;
  virtual void SetupWaterCollision();
};

// An emitter and a particle definition, loaded as a pair.
struct WaterEffectPair {
  int emitter = 0;
  int particle = 0;
  bool Loaded() const { return emitter != 0 && particle != 0; }
};
// The rings under a floating object, the single ring of a hit and the
// splashes of a wading one, as the level's manager loaded them.
WaterEffectPair& WaterRingsFX();
WaterEffectPair& OneWaterRingFX();
WaterEffectPair& WaterSplashFX();

void LoadWaterEffectDefs(FXDefsManager* manager);
// The emitter, then the particle file of each water effect, in order.
void ListWaterEffectFiles(std::vector<std::string>& list);
// Forgets the pairs (their manager releases them).
void ClearWaterEffectHandles();
