#pragma once
// The quad's exchangeable parts: each garage part is a model of its own hung
// on a named element of the vehicle's mesh. Next to each part a hidden twin
// waits to fall off as a loose body when the quad breaks apart; the wheel set
// also gets four collision boxes that carry the twin's wheels.

#include <cstdint>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Object/ModelObject.h"

class RaceCar;
class DetachedPart;

// The garage data keeps the live part meshes; it is a later area of the game,
// found by class name.
class IPartMeshRegistry {
 public:
  virtual ~IPartMeshRegistry() = default;
  virtual void AddPartMesh(IGSObject* part) = 0;
  virtual void RemovePartMesh(IGSObject* part) = 0;
};

class CarPartMesh : public ModelObject {
 public:
  static constexpr int kClassId = 0x280F1;
  static constexpr int kWheelSetSlot = 12;
  static constexpr uint32_t kPartCollisionGroup = 0x4000;
  static constexpr uint32_t kPartCollisionMask = 0xFFF98FFFu;
  static constexpr const char* kGarageClassName = "GarageDataManager";
  static constexpr const char* kWheelBoxMesh = "box_collision.msh";
  static CRTTIGameScript<CarPartMesh> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  void OnDestroy() override;
  void OnPostUpdate() override;

  virtual void SetVisible(bool on);
  virtual void SetPartSkin(const char* name);

  void SetOwner(RaceCar* owner);
  RaceCar* GetOwner() const;
  // Sets the detail distances for its owner as the owner stands now (the
  // race names its player after the quads are made).
  void UpdateLodDistances();
  void SetPartSlot(int slot) { m_PartSlot = slot; }
  int GetPartSlot() const { return m_PartSlot; }
  void SetAttachElement(const char* name);
  int GetAttachElementOwn() const { return m_AttachElementOwn; }
  int GetAttachElementVehicle() const { return m_AttachElementVehicle; }
  const std::string& GetAttachElementName() const { return m_AttachElementName; }
  std::vector<std::string>& VisibleElements() { return m_VisibleElements; }
  void RefreshVisibleElements();
  void CreateDetachedPart();
  DetachedPart* GetDetachedPart() const { return m_DetachedPart; }
  // The quad broke apart: the twin takes the part's place and falls as a
  // body at `velocity`, the loose wheels leave from the wheels' places, and
  // the part itself is no longer seen.
  void BreakOff(const vec3& velocity);
  // The wheel boxes still alive, in wheel order.
  std::vector<IGSObject*> GetWheelBoxes() const;

  // Script methods.
  void ReinstalPart();
  void DelayedDestroy();

 private:
  static IPartMeshRegistry* Registry();
  void CreateWheelBox(int wheel);
  void DropWheelBoxes();

  int m_PartSlot = -1;
  std::string m_AttachElementName;
  // By id: the vehicle may go first.
  int m_OwnerId = 0;
  std::vector<std::string> m_VisibleElements;
  int m_AttachElementOwn = -1;
  int m_AttachElementVehicle = -1;
  // The twin clears this itself when it goes.
  DetachedPart* m_DetachedPart = nullptr;
  std::vector<int> m_WheelBoxIds;
};

class DetachedPart : public ModelObject {
 public:
  static constexpr int kClassId = 0x280F2;
  // The twin's mesh is the wheel set's own, whose wheels the quad binds and
  // turns under these names; element names match exactly.
  static constexpr const char* kWheelElements[4] = {"BwheelFL", "BwheelFR", "BwheelRL", "BwheelRR"};
  static CRTTIGameScript<DetachedPart> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  void OnDestroy() override;
  void OnPhysicsCreated() override;

  virtual void SetOwnerSlot(DetachedPart** slot) { m_OwnerSlot = slot; }
  void SetPartSlot(int slot) { m_PartSlot = slot; }
  int GetPartSlot() const { return m_PartSlot; }
  int GetWheelElement(int wheel) const { return wheel >= 0 && wheel < 4 ? m_WheelElements[wheel] : -1; }
  void LookUpWheelElements();
  // The collision set-up every loose piece of a part shares.
  static void SetUpPartPhysics(IControlObject* piece);

 private:
  DetachedPart** m_OwnerSlot = nullptr;
  int m_PartSlot = -1;
  int m_WheelElements[4] = {-1, -1, -1, -1};
};

class DetachedPartWheel : public ModelObject {
 public:
  static constexpr int kClassId = 0x280F3;
  static constexpr float kBoxWidth = 25.0f;
  static CRTTIGameScript<DetachedPartWheel> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnPhysicsCreated() override { DetachedPart::SetUpPartPhysics(this); }
  void OnODEPreStep(float dt) override;

  void SetDetachedPart(DetachedPart* part, int wheel);
  DetachedPart* GetDetachedPart() const;
  int GetWheelIndex() const { return m_WheelIndex; }

 private:
  // By id: the twin may be deleted first.
  int m_DetachedPartId = 0;
  int m_WheelIndex = -1;
};

// Hangs a part mesh on the vehicle again: on the vehicle's element of the
// same name, or at the vehicle's place when it has none.
void AttachPartMesh(CarPartMesh* part, RaceCar* vehicle);
