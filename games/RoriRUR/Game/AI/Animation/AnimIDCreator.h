#pragma once
// A tool object a script creates to leave one mesh's animation-id cache file
// on disk ahead of time: set `m_MeshFileName`, call "Generate". The table is
// built even for a mesh that no model has asked for yet; a valid file is kept.

#include "games/GameEngine/ClassRegistration.h"
#include "foundation/qrv_string.h"

class AnimIDCreator : public CRTTIObject {
 public:
  static constexpr int kClassId = 0x2257B;
  static CRTTIGameScript<AnimIDCreator> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Generate();

  qrv::string m_MeshFileName;
};
