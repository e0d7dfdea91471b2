/*
 * Fills vehicle entries from script keywords, copies them, and rebuilds the profile's vehicle
 * slots. A new entry gets a random setup from the garage in OnCreate, and Read or CopyFrom can
 * then give it its data. LoadProfileData deletes the old slots, creates as many as the profile
 * asks for and points the shared current car at the remembered one.
 */
#include "race/Progression/Garage/CarInfo.h"

#include <algorithm>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"
#include "race/Game/KelvoGame.h"
#include "race/Progression/Garage/GarageDataManager.h"

int CarInfo::s_ProfileSlotCount = 1;

CRTTIGameScript<CarInfo> CarInfo::s_RTTI("CarInfo", CarInfo::kClassId, &NoRTTIFields, &GameObject::s_RTTI);

namespace {

std::string CarText(const ScriptRef& keyword, int n) {
  const qrv::string text = keyword.GetString(n);
  return std::string(text.c_str(), text.length());
}

}  // namespace

int VehicleClassFromName(const std::string& upperName) {
  static constexpr const char* kClassNames[] = {"MTX", "QUAD"};
  for (int i = 0; i < 2; ++i) {
    if (upperName == kClassNames[i]) return i;
  }
  return -1;
}

// Texts are replaced, but tune parameters are appended, so reading twice into one entry would list
// them twice. Unknown child keywords are skipped.
void CarInfo::Read(IKelvoLogicRecord* logic, ScriptRef keyword) {
  (void)logic;
  SetName(CarText(keyword, 0).c_str());
  m_VehicleClass = 0;
  for (ScriptRef child = keyword.Child(); child; child = child.Next()) {
    if (child.IsKeyword("IconTexture")) {
      m_IconTexture = CarText(child, 0);
    } else if (child.IsKeyword("TitleTexture")) {
      m_TitleTexture = CarText(child, 0);
    } else if (child.IsKeyword("InfoTag")) {
      m_InfoTag = CarText(child, 0);
    } else if (child.IsKeyword("TuneParam")) {
      m_TuneParams.push_back({CarText(child, 0), child.GetFloat(1)});
    }
  }
}

void CarInfo::OnCreate() {
  GameObject::OnCreate();
  // Without a garage the setup keeps its default values.
  if (const GarageDataManager* garage = GetGarageDataManager()) m_Setup = garage->MakeRandomSetup();
}

// Fields are listed by hand, so a new one must be added here or copies will lack it.
void CarInfo::CopyFrom(const CarInfo& other) {
  if (&other == this) return;
  m_VehicleClass = other.m_VehicleClass;
  m_SecondInteger = other.m_SecondInteger;
  m_Statistics = other.m_Statistics;
  m_IconTexture = other.m_IconTexture;
  m_TitleTexture = other.m_TitleTexture;
  m_TuneParams = other.m_TuneParams;
  m_InfoTag = other.m_InfoTag;
  m_Setup = other.m_Setup;
  m_Slots = other.m_Slots;
}

void CarInfo::LoadProfileData() {
  IKelvoLogicRecord* logic = KelvoGame::GetKelvoLogic();
  if (!logic) {
    CrashLog("[CarInfo::LoadProfileData] Logic not initialised!\n");
    return;
  }
  auto* owner = dynamic_cast<IKelvoProfileSlots*>(logic);
  // A logic record that keeps no slots is left as it is.
  if (!owner) return;
  std::vector<CarInfo*>* slots = &owner->GetProfileSlots();
  KelvoLogicState& state = g_KelvoLogic;
  for (CarInfo* slot : *slots) {
    // The current car is cleared before its slot is deleted, so it never points at a destroyed
    // object.
    if (state.currentCar == slot) state.currentCar = nullptr;
    if (slot && g_pObjectManager) g_pObjectManager->DeleteObject(slot);
  }
  slots->clear();
  int stored = 0;
  if (g_pTools && g_pTools->GetProfileValueInt("SlotNr", stored)) {
    // A stored 300 becomes 256 and a negative number 0. If nothing is stored, the previous count
    // stays in use.
    s_ProfileSlotCount = std::clamp(stored, 0, kMaxProfileSlots);
  }
  CRTTI* record = FindGameClass("CarInfo");
  for (int i = 0; i < s_ProfileSlotCount && record && g_pKelvoGame; ++i) {
    // An object that cannot be made as a CarInfo is left out, so the list may be shorter than the
    // count.
    if (auto* car = dynamic_cast<CarInfo*>(g_pKelvoGame->CreateObject(record, true, nullptr))) slots->push_back(car);
  }
  // Checked against the slots really made: with three slots only 0 to 2 select one, and anything
  // else leaves no current car.
  const int selected = state.rememberedCarIndex;
  state.currentCar = selected >= 0 && selected < static_cast<int>(slots->size()) ? (*slots)[static_cast<size_t>(selected)]
                                                                                   : nullptr;
}
