#pragma once
// The scroll-shaped secret a level hides: a secret item with its own mesh,
// which a mesh named in the level data still replaces.

#include "games/RoriRUR/Game/World/LevelLocations.h"

class SecretItemScroll : public SecretItem {
 public:
  static constexpr int kClassId = 0x221C4;
  static constexpr const char* kMeshName = "secret_roll.msh";
  static CRTTIGameScript<SecretItemScroll> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  SecretItemScroll() { m_sMeshName = kMeshName; }
};
