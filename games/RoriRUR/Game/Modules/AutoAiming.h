#pragma once
// What the player's aim assistance asks of an object that attracts it. Human
// AI characters answer it themselves; other level objects get a binder from
// the single-player module that derives the answers from their mesh.

#include "foundation/Math/MathTypes.h"
#include "games/GameEngine/ClassRegistration.h"

class IGSObject;

class IAutoAiming {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~IAutoAiming() = default;
  virtual vec3 GetAimPoint() const = 0;
  virtual vec3 GetSecondaryAimPoint() const = 0;
  virtual float GetAimSizeNear() const = 0;
  virtual float GetAimSizeFar() const = 0;
  virtual float GetAimSizeNear2() const = 0;
  virtual float GetAimSizeFar2() const = 0;
  virtual bool IsAimableStrict() const = 0;
  virtual bool IsAimable() const = 0;
  virtual IGSObject* GetAimObject() const = 0;
};
