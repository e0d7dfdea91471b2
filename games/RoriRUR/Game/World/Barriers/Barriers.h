#pragma once
// Invisible walls along tracks and level edges. A barrier carries the
// surface material its hits make their effects with; corners and flat
// barriers may be side barriers, which the quads bump back off; and the
// editor's generator points chain into the path the barrier meshes are
// built along.

#include <string>
#include <vector>

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Actors/MaterialType.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"

// The material names every class with an EMaterialType field registers.
const std::vector<RTTIEnumValue>& MaterialTypeEnumValues();

class BarrierWithMaterial : public ModelObject {
 public:
  static constexpr int kClassId = 0x2815D;
  // What the barrier hands its physics binding: a fixed wall, never a body.
  static constexpr uint32_t kPhysicsSetting = 0x400;
  static constexpr uint32_t kCreateSetFlags = 0x100005;
  static constexpr uint32_t kCreateClearedFlags = 0x400BB008;
  static constexpr int kCollType = 1;
  static constexpr int kTraceCollType = 7;
  static CRTTIGameScript<BarrierWithMaterial> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  void DescribeState(std::string& out) override;
  // Corners and flat barriers answer their side flag; a plain one is none.
  virtual bool IsSideBarrier() const { return false; }

  EMaterialType m_MaterialID = EMaterialType::UNKNOWN;
};

class BarrierCorner : public BarrierWithMaterial {
 public:
  static constexpr int kClassId = 0x2815B;
  static constexpr uint32_t kRagdollCollFlag = 0x20000000;
  static CRTTIGameScript<BarrierCorner> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void ApplyRagdollCollision();
  void OnCreate() override;
  void OnUpdateEditorAttributes() override;
  bool IsSideBarrier() const override { return m_SideBarrier; }

  bool m_DoNotCollideWithRagdolls = true;
  // A field of the flat barrier only; every plain corner sets it at creation.
  bool m_SideBarrier = false;
};

class BarrierFlat : public BarrierCorner {
 public:
  static constexpr int kClassId = 0x2815C;
  static constexpr uint32_t kFlatControlFlag = 8;
  static constexpr uint32_t kSidePhysicsFlag = 0x8000;
  static constexpr const char* kNonSideSkin = "red_CWCULL";
  static CRTTIGameScript<BarrierFlat> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  void OnUpdateEditorAttributes() override;
};

class BarrierGenPoint : public EditorRenderableObject {
 public:
  static constexpr int kClassId = 0x28185;
  static CRTTIGameScript<BarrierGenPoint> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  BarrierGenPoint();
  void DescribeState(std::string& out) override;
  // The editor builds the meshes along the path; the points themselves
  // take no notice of objects added, cloned or deleted.
  void OnEditorObjectAdd(IGSObject* added, bool flag) override { (void)added, (void)flag; }
  void OnEditorObjectClone(IGSObject* source, IGSObject* copy, bool flag) override {
    (void)source, (void)copy, (void)flag;
  }
  void OnEditorObjectDel(IGSObject* deleted, const char* field, bool flag) override {
    (void)deleted, (void)field, (void)flag;
  }

  BarrierGenPoint* m_Next = nullptr;
  float m_Height = 600.0f;
  // The mesh built for the segment to m_Next.
  ModelObject* m_Barrier = nullptr;
};
