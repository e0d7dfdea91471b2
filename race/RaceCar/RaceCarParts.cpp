// The race car's garage parts: one mesh object per garage slot, mounted on a
// named element of the body and painted from the player's set-up. The part
// mesh class belongs to the rider and visuals; it is made by class name, so
// a game without it builds a car with no parts.

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>
#include <vector>

#include "games/GameEngine/GameClassLookup.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/model/model_object.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "race/Parts/CarPartMesh.h"
#include "race/RaceCar/RaceCar.h"

namespace race_car_parts {

constexpr int kInstallableSlots = 13;  // slot 13 exists but is never filled
constexpr uint32_t kPartControlFlag = 1;
constexpr uint32_t kAIPartFlags = 0xB8000;
constexpr uint32_t kPlayerPartFlags = 0x18000;
// One over 255, so a colour byte of 255 becomes about 1.0 and 128 about 0.502.
constexpr float kColourScale = 0.003921569f;

IModelObject* Model(IGSObject* object) { return dynamic_cast<IModelObject*>(object); }
IControlObject* Control(IGSObject* object) { return dynamic_cast<IControlObject*>(object); }

// A base mesh other than 0 or 1 falls back to mesh 0, so an unexpected set-up value cannot index
// past those two.
const std::string& MeshFor(const RaceCar::GaragePart& part, int baseMesh) {
  return part.meshes[baseMesh >= 0 && baseMesh < 2 ? baseMesh : 0];
}

}  // namespace race_car_parts

// The result runs parallel to setup.parts: entry i holds the slot that part i fills, or -1. The
// first usable part wins its slot, so parts with meshes for slots 2, 2, 13 and 5 give 2, -1, -1
// and 5.
std::vector<int> RaceCar::ChooseSlotParts(const GarageSetup& setup) {
  std::vector<int> chosen(setup.parts.size(), -1);
  bool filled[kPartSlotCount] = {};
  for (size_t i = 0; i < setup.parts.size(); ++i) {
    const GaragePart& part = setup.parts[i];
    if (part.slot < 0 || part.slot >= race_car_parts::kInstallableSlots || filled[part.slot]) continue;
    // This test comes before the slot is marked filled, so a part without a mesh leaves the slot
    // open to a later part.
    if (race_car_parts::MeshFor(part, setup.baseMesh).empty()) continue;
    filled[part.slot] = true;
    chosen[i] = part.slot;
  }
  return chosen;
}

// Takes 0xRRGGBB and ignores the top byte; alpha is fixed at 1. 0xFF8000 gives about (1.0, 0.502,
// 0.0, 1.0).
vec4 RaceCar::PaintColour(uint32_t rgb) {
  return vec4(static_cast<float>((rgb >> 16) & 0xFF) * race_car_parts::kColourScale,
              static_cast<float>((rgb >> 8) & 0xFF) * race_car_parts::kColourScale,
              static_cast<float>(rgb & 0xFF) * race_car_parts::kColourScale, 1.0f);
}

// Fills only empty slots, so a second call keeps the meshes already made and adds what is still
// missing. When the part class is not registered the loop never runs.
void RaceCar::InstallSlots(const GarageSetup& setup) {
  CRTTI* record = FindGameClass("CarPartMesh");
  const std::vector<int> chosen = ChooseSlotParts(setup);
  for (size_t i = 0; record && i < setup.parts.size(); ++i) {
    const GaragePart& part = setup.parts[i];
    if (chosen[i] < 0 || m_PartSlots[chosen[i]]) continue;
    // A body without the mount element gets no part here. Another part for the same slot is not
    // tried instead, because ChooseSlotParts has already dropped it.
    if (GetElementID(part.mountElement.c_str()) < 0) continue;
    IGSObject* object = CreateObject(record, false, nullptr);
    IModelObject* model = race_car_parts::Model(object);
    if (!model) {
      // Nothing has recorded the object yet, so it has to be deleted here.
      if (object) engine::ObjectManager().DeleteObject(object);
      continue;
    }
    model->SetMeshName(race_car_parts::MeshFor(part, setup.baseMesh).c_str());
    model->LoadMesh();
    auto* partMesh = dynamic_cast<CarPartMesh*>(object);
    if (partMesh) partMesh->SetOwner(this);
    object->ActivateOnModule();
    model->EnableRendering(true);
    if (partMesh) partMesh->SetPartSlot(chosen[i]);
    if (IControlObject* control = race_car_parts::Control(object)) {
      control->ClearFlag(race_car_parts::kPartControlFlag);
      if (IsAI()) control->ClearFlag(race_car_parts::kAIPartFlags);
      else control->SetFlag(race_car_parts::kPlayerPartFlags);
    }
    if (partMesh) partMesh->SetAttachElement(part.mountElement.c_str());
    m_OwnedObjectIds.push_back(object->GetID());
    // The mount must be recorded before AttachPartMesh runs, since that looks the element name up
    // by object. For a part that is not a CarPartMesh this entry is the only source of the name.
    m_PartMounts.push_back({object, part.mountElement});
    AttachPartMesh(object, this);
    m_PartSlots[chosen[i]] = object;
  }
}

// Run it after InstallSlots, because empty slots are skipped. The first pass shows variants and
// applies skins and colours; the second rebuilds m_Parts, the list that reattaching, visibility
// and LOD updates walk, so those see a new part only after this call.
void RaceCar::ApplyPartPaint(const GarageSetup& setup) {
  m_SkinName = m_IsGhostCar ? "ghost" : setup.paintJobSkin;
  // Lower case makes the later comparison with "default" ignore case. The meshes still receive
  // setup.paintJobSkin as it was written. The unsigned char parameter keeps tolower defined for
  // bytes above 127.
  std::transform(m_SkinName.begin(), m_SkinName.end(), m_SkinName.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  int namings[kPartSlotCount] = {};
  bool hasPaint[kPartSlotCount] = {};
  int garageIds[kPartSlotCount];
  std::fill(std::begin(garageIds), std::end(garageIds), -1);
  for (const GaragePart& part : setup.parts) {
    // Counts every set-up entry that names the slot, including those that were not installed.
    if (part.slot >= 0 && part.slot < kPartSlotCount) ++namings[part.slot];
  }
  for (size_t index = 0; index < setup.parts.size(); ++index) {
    const GaragePart& part = setup.parts[index];
    if (part.slot < 0 || part.slot >= kPartSlotCount || !m_PartSlots[part.slot]) continue;
    IModelObject* model = race_car_parts::Model(m_PartSlots[part.slot]);
    hasPaint[part.slot] = part.hasPaintJob;
    // The id is the set-up index of the first entry naming the slot, while the paint flag above
    // follows the last one. With entries 3 and 7 on one slot, the id stays 3 and the flag comes
    // from 7.
    if (garageIds[part.slot] < 0) garageIds[part.slot] = static_cast<int>(index);
    const int v = part.installedVariant;
    if (!model || v < 0 || v >= static_cast<int>(part.variantElements.size())) continue;
    const std::string& variant = part.variantElements[static_cast<size_t>(v)];
    if (model->GetElementID(variant.c_str()) < 0) continue;
    auto* partMesh = dynamic_cast<CarPartMesh*>(m_PartSlots[part.slot]);
    if (partMesh) {
      std::vector<std::string>& shown = partMesh->VisibleElements();
      // The check keeps a repeated paint from listing the same element twice.
      if (std::find(shown.begin(), shown.end(), variant) == shown.end()) shown.push_back(variant);
    }
    // The flat colour is used unless the part takes a paint job and the skin is not "default".
    // Where several entries share a slot, the entry must also let the user change its colour.
    bool paint = !(part.hasPaintJob && m_SkinName != "default");
    if (namings[part.slot] > 1) paint = paint && part.userCanChangeColour;
    if (part.hasPaintJob || m_IsGhostCar) {
      if (partMesh) {
        partMesh->SetPartSkin(setup.paintJobSkin.c_str());
      } else {
        model->SetSkinName(setup.paintJobSkin.c_str());
        model->SetSkin();
      }
      if (m_IsGhostCar) {
        // A ghost's colour goes on all four attributes, and the installed colour below is skipped
        // so that it cannot overwrite it.
        for (int i = 0; i < 4; ++i) model->SetMeshAttribute(i, GetGhostColour());
      }
    }
    if (paint && !m_IsGhostCar) {
      for (int i = 0; i < 4; ++i) model->SetMeshAttribute(i, PaintColour(part.installedColour));
    }
  }
  m_Parts.clear();
  for (int slot = 0; slot < kPartSlotCount; ++slot) {
    IModelObject* model = race_car_parts::Model(m_PartSlots[slot]);
    if (!model) continue;
    // Attribute 0 is read back after painting, so the record holds the colour the part ended up
    // with.
    m_Parts.push_back({m_PartSlots[slot], model->GetMeshAttribute(0), hasPaint[slot], garageIds[slot]});
    auto* partMesh = dynamic_cast<CarPartMesh*>(m_PartSlots[slot]);
    if (!partMesh) {
      model->EnableRendering(true);
      continue;
    }
    partMesh->SetVisible(true);
    // Painting again (a ghost) keeps the twin it already has.
    if (!partMesh->GetDetachedPart()) partMesh->CreateDetachedPart();
  }
}

// The mount name comes from the vehicle's records first and from the part itself only when they
// have none. Both meshes must have an element of that name for the part to be parented.
void RaceCar::AttachPartMesh(IGSObject* part, RaceCar* vehicle) {
  IModelObject* model = race_car_parts::Model(part);
  IControlObject* control = race_car_parts::Control(part);
  if (!model || !control || !vehicle) return;
  std::string mount;
  for (const PartMount& entry : vehicle->m_PartMounts) {
    if (entry.part == part) mount = entry.element;
  }
  if (auto* partMesh = dynamic_cast<CarPartMesh*>(part); partMesh && mount.empty()) {
    mount = partMesh->GetAttachElementName();
  }
  const int vehicleElement = vehicle->GetElementID(mount.c_str());
  const int partElement = model->GetElementID(mount.c_str());
  control->DetachFromParent();
  // The part is placed at the car's own matrix before the checks, so one that cannot be mounted
  // still lies where the car is, though without a parent.
  control->SetWorldMatrix(vehicle->GetWorldMatrix());
  if (mount.empty() || partElement < 0 || vehicleElement < 0) return;
  // The part's own mount element is its pivot and sits on the vehicle's.
  model->SetPivotPointFromElement(partElement);
  if (!vehicle->AttachChildToMeshElement(control, vehicleElement, false)) return;
  mtx43 local;
  local.SetIdentity();
  // The local offset is the negated pivot: a pivot at (10, 0, 5) gives (-10, 0, -5), which brings
  // the pivot point onto the vehicle's element.
  local.SetRow(3, vec3() - model->GetPivotPoint());
  control->SetLocalMatrix(local);
}

void RaceCar::ReattachParts() {
  for (const PartRecord& record : m_Parts) AttachPartMesh(record.part, this);
}

void RaceCar::UpdatePartLodDistances() {
  for (const PartRecord& record : m_Parts) {
    if (auto* part = dynamic_cast<CarPartMesh*>(record.part)) part->UpdateLodDistances();
  }
}

void RaceCar::ShowAttachments() {
  for (const PartRecord& record : m_Parts) {
    if (IModelObject* model = race_car_parts::Model(record.part)) model->EnableRendering(true);
  }
}

void RaceCar::HideAttachments() {
  for (const PartRecord& record : m_Parts) {
    if (IModelObject* model = race_car_parts::Model(record.part)) model->EnableRendering(false);
  }
}

// Switches the rider along with the parts, which ShowAttachments and HideAttachments leave alone.
void RaceCar::SetPartsVisible(bool visible) {
  for (const PartRecord& record : m_Parts) {
    if (IModelObject* model = race_car_parts::Model(record.part)) model->EnableRendering(visible);
  }
  if (IModelObject* rider = GetRiderMesh()) rider->EnableRendering(visible);
}

// Appends without clearing the caller's list. An id is -1 when the last painted set-up had no
// entry for that slot.
void RaceCar::CollectPartIds(std::vector<int>& ids) {
  for (const PartRecord& record : m_Parts) ids.push_back(record.garageId);
}

// Only forgets the pointer; the object itself is not deleted.
void RaceCar::RemoveDetachedPart(IGSObject* object) { std::erase(m_DetachedParts, object); }

void RaceCar::DeleteDetachedParts() {
  for (IGSObject* object : m_DetachedParts) {
    if (object) engine::ObjectManager().DeleteObject(object);
  }
  m_DetachedParts.clear();
}

// A twin already in m_DetachedParts marks its part as broken off, so calling this again does not
// throw the same part twice. Parts without a twin stay on the car, and without physics they leave
// with zero velocity.
void RaceCar::BreakOffParts() {
  const vec3 velocity = HasPhysicsBind() ? OdePhysicsBind()->GetBodyVelocity(m_hChassisBody) : vec3();
  for (IGSObject* object : m_PartSlots) {
    auto* part = dynamic_cast<CarPartMesh*>(object);
    DetachedPart* twin = part ? part->GetDetachedPart() : nullptr;
    if (!twin || std::find(m_DetachedParts.begin(), m_DetachedParts.end(), twin) != m_DetachedParts.end()) continue;
    part->BreakOff(velocity);
    m_DetachedParts.push_back(twin);
  }
}

// The broken parts are gathered before the twins are deleted, because afterwards the list is empty
// and nothing tells a broken part from a whole one. Each gets a fresh twin so that it can break
// off again.
void RaceCar::RestoreBrokenParts() {
  std::vector<CarPartMesh*> broken;
  for (IGSObject* object : m_PartSlots) {
    auto* part = dynamic_cast<CarPartMesh*>(object);
    DetachedPart* twin = part ? part->GetDetachedPart() : nullptr;
    if (twin && std::find(m_DetachedParts.begin(), m_DetachedParts.end(), twin) != m_DetachedParts.end()) {
      broken.push_back(part);
    }
  }
  // Each twin's destruction clears its part's hold on it.
  DeleteDetachedParts();
  for (CarPartMesh* part : broken) {
    part->SetVisible(true);
    part->CreateDetachedPart();
  }
}
