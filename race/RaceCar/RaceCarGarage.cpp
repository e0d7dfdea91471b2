// The race car built from a garage vehicle set-up: the garage's slots become
// the part list the car mounts, the set-up's entries its chosen variants and
// colours.

#include <algorithm>

#include "platform/engine/core/object_manager.h"
#include "race/Progression/Garage/GarageDataManager.h"
#include "race/RaceCar/RaceCar.h"

RaceCar::GarageSetup RaceCar::MakeGarageSetup(const VehicleSetup& setup) {
  GarageSetup out;
  const GarageDataManager* garage = GetGarageDataManager();
  if (!garage) return out;
  out.baseMesh = setup.baseMeshId;
  if (setup.paintJob >= 0 && static_cast<size_t>(setup.paintJob) < garage->m_PaintJobs.size()) {
    out.paintJobSkin = garage->m_PaintJobs[static_cast<size_t>(setup.paintJob)].skinName;
  }
  for (size_t i = 0; i < garage->m_Slots.size(); ++i) {
    const SlotDefinition& slot = garage->m_Slots[i];
    GaragePart part;
    part.slot = slot.inGameType;
    part.mountElement = slot.installDummy;
    part.meshes[0] = slot.inGameMeshes[0];
    part.meshes[1] = slot.inGameMeshes[1];
    for (const PartDefinition& variant : slot.parts) part.variantElements.push_back(variant.shortName);
    part.hasPaintJob = slot.hasPaintJob;
    part.userCanChangeColour = slot.userCanChangeColor;
    if (i < setup.parts.size()) {
      part.installedVariant = setup.parts[i].partIndex;
      part.installedColour = setup.parts[i].color & 0x00FFFFFFu;
    }
    out.parts.push_back(std::move(part));
  }
  return out;
}

void RaceCar::InstallVehicleSetup(const VehicleSetup& setup) {
  if (m_HasInstalledSetup) RemovePartMeshes();
  const GarageSetup garage = MakeGarageSetup(setup);
  InstallSlots(garage);
  ApplyPartPaint(garage);
  m_InstalledSetup = setup;
  m_HasInstalledSetup = true;
}

void RaceCar::RemovePartMeshes() {
  for (IGSObject*& part : m_PartSlots) {
    if (!part) continue;
    std::erase(m_OwnedObjectIds, part->GetID());
    // The part takes its twin and wheel boxes along.
    engine::ObjectManager().DeleteObject(part);
    part = nullptr;
  }
  m_Parts.clear();
  m_PartMounts.clear();
}
