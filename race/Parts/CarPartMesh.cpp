/*
 * Puts the quad's body parts on the car and lets them fly off in a crash. Each part can keep a
 * hidden twin of the same mesh; BreakOff moves the twin to the part's place, gives it a body and a
 * velocity, and hides the part. The wheel set's twin also has four boxes with bodies of their own,
 * and before each physics step every box writes its pose into the twin's wheel element. Owner,
 * boxes and the boxes' twin are held by object id and looked up on use, so a deleted one reads as
 * null; the part's pointer to its twin is instead cleared by the twin's own OnDestroy.
 */
#include "race/Parts/CarPartMesh.h"

#include "platform/engine/level/level.h"

#include <algorithm>
#include <cmath>

#include "foundation/ScriptCache.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/RaceCar/RaceCar.h"

CRTTIGameScript<CarPartMesh> CarPartMesh::s_RTTI("CarPartMesh", CarPartMesh::kClassId, &NoRTTIFields,
                                                 &ModelObject::s_RTTI);
CRTTIGameScript<DetachedPart> DetachedPart::s_RTTI("DetachedPart", DetachedPart::kClassId, &NoRTTIFields,
                                                   &ModelObject::s_RTTI);
CRTTIGameScript<DetachedPartWheel> DetachedPartWheel::s_RTTI("DetachedPartWheel", DetachedPartWheel::kClassId,
                                                             &NoRTTIFields, &ModelObject::s_RTTI);
const CRTTIVoidMethod g_CarPartMeshReinstalPartMethod(&CarPartMesh::s_RTTI, "ReinstalPart",
                                                      &ScriptMethod<CarPartMesh, &CarPartMesh::ReinstalPart>);
// DelayedDestroy hands this same record to DisableCallMethod to cancel its own call, so the two
// must stay paired.
const CRTTIVoidMethod g_CarPartMeshDelayedDestroyMethod(&CarPartMesh::s_RTTI, "DelayedDestroy",
                                                        &ScriptMethod<CarPartMesh, &CarPartMesh::DelayedDestroy>);

namespace car_part_mesh {
constexpr uint32_t kPartEngineFlag = 64;
constexpr uint32_t kSaveableMark = 1;
constexpr uint32_t kFrameHandlerMask = 0x200000;
constexpr float kPlayerLodDistance = 10000.0f;
constexpr int kSingleBodyPhysics = 4;
constexpr float kLod0Distance = 375.0f;
constexpr float kLod1Distance = 500.0f;
constexpr const char* kLodDistancesScript = "DriverAndQuadLODDistances.scr";

// Ids of zero or below and ids whose object is already gone are passed over, so callers needn't
// check what the level has deleted before them.
void DeleteById(int id) {
  auto& manager = engine::ObjectManager();
  if (IGSObject* object = id > 0 ? manager.FindObjectByID(id) : nullptr) manager.DeleteObject(object);
}

// A bind alone is not enough: it must be enabled, own at least one body, and the object's physics
// type must not be 0.
bool HasWorkingPhysics(IControlObject* object) {
  IOdePhysicsBind* bind = object->HasPhysicsBind() ? object->OdePhysicsBind() : nullptr;
  return bind && bind->IsEnabled() && bind->GetBodyCount() > 0 && object->GetPhysicsType() != 0;
}

// Parts of the player's own quad stay detailed; the others follow the
// shared rider-and-quad distances.
void SetUpLod(IModelObject* model, RaceCar* owner) {
  if (!owner || !owner->GetRaceMode()) return;
  if (owner->IsLocalPlayerCar()) {
    model->SetLodDistance(0, kPlayerLodDistance);
    model->SetLodDistance(1, kPlayerLodDistance);
    return;
  }
  // Set before the script is read, so a level the script doesn't mention keeps its default.
  model->SetLodDistance(0, kLod0Distance);
  model->SetLodDistance(1, kLod1Distance);
  ScriptRef script = LoadScript(kLodDistancesScript);
  for (ScriptRef keyword = script; keyword; keyword = keyword.Next()) {
    if (!keyword.IsKeyword("SetLodDistance")) continue;
    const CWVPARSE_PARAM* level = keyword.Get()->Param(1);
    // The distance comes first and the level second. A keyword with 300.0 and 1 sets level 1 to
    // 300; one with 300.0 alone, or with a level that isn't an integer, sets level 0.
    model->SetLodDistance(level && level->kind == CWVPARSE_KIND_INT ? keyword.GetInt(1) : 0, keyword.GetFloat(0));
  }
  // The loop walked a copy, so this still names the script's first entry.
  script.Release();
}
}  // namespace car_part_mesh

// ---- CarPartMesh ----

IPartMeshRegistry* CarPartMesh::Registry() {
  // Uses the live garage if there is one and otherwise creates it in the active game module. The
  // result is null without a class record or a module, or if the object is no registry, so callers
  // test it.
  IGSObject* garage = FindLiveObjectOfClass(kGarageClassName);
  if (!garage) {
    CRTTI* record = FindGameClass(kGarageClassName);
    ILevel* level = g_BrimelGameState.activeGameModule;
    garage = record && level ? level->CreateObject(record, true, nullptr) : nullptr;
  }
  return dynamic_cast<IPartMeshRegistry*>(garage);
}

void CarPartMesh::OnCreate() {
  ModelObject::OnCreate();
  if (IsObjectOnSomeMovie()) SetMarks(car_part_mesh::kSaveableMark);
  SetPhysicsType(0, "", true);
  SetFlag(car_part_mesh::kPartEngineFlag);
  // Keeps OnPostUpdate running until it has attached the part and unregisters itself.
  RegisterFrameHandler(car_part_mesh::kFrameHandlerMask);
  DetachedPart::SetUpPartPhysics(this);
  // Does nothing while the part has no owner, which is why SetOwner sets the distances again.
  car_part_mesh::SetUpLod(this, GetOwner());
  if (IPartMeshRegistry* registry = Registry()) registry->AddPartMesh(this);
}

void CarPartMesh::OnDestroy() {
  // The base class's OnDestroy comes last, after the registry, the vehicle's list, the twin and
  // the boxes have been dealt with.
  if (IPartMeshRegistry* registry = Registry()) registry->RemovePartMesh(this);
  if (m_DetachedPart) {
    // A twin that broke off is listed with the vehicle; it goes here.
    if (RaceCar* owner = GetOwner()) owner->RemoveDetachedPart(m_DetachedPart);
    m_DetachedPart->DeactivateOnModule();
    // Its own destruction clears m_DetachedPart.
    car_part_mesh::DeleteById(m_DetachedPart->GetID());
    m_DetachedPart = nullptr;
  }
  DropWheelBoxes();
  ModelObject::OnDestroy();
}

void CarPartMesh::DropWheelBoxes() {
  // GetWheelBoxes returns a list of its own, so deleting boxes doesn't disturb the loop; the ids
  // are cleared afterwards, including those of boxes already gone.
  for (IGSObject* box : GetWheelBoxes()) {
    if (auto* model = dynamic_cast<ModelObject*>(box)) model->DeactivateOnModule();
    car_part_mesh::DeleteById(box->GetID());
  }
  m_WheelBoxIds.clear();
}

void CarPartMesh::OnPostUpdate() {
  // Tries again on later updates while there is no owner, the quad is breaking apart or the part's
  // physics still works. Once none of these holds, it attaches the part a single time and stops
  // listening.
  RaceCar* owner = GetOwner();
  if (!owner) return;
  // While the quad breaks apart its parts fly on their own.
  if (owner->m_BreakApart) return;
  SetPhysicsType(0, "", true);
  if (car_part_mesh::HasWorkingPhysics(this)) return;
  UnregisterFrameHandler();
  AttachPartMesh(this, owner);
}

void CarPartMesh::SetOwner(RaceCar* owner) {
  m_OwnerId = owner ? owner->GetID() : 0;
  car_part_mesh::SetUpLod(this, owner);
}

void CarPartMesh::UpdateLodDistances() { car_part_mesh::SetUpLod(this, GetOwner()); }

RaceCar* CarPartMesh::GetOwner() const {
  return m_OwnerId > 0 ? dynamic_cast<RaceCar*>(engine::ObjectManager().FindObjectByID(m_OwnerId)) : nullptr;
}

void CarPartMesh::SetAttachElement(const char* name) {
  // Looks the element up in both the part's mesh and the vehicle's. Call it after SetOwner:
  // without an owner the vehicle's index is -1, and SetOwner doesn't look it up again.
  m_AttachElementName = name ? name : "";
  m_AttachElementOwn = GetElementID(m_AttachElementName.c_str());
  RaceCar* owner = GetOwner();
  m_AttachElementVehicle = owner ? owner->GetElementID(m_AttachElementName.c_str()) : -1;
}

void CarPartMesh::SetVisible(bool on) {
  EnableRendering(on);
  // Element hiding is applied afresh, so only the listed elements show when the part comes back.
  if (on) RefreshVisibleElements();
}

void CarPartMesh::SetPartSkin(const char* name) {
  SetSkinName(name);
  SetSkin();
  RefreshVisibleElements();
}

void CarPartMesh::RefreshVisibleElements() {
  // Everything is hidden first, then the listed names are shown, so an empty list leaves nothing
  // visible. Names this mesh lacks are skipped, which lets one list serve different meshes.
  for (int i = 0; i < GetElementsNumber(); ++i) HideMeshElement(GetElementName(i), true);
  for (const std::string& name : m_VisibleElements) {
    if (GetElementID(name.c_str()) >= 0) HideMeshElement(name.c_str(), false);
  }
}

std::vector<IGSObject*> CarPartMesh::GetWheelBoxes() const {
  std::vector<IGSObject*> boxes;
  for (int id : m_WheelBoxIds) {
    if (IGSObject* box = engine::ObjectManager().FindObjectByID(id)) boxes.push_back(box);
  }
  return boxes;
}

void CarPartMesh::CreateDetachedPart() {
  auto* twin = dynamic_cast<DetachedPart*>(CreateObject(&DetachedPart::s_RTTI, false, nullptr));
  if (!twin) return;
  m_DetachedPart = twin;
  twin->SetPartSlot(m_PartSlot);
  // Gives the twin the address of this pointer, so that the twin can null it when it is destroyed,
  // whoever deletes it.
  twin->SetOwnerSlot(&m_DetachedPart);
  twin->SetMeshName(GetMeshName());
  twin->LoadMesh();
  twin->InitObject(this);
  twin->ActivateOnModule();
  twin->EnableRendering(false);
  // Only a starting pose: BreakOff copies the part's matrix again at the moment of the crash.
  twin->SetWorldMatrix(GetWorldMatrix());
  twin->SetPhysicsType(0, "", true);
  twin->SetSkinName(GetSkinName());
  twin->SetSkin();
  for (int attribute : {0, 2, 3}) twin->SetMeshAttribute(attribute, GetMeshAttribute(attribute));
  DetachedPart::SetUpPartPhysics(twin);
  if (m_PartSlot != kWheelSetSlot) return;
  // Needs the loaded mesh, so it is done here whatever the twin's OnCreate found earlier.
  twin->LookUpWheelElements();
  // A new twin after a respawn brings its own boxes: the old ones carried
  // the twin that went, and would pile up with every crash.
  DropWheelBoxes();
  for (int wheel = 0; wheel < 4; ++wheel) CreateWheelBox(wheel);
}

void CarPartMesh::CreateWheelBox(int wheel) {
  // Expects m_DetachedPart to be set already, since the box is tied to that twin below.
  auto* box = dynamic_cast<DetachedPartWheel*>(CreateObject(&DetachedPartWheel::s_RTTI, false, nullptr));
  if (!box) return;
  box->SetMeshName(kWheelBoxMesh);
  box->LoadMesh();
  box->InitObject(this);
  box->ActivateOnModule();
  box->EnableRendering(true);
  box->SetWorldMatrix(GetWorldMatrix());
  // As wide as a tyre, as high and deep as the part is high.
  box->FitExtentsToElements();
  vec3 lo, hi, partLo, partHi;
  box->GetMeshExtentsLocal(lo, hi);
  GetMeshExtentsLocal(partLo, partHi);
  const vec3 e = hi - lo;
  const float h = partHi.y - partLo.y;
  // A flat or empty mesh would make the divisions below divide by zero, so it keeps scale 1.
  // Otherwise each factor is wanted size over mesh size: a part 0.6 high and a box mesh 1.2 high
  // give 0.5.
  const bool sized = e.x > 0.0f && e.y > 0.0f && e.z > 0.0f;
  box->SetLocalScale(sized ? vec3(DetachedPartWheel::kBoxWidth / e.x, h / e.y, h / e.z) : vec3(1.0f, 1.0f, 1.0f));
  if (IOdePhysicsBind* bind = box->OdePhysicsBind()) bind->SetFirstCoefficient(0.0f);
  box->SetPhysicsType(0, "", true);
  box->SetPhysicsType(4, "", true);
  // Its body comes with the break-off: until then a box would only lie
  // about the track and make contacts nobody needs.
  box->ClearFlag(kControlFlagCollision);
  box->OnPhysicsCreated();
  box->SetDetachedPart(m_DetachedPart, wheel);
  m_WheelBoxIds.push_back(box->GetID());
}

void CarPartMesh::BreakOff(const vec3& velocity) {
  // Without a twin nothing happens and the part stays visible on the car.
  DetachedPart* twin = m_DetachedPart;
  if (!twin) return;
  twin->SetWorldMatrix(GetWorldMatrix());
  twin->EnableRendering(true);
  twin->SetFlag(kControlFlagCollision);
  twin->SetPhysicsType(car_part_mesh::kSingleBodyPhysics, "", true);
  if (IOdePhysicsBind* bind = twin->OdePhysicsBind()) {
    // The body has to exist before it can take the collision groups or the velocity.
    bind->CreateBody();
    twin->OnPhysicsCreated();
    bind->SetBodyVelocity(0, velocity);
  }
  for (IGSObject* object : GetWheelBoxes()) {
    auto* box = dynamic_cast<DetachedPartWheel*>(object);
    const int element = box ? twin->GetWheelElement(box->GetWheelIndex()) : -1;
    if (element < 0) continue;
    // The index was looked up in the twin but is used on this part; it fits both because the twin
    // loads the same mesh. Row 3 of the matrix is the position.
    box->SetWorldPosition(GetElementWorldMatrix(element).GetRow(3));
    box->SetFlag(kControlFlagCollision);
    IOdePhysicsBind* bind = box->OdePhysicsBind();
    if (!bind) continue;
    // A box that already has a body keeps it and is only moved and given the new velocity.
    if (bind->GetBodyCount() == 0) {
      bind->CreateBody();
      box->OnPhysicsCreated();
    }
    bind->SetBodyVelocity(0, velocity);
  }
  EnableRendering(false);
}

void CarPartMesh::ReinstalPart() { AttachPartMesh(this, GetOwner()); }

void CarPartMesh::DelayedDestroy() {
  // The pending call is cancelled and the owner's list cleared of this part before the deletion;
  // nothing may touch the part after that.
  DisableCallMethod(&g_CarPartMeshDelayedDestroyMethod);
  if (RaceCar* owner = GetOwner()) owner->RemovePendingPart(this);
  engine::ObjectManager().DeleteObject(this);
}

void AttachPartMesh(CarPartMesh* part, RaceCar* vehicle) { RaceCar::AttachPartMesh(part, vehicle); }

// ---- DetachedPart ----

void DetachedPart::OnCreate() {
  ModelObject::OnCreate();
  if (IsObjectOnSomeMovie()) SetMarks(car_part_mesh::kSaveableMark);
  SetPhysicsType(0, "", true);
  SetFlag(car_part_mesh::kPartEngineFlag);
  // Hidden in wait, the twin is nothing a trace or a contact should meet;
  // it takes part once it breaks off.
  ClearFlag(8 | kControlFlagCollision);
  if (IOdePhysicsBind* bind = OdePhysicsBind()) bind->SetFirstCoefficient(10.0f);
  FitExtentsToElements();
  if (m_PartSlot == CarPartMesh::kWheelSetSlot) LookUpWheelElements();
}

void DetachedPart::LookUpWheelElements() {
  // A wheel missing from the mesh gets a negative index, and BreakOff then leaves that wheel's box
  // where it is.
  for (int i = 0; i < 4; ++i) m_WheelElements[i] = GetElementID(kWheelElements[i]);
}

// Sets the category and mask again once a body exists; BreakOff calls it right after CreateBody.
void DetachedPart::OnPhysicsCreated() { SetUpPartPhysics(this); }

void DetachedPart::SetUpPartPhysics(IControlObject* piece) {
  IOdePhysicsBind* bind = piece ? piece->OdePhysicsBind() : nullptr;
  if (!bind) return;
  bind->SetCollisionCategory(CarPartMesh::kPartCollisionGroup);
  bind->SetCollisionMask(CarPartMesh::kPartCollisionMask);
}

void DetachedPart::OnDestroy() {
  // The slot is cleared only if it still points here: when a newer twin has taken it, the old
  // one's end must not wipe the new pointer.
  if (m_OwnerSlot && *m_OwnerSlot == this) *m_OwnerSlot = nullptr;
  m_OwnerSlot = nullptr;
  ModelObject::OnDestroy();
}

// ---- DetachedPartWheel ----

void DetachedPartWheel::SetDetachedPart(DetachedPart* part, int wheel) {
  // The id is stored rather than the pointer, because the twin can be deleted before its boxes.
  m_DetachedPartId = part ? part->GetID() : 0;
  m_WheelIndex = wheel;
}

DetachedPart* DetachedPartWheel::GetDetachedPart() const {
  if (m_DetachedPartId <= 0) return nullptr;
  return dynamic_cast<DetachedPart*>(engine::ObjectManager().FindObjectByID(m_DetachedPartId));
}

void DetachedPartWheel::OnODEPreStep(float dt) {
  (void)dt;
  DetachedPart* twin = GetDetachedPart();
  if (!twin) return;
  // The box was scaled to tyre size, and that scale sits in its matrix rows. Bringing each axis to
  // length 1 keeps the rotation and stops the wheel from being stretched: a row of (0.5, 0, 0)
  // becomes (1, 0, 0). Row 3, the position, is left alone.
  mtx43 world = GetWorldMatrix();
  for (int row = 0; row < 3; ++row) {
    vec3 axis = world.GetRow(row);
    // An axis of almost no length has no direction to keep and would divide by nearly zero.
    if (axis.Length() > 1e-6f) axis.Normalize();
    world.SetRow(row, axis);
  }
  twin->SetElementWorldMatrix(twin->GetWheelElement(m_WheelIndex), world);
  // The wheels move apart from the twin's body, so its extents are fitted again after each move.
  twin->FitExtentsToElements();
}
