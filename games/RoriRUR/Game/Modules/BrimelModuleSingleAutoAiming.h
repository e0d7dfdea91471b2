#pragma once
// The adapter that lets any level object attract the player's aim: every
// answer comes from the wrapped object's mesh bounds.

#include "games/RoriRUR/Game/Modules/AutoAiming.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"

class IControlObject;

class BrimelModuleSingle::AutoAimingBinder : public virtual IGSObject, public IAutoAiming {
 public:
  static constexpr int kClassId = 0x225a5;
  static CRTTIGameScript<AutoAimingBinder> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void SetWrapped(IControlObject* wrapped) { m_Wrapped = wrapped; }
  IControlObject* GetWrapped() const { return m_Wrapped; }

  vec3 GetAimPoint() const override;
  vec3 GetSecondaryAimPoint() const override { return GetAimPoint(); }
  float GetAimSizeNear() const override { return Diagonal(); }
  float GetAimSizeFar() const override { return Diagonal() + 50.0f; }
  float GetAimSizeNear2() const override { return Diagonal(); }
  float GetAimSizeFar2() const override { return Diagonal() * 0.7071067811865475f + 100.0f; }
  bool IsAimableStrict() const override;
  bool IsAimable() const override { return IsAimableStrict(); }
  IGSObject* GetAimObject() const override;

 private:
  // The length of the diagonal of the wrapped object's local mesh extents.
  float Diagonal() const;
  IControlObject* m_Wrapped = nullptr;
};
