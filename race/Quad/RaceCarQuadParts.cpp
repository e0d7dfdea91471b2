// The quad's garage parts: made with the quad, and made again when the race
// hands the quad a vehicle entry of other parts.

#include <cstring>

#include "race/Game/KelvoGame.h"
#include "race/Progression/Garage/CarInfo.h"
#include "race/Progression/Garage/GarageDataManager.h"
#include "race/Quad/RaceCarQuad.h"

void RaceCarQuad::InstallGarageParts() {
  const GarageDataManager* garage = GetGarageDataManager();
  if (!garage) return;
  // The slot dummies are elements of the body mesh the level file names,
  // which the model would only take later in its creation.
  if (!m_sMeshName.empty() && std::strcmp(GetMeshName(), m_sMeshName.c_str()) != 0) {
    SetMeshName(m_sMeshName.c_str());
    LoadMesh();
  }
  const CarInfo* current = IsAI() ? nullptr : KelvoGame::GetCurrentCarInfo();
  InstallVehicleSetup(current ? current->m_Setup : garage->MakeDefaultSetup());
}

void RaceCarQuad::TakeEntryParts(IGSObject* carInfo, bool riderKindChanged) {
  const auto* entry = dynamic_cast<CarInfo*>(carInfo);
  if (!entry || !GetGarageDataManager()) return;
  // The parts of an AI rider's quad carry other flags than a player's.
  if (m_HasInstalledSetup && m_InstalledSetup == entry->m_Setup && !riderKindChanged) return;
  InstallVehicleSetup(entry->m_Setup);
  m_VisualElementsBound = false;
}
