#pragma once
// Where and how an inventory object comes back after use: a place with its
// two directions, and for a copy the count, the delay and the class to make.

#include <cstdint>

#include "foundation/Math/MathTypes.h"

class CRTTI;
class IControlObject;
class IGSObject;

class RespawnPosInfo {
 public:
  virtual ~RespawnPosInfo() = default;

  vec3 m_Position;
  vec3 m_Forward;
  vec3 m_Up;
};

class RespawnInfo : public RespawnPosInfo {};

class RespawnObjectCopyInfo : public RespawnInfo {
 public:
  // From the source's place and directions; without one at the origin,
  // facing +z with +y up.
  RespawnObjectCopyInfo(IControlObject* source, int32_t count, float delay);

  virtual IGSObject* GetObject() const { return nullptr; }
  virtual CRTTI* GetClass() const { return m_Class; }

  int32_t m_Count = 0;
  float m_Delay = 0.0f;
  CRTTI* m_Class = nullptr;
};
