// What the player has of the garage: unlocked vehicles in the order they were
// won, the selections, and each vehicle's paint job and part colours, kept in
// the profile's "garage" value.

#include <algorithm>
#include <cstdio>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "platform/engine/services/tools.h"
#include "race/Game/KelvoGame.h"
#include "race/Progression/Garage/GarageDataManager.h"
#include "race/Progression/ProgressBlob.h"
#include "race/Progression/Achievements/PendingAwards.h"

namespace {

// Positions in VehicleSetup::flags, as ApplyVehicleChild fills them from the vehicle script.
constexpr size_t kUnlocked = 0;
constexpr size_t kMultiplayer = 2;
constexpr size_t kDlcRequired = 3;
constexpr int kDlcPack = 1;

bool IsExcludedByContent(const VehicleSetup& vehicle) {
  return vehicle.flags[kDlcRequired] != 0 && !KelvoGame::IsContentInstalled(kDlcPack);
}

}  // namespace

// A vehicle whose pack is not installed keeps its unlocked flag and order, so it is available
// again once the pack is there.
bool VehicleSetup::IsAvailable() const { return flags[kUnlocked] != 0 && !IsExcludedByContent(*this); }

bool DriverDefinition::IsAvailable() const {
  // A rider belongs to the pack when the name contains "dlc" in lower case. This test comes before
  // the debug switch, which therefore opens neither these riders without the pack nor disabled
  // ones.
  if (texts[0].find("dlc") != std::string::npos && !KelvoGame::IsContentInstalled(kDlcPack)) return false;
  return enabled && (unlocked || g_BrimelGameState.debug.UnlockAllDrivers);
}

uint32_t GarageDataManager::FixDriverSelection() {
  const DriverDefinition* driver = GetDriverDefinition(static_cast<int>(m_SelectedDriver));
  // An index outside the list counts as not available, since GetDriverDefinition gives null for
  // it. Rider 0 is taken without a test of its own.
  if (!driver || !driver->IsAvailable()) m_SelectedDriver = 0;
  return m_SelectedDriver;
}

void GarageDataManager::ResetVehicles() {
  // Comes first, because the multiplayer selection below looks at the unlock flags of the freshly
  // read vehicles. Riders and paint jobs are not read again; their start state is worked out from
  // stored values.
  ReadVehicles();
  for (DriverDefinition& driver : m_Drivers) driver.unlocked = driver.unlockedAtLevel < 2;
  for (PaintJobDefinition& job : m_PaintJobs) job.unlocked = job.unlockedAtStart;
  m_SelectedVehicle = 0;
  SelectFirstMultiplayerVehicle();
  m_SelectedDriver = 0;
}

void GarageDataManager::SelectFirstMultiplayerVehicle() {
  // Stays 0 when no unlocked multiplayer vehicle is found.
  m_SelectedMultiplayerVehicle = 0;
  for (size_t i = 0; i < m_Vehicles.size(); ++i) {
    if (m_Vehicles[i].flags[kMultiplayer] && m_Vehicles[i].flags[kUnlocked]) {
      m_SelectedMultiplayerVehicle = static_cast<uint32_t>(i);
      return;
    }
  }
}

std::vector<int> GarageDataManager::GetVehicleList(bool multiplayer) const {
  std::vector<int> list;
  for (size_t i = 0; i < m_Vehicles.size(); ++i) {
    const VehicleSetup& vehicle = m_Vehicles[i];
    if (vehicle.IsAvailable() && (vehicle.flags[kMultiplayer] != 0) == multiplayer) list.push_back(static_cast<int>(i));
  }
  // Vehicles with the same unlock order keep their script order, which needs the stable sort.
  // Orders 2, 0, 0 for vehicles 0, 1, 2 give the list 1, 2, 0.
  std::stable_sort(list.begin(), list.end(), [this](int a, int b) {
    return m_Vehicles[static_cast<size_t>(a)].unlockOrder < m_Vehicles[static_cast<size_t>(b)].unlockOrder;
  });
  return list;
}

std::vector<unsigned> GarageDataManager::CollectSetups(bool multiplayer) const {
  const std::vector<int> list = GetVehicleList(multiplayer);
  return std::vector<unsigned>(list.begin(), list.end());
}

uint32_t GarageDataManager::FixSelection(bool multiplayer) {
  // The bounds test must stay in front, as a stored selection may lie outside the list.
  const auto usable = [this](uint32_t index) { return index < m_Vehicles.size() && m_Vehicles[index].IsAvailable(); };
  if (multiplayer) {
    // usable goes first, so the multiplayer flag is not read at an index outside the list.
    if (!usable(m_SelectedMultiplayerVehicle) || !m_Vehicles[m_SelectedMultiplayerVehicle].flags[kMultiplayer]) {
      SelectFirstMultiplayerVehicle();
    }
    return m_SelectedMultiplayerVehicle;
  }
  if (usable(m_SelectedVehicle)) return m_SelectedVehicle;
  // 0 is the answer when the search finds no available vehicle outside multiplayer.
  m_SelectedVehicle = 0;
  for (size_t i = 0; i < m_Vehicles.size(); ++i) {
    if (usable(static_cast<uint32_t>(i)) && !m_Vehicles[i].flags[kMultiplayer]) {
      m_SelectedVehicle = static_cast<uint32_t>(i);
      break;
    }
  }
  return m_SelectedVehicle;
}

void GarageDataManager::UnlockDriver(const std::string& name, bool notify) {
  for (DriverDefinition& driver : m_Drivers) {
    if (driver.texts[0] != name) continue;
    // Returning here keeps a rider who is already open from being announced a second time.
    if (!driver.enabled || driver.unlocked) return;
    driver.unlocked = true;
    if (!notify) return;
    PendingAwards::AddAward(12, qrv::wstring(), "icon_rewards_" + name, name);
    driver.newlyUnlocked = true;
    return;
  }
}

void GarageDataManager::UnlockPaintJob(const std::string& name, bool notify) {
  for (PaintJobDefinition& job : m_PaintJobs) {
    if (job.name != name) continue;
    // An open job gives no second award, and one of the fixed-colour class stays as it is.
    if (job.unlocked || job.classId == kFixedColourClass) return;
    job.unlocked = true;
    if (!notify) return;
    PendingAwards::AddAward(11, qrv::wstring(), name, name);
    job.newlyUnlocked = true;
    return;
  }
}

void GarageDataManager::UnlockVehicle(const std::string& name) {
  const auto found = std::find_if(m_Vehicles.begin(), m_Vehicles.end(),
                                  [&](const VehicleSetup& vehicle) { return vehicle.name == name; });
  // A vehicle that is already open keeps its order, so repeating the call does not move it in the
  // list.
  if (found == m_Vehicles.end() || found->flags[kUnlocked]) return;
  int32_t highest = 0;
  // Starting from 0 gives the first vehicle won an order of at least 1. With orders 0, 1 and 3 the
  // next one gets 4, so it sorts last.
  for (const VehicleSetup& vehicle : m_Vehicles) highest = std::max(highest, vehicle.unlockOrder);
  found->flags[kUnlocked] = 1;
  found->unlockOrder = highest + 1;
}

void GarageDataManager::UnlockVehicleReward(int number, const std::string& prefix, bool notify) {
  char buffer[100];
  // 1 gives "single01", 12 gives "single12" and 123 gives "single123". A text over 99 characters
  // is cut to fit the buffer.
  std::snprintf(buffer, sizeof(buffer), "%s%02d", prefix.c_str(), number);
  const std::string name = buffer;
  const auto found = std::find_if(m_Vehicles.begin(), m_Vehicles.end(),
                                  [&](const VehicleSetup& vehicle) { return vehicle.name == name; });
  // Stands before the awards, so a missing or already open vehicle announces nothing.
  if (found == m_Vehicles.end() || found->flags[kUnlocked]) return;
  if (notify) {
    // A reward of a class above all the player has is told as a new class.
    if (GetHighestUnlockedClass() < found->classId) PendingAwards::AddAward(10, qrv::wstring(), std::string(), name);
    const int index = static_cast<int>(found - m_Vehicles.begin());
    // Without the translator the title is empty, but the award is still added.
    const qrv::wstring title = g_pTools ? g_pTools->TranslateText(GetVehicleNameKey(index).c_str()) : qrv::wstring();
    PendingAwards::AddAward(8, title, "icon_rewards_" + name, name);
  }
  // Must follow the class test above. With highest class 1 and a class 2 reward, 1 < 2 announces a
  // new class; unlocked first, the vehicle would raise the highest to 2 and the test would fail.
  UnlockVehicle(name);
}

int GarageDataManager::GetHighestUnlockedClass() const {
  int highest = 0;
  for (const VehicleSetup& vehicle : m_Vehicles) {
    // Classes outside 0 to 4, the fixed-colour class 5 among them, do not count.
    if (vehicle.flags[kUnlocked] && vehicle.classId >= 0 && vehicle.classId <= 4) highest = std::max(highest, vehicle.classId);
  }
  return highest;
}

namespace {

// The one layout of the "garage" value, read or written as the blob is.
void ApplyProgressLayout(GarageDataManager& garage, ProgressBlob& blob) {
  // The order of the codec calls below is the stored format, and the number of vehicles and
  // changeable slots sets its length. Changing either makes existing saves read wrongly. Rider and
  // paint job unlocks are not part of it.
  const int64_t drivers = static_cast<int64_t>(garage.m_Drivers.size());
  RangeCodec(blob, 0, 255, 0)(garage.m_SelectedVehicle);
  RangeCodec(blob, 0, 255, 0)(garage.m_SelectedMultiplayerVehicle);
  // The upper bound is the last rider, held at 0 when there are none so that the range never turns
  // negative.
  RangeCodec(blob, 0, std::max<int64_t>(drivers - 1, 0), 0)(garage.m_SelectedDriver);
  for (VehicleSetup& vehicle : garage.m_Vehicles) RangeCodec(blob, 0, 1, 0)(vehicle.flags[kUnlocked]);
  for (VehicleSetup& vehicle : garage.m_Vehicles) RawCodec(blob, 1)(vehicle.unlockOrder);
  RawCodec colour(blob, 3);
  // While the predefined quads are being edited, the stored looks are read
  // past, not applied.
  const bool apply = !blob.IsReading() || !g_BrimelGameState.debug.EditPredefinedQuads;
  for (VehicleSetup& vehicle : garage.m_Vehicles) {
    // The codec works on a copy, so the stored value is read past even when it is not applied and
    // the next read starts in the right place.
    int32_t paintJob = vehicle.paintJob;
    RawCodec(blob, 1)(paintJob);
    if (apply) vehicle.paintJob = paintJob;
    // The class comes from the script, so reading and writing skip the same vehicles.
    if (vehicle.classId == GarageDataManager::kFixedColourClass) continue;
    for (size_t i = 0; i < vehicle.parts.size() && i < garage.m_Slots.size(); ++i) {
      if (!garage.m_Slots[i].userCanChangeColor) continue;
      // Red, green, blue on file; the set-up keeps blue in its lowest byte.
      uint32_t& packed = vehicle.parts[i].color;
      // Swaps red and blue and drops the top byte: 0xFF112233 becomes 0x332211. Reading turns that
      // back into 0xFF112233, with the top byte always full because the file does not hold it.
      uint32_t rgb = (packed >> 16 & 0xFF) | (packed & 0xFF00) | (packed & 0xFF) << 16;
      colour(rgb);
      if (blob.IsReading() && apply) packed = 0xFF000000u | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
    }
  }
}

}  // namespace

void GarageDataManager::LoadProgress() {
  ProgressBlob blob(kProgressName, ProgressBlob::Mode::kRead);
  ApplyProgressLayout(*this, blob);
  for (VehicleSetup& vehicle : m_Vehicles) {
    // The stored index is read without a range, so it is checked here before it is used on
    // m_PaintJobs.
    if (vehicle.paintJob < 0 || static_cast<size_t>(vehicle.paintJob) >= m_PaintJobs.size()) vehicle.paintJob = 0;
  }
  if (m_SelectedVehicle >= m_Vehicles.size()) m_SelectedVehicle = 0;
  if (m_SelectedDriver >= m_Drivers.size()) m_SelectedDriver = 0;
  // Looks for the first unlocked multiplayer vehicle, so it relies on the unlock flags loaded
  // above.
  if (m_SelectedMultiplayerVehicle >= m_Vehicles.size()) SelectFirstMultiplayerVehicle();
  if (!blob.IsBad()) return;
  // None yet (a new profile) is no damage.
  if (!blob.GetBytes().empty()) blob.KeepDamagedAside("garage");
  // The layout wrote straight into the members, so a bad value may have filled some of them
  // already. The reset replaces them all.
  ResetVehicles();
}

void GarageDataManager::SaveProgress() {
  ProgressBlob blob(kProgressName, ProgressBlob::Mode::kWrite);
  // Runs the same layout as LoadProgress, so what is written matches what is read.
  ApplyProgressLayout(*this, blob);
}

void GarageDataManager::LoadProfileData(bool hadProfile) {
  (void)hadProfile;
  // A new profile needs no case of its own, because LoadProgress handles an empty value by going
  // back to the script defaults.
  LoadProgress();
}
