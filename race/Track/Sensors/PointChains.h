#pragma once
// Track annotations the designer lays out as chains of editor points: force
// points (a force and a width each, branching allowed) and bend points (a
// doubly linked line with a bend width). They are level data, linked and
// drawn in the editor only; nothing in a race reads them.

#include <vector>

#include "foundation/Math/MathTypes.h"
#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"

class AdditionalForcePoint : public EditorRenderableObject {
 public:
  static constexpr int kClassId = 0x28142;
  static CRTTIGameScript<AdditionalForcePoint> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  AdditionalForcePoint();

  void OnEditorObjectAdd(IGSObject* added, bool flag) override;
  void OnEditorObjectClone(IGSObject* source, IGSObject* copy, bool flag) override;
  void OnPostUpdate() override;
  void OnRenderVis() override;

  qrv::vector<AdditionalForcePoint*> m_Next;
  vec3 m_Force;
  float m_Width = 0.0f;
};

class AdditionalForcePointsManager : public GameObject {
 public:
  static constexpr int kClassId = 0x28143;
  static CRTTIGameScript<AdditionalForcePointsManager> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  const std::vector<AdditionalForcePoint*>& GetPoints() const { return m_Points; }

 private:
  std::vector<AdditionalForcePoint*> m_Points;
};

class PerfectBendPoint : public EditorRenderableObject {
 public:
  static constexpr int kClassId = 0x28193;
  static CRTTIGameScript<PerfectBendPoint> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  PerfectBendPoint();

  void OnCreate() override;
  void OnEditorObjectAdd(IGSObject* added, bool flag) override;
  void OnEditorObjectClone(IGSObject* source, IGSObject* copy, bool flag) override;
  void OnEditorObjectDel(IGSObject* deleted, const char* field, bool flag) override;
  void OnRenderVis() override;

  PerfectBendPoint* m_Next = nullptr;
  PerfectBendPoint* m_Prev = nullptr;
  float m_BendWidth = 400.0f;

 private:
  vec3 Lateral();
  vec3 m_Lateral;
  bool m_LateralKnown = false;
};
