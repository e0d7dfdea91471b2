#pragma once
// Models the level editor places to stand for helpers and lights. In the
// running game they take none of a model's creation steps: no physics, no
// control flags; only the light placeholder hides itself.

#include <string>

#include "games/RoriRUR/Game/Object/ModelObject.h"

class HelperEditorObject : public ModelObject {
 public:
  static constexpr int kClassId = 0x2007E;
  static CRTTIGameScript<HelperEditorObject> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void OnCreate() override;
  void DescribeState(std::string& out) override;
};

class GLLightEditorObject : public HelperEditorObject {
 public:
  static constexpr int kClassId = 0x2007F;
  static CRTTIGameScript<GLLightEditorObject> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};

class LightEditorObject : public HelperEditorObject {
 public:
  static constexpr int kClassId = 0x20080;
  static CRTTIGameScript<LightEditorObject> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void OnCreate() override;
};

class FilmsDynLightEditorObject : public HelperEditorObject {
 public:
  static constexpr int kClassId = 0x2007D;
  static CRTTIGameScript<FilmsDynLightEditorObject> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};
