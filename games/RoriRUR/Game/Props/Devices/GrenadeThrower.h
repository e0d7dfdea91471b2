#pragma once
// An invisible level device that throws one dynamite stick (or an oil lamp)
// on a ballistic arc from where it stands onto its target each time a level
// script starts it.

#include <string>

#include "foundation/Math/MathTypes.h"
#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Object/ResourceUser.h"

class ControlObject;

enum class EThrowerAmmoType : int32_t { GRENADE = 1, LAMP = 2, LAMP_LIGHTED = 3 };

class GrenadeThrower : public ModelObject, public iact_StartStop, public IResourceUser {
 public:
  static constexpr int kClassId = 140461;
  static CRTTIGameScript<GrenadeThrower> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // The launch value of an arc from `from` to `to` rising `height` above
  // the start, for an object of the mass; `direction` gets the unit launch
  // direction. 0 (and no direction) when no arc exists.
  virtual float ComputeThrow(const vec3& from, const vec3& to, float height, float mass, vec3& direction) const;
  virtual void ThrowGrenade();
  virtual void ThrowLamp();

  void Start() override;
  void Stop() override {}
  void Toggle() override { Start(); }

  void OnCreate() override;
  void OnCreateEditor() override;
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  void DescribeState(std::string& out) override;

  int GetThrowCount() const { return m_Throws; }
  IGSObject* GetLastThrown() const;

  // Registered fields.
  ControlObject* cOwner = nullptr;
  ControlObject* cTarget = nullptr;
  float fMaxHeight = 200.0f;
  EThrowerAmmoType cAmmoType = EThrowerAmmoType::GRENADE;

 private:
  int m_Throws = 0;
  int m_LastThrownId = 0;
};
