/*
 * Fills the garage tables from the scripts and resolves the names in them to list positions, then
 * answers lookups from those tables and builds set-ups. Loading runs in one order: slots, the
 * parts filed into them, riders, paint jobs, and last the vehicles, which look up parts and paint
 * jobs by name. A set-up's parts list runs parallel to m_Slots, so entry i belongs to slot i and
 * its partIndex counts within that slot's parts. Lookups return pointers into the vectors, so they
 * hold only until the vector is next filled or cleared.
 */
#include "race/Progression/Garage/GarageDataManager.h"

#include <algorithm>

#include "foundation/Random.h"
#include "foundation/ScriptCache.h"
#include "race/Game/KelvoGame.h"
#include "race/Progression/Garage/CarInfo.h"

CRTTIGameScript<GarageDataManager> GarageDataManager::s_RTTI("GarageDataManager", GarageDataManager::kClassId,
                                                             &NoRTTIFields, &GameObject::s_RTTI);

namespace garage_data {

// A name's position is its type number, from "body" at 0 to "shadow" at 13. Inserting a name
// anywhere but at the end shifts the numbers of those behind it.
constexpr const char* kSlotTypeNames[] = {"body",      "boost",  "exhaust", "frame",   "bumper",
                                          "suspension", "swingarm", "handlebar", "engine", "nerfbar",
                                          "seat",      "fender", "wheel",   "shadow"};
constexpr const char* kMeshExtension = ".msh";
constexpr uint32_t kWhite = 0xFFFFFFFFu;

std::string Text(const ScriptRef& keyword, int n) {
  const qrv::string text = keyword.GetString(n);
  return std::string(text.c_str(), text.length());
}

bool Flag(const ScriptRef& keyword) { return keyword.GetInt(0) != 0; }

// With start position 0, rfind can match only at the very beginning, so the rest of the text is
// not searched.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Every top-level keyword of a garage script; a missing script gives none.
template <typename Visit>
void ForEachTopLevel(const char* path, Visit visit) {
  // The loop moves its own copy, so root still names the first keyword when it is released after
  // the last visit. Visitors copy the texts they keep into strings of their own.
  ScriptRef root = LoadScript(path);
  for (ScriptRef keyword = root; keyword; keyword = keyword.Next()) visit(keyword);
  root.Release();
}

}  // namespace garage_data

int PartSlotTypeFromName(const std::string& name) {
  const auto& names = garage_data::kSlotTypeNames;
  for (size_t i = 0; i < std::size(names); ++i) {
    if (name == names[i]) return static_cast<int>(i);
  }
  return -1;
}

// ---- PartDefinition ----

std::string PartDefinition::ShortNameOf(const std::string& name) {
  // Must be tested before "atv_", which such names also begin with. "atv_brake_02" gives
  // "brake_a", "atv_seat_b" gives "seat_b" and "buggy_wheel_a" gives "wheel_a"; 4 and 6 are the
  // prefix lengths.
  if (garage_data::StartsWith(name, "atv_brake")) return "brake_a";
  if (garage_data::StartsWith(name, "atv_")) return name.substr(4);
  if (garage_data::StartsWith(name, "buggy_")) return name.substr(6);
  return name;
}

uint32_t PartDefinition::InstallColor() const {
  return hasColor ? PackColor(color[0], color[1], color[2]) : garage_data::kWhite;
}

// Starts again from a default part, so a reused object keeps nothing of an earlier keyword and a
// child the script leaves out has its default. This also clears slot, which ReadParts sets later.
void PartDefinition::Read(const ScriptRef& keyword) {
  *this = PartDefinition{};
  name = garage_data::Text(keyword, 0);
  shortName = ShortNameOf(name);
  for (ScriptRef child = keyword.Child(); child; child = child.Next()) {
    if (child.IsKeyword("MeshName")) {
      meshName = garage_data::Text(child, 0);
      // "seat" becomes "seat.msh", while a name that already holds the extension is kept. An empty
      // name stays empty, because ReadParts takes that as the sign to borrow another part's mesh.
      if (!meshName.empty() && meshName.find(garage_data::kMeshExtension) == std::string::npos) {
        meshName += garage_data::kMeshExtension;
      }
    } else if (child.IsKeyword("Description")) {
      description = garage_data::Text(child, 0);
    } else if (child.IsKeyword("Color")) {
      // Tells a scripted colour from the default white in color, which InstallColor and
      // GetRandomParts treat differently.
      hasColor = true;
      for (int i = 0; i < 3; ++i) color[i] = child.GetFloat(i);
    } else if (child.IsKeyword("IsUnlockedAtLevel")) {
      unlockedAtLevel = child.GetInt(0);
    } else if (child.IsKeyword("IsHidden")) {
      hidden = garage_data::Flag(child);
    } else if (child.IsKeyword("CanBeMirrored")) {
      canBeMirrored = garage_data::Flag(child);
    } else if (child.IsKeyword("Logo")) {
      logo = garage_data::Text(child, 0);
    }
  }
  // Only level 1 starts open, and 1 is also the default, so a part without the keyword is open
  // from the start. Any other level leaves it locked.
  unlocked = unlockedAtLevel == 1;
  // The statistics are read from the part's own keyword, whereas riders and vehicles pass their
  // "Params" child.
  ReadVehicleStatistics(keyword, statistics);
}

// ---- GarageDataManager ----

GarageDataManager::GarageDataManager() {
  // ResetVehicles must come last: it reads the vehicles, whose parts and paint jobs are looked up
  // by name while reading. Without the paint jobs each named one would fall back to index 0.
  ReadDrivers();
  ReadPaintJobs();
  ResetVehicles();
}

void GarageDataManager::ReadDrivers() {
  m_BaseMeshes.clear();
  m_Slots.clear();
  m_Drivers.clear();
  m_DriverHeads.clear();
  // Slots go before parts, since ReadParts files each part into an existing slot and drops those
  // whose slot it cannot find.
  ReadSlots();
  ReadParts();
  garage_data::ForEachTopLevel(kDriversPath, [this](const ScriptRef& keyword) {
    if (keyword.IsKeyword("DriverHead")) {
      m_DriverHeads.emplace(garage_data::Text(keyword, 0), garage_data::Text(keyword, 1));
    } else if (keyword.IsKeyword("Driver")) {
      ReadDriver(keyword);
    }
  });
}

void GarageDataManager::ReadSlots() {
  // Parent names are kept aside until all slots are read, because a slot may name a parent that
  // comes later in the script.
  std::vector<std::string> parents;
  garage_data::ForEachTopLevel(kSlotsPath, [this, &parents](const ScriptRef& keyword) {
    if (keyword.IsKeyword("BaseMesh")) {
      // The position in this list is what a vehicle's baseMeshId refers to, so script order
      // matters.
      m_BaseMeshes.push_back({garage_data::Text(keyword, 0), garage_data::Text(keyword, 1), keyword.GetInt(2)});
      return;
    }
    if (!keyword.IsKeyword("Slot")) return;
    SlotDefinition slot;
    slot.name = garage_data::Text(keyword, 0);
    // Slot "seat" gets the default dummy "seat_a".
    slot.defaultDummy = slot.name + "_a";
    std::string parent;
    for (ScriptRef child = keyword.Child(); child; child = child.Next()) {
      if (child.IsKeyword("Parent")) {
        parent = garage_data::Text(child, 0);
      } else if (child.IsKeyword("InstallDummy")) {
        slot.installDummy = garage_data::Text(child, 0);
      } else if (child.IsKeyword("InGameMesh")) {
        slot.inGameMeshes[0] = garage_data::Text(child, 0);
        slot.inGameMeshes[1] = garage_data::Text(child, 1);
      } else if (child.IsKeyword("InGameType")) {
        slot.inGameType = PartSlotTypeFromName(garage_data::Text(child, 0));
      } else if (child.IsKeyword("HasPaintJob")) {
        slot.hasPaintJob = garage_data::Flag(child);
      } else if (child.IsKeyword("UserCanChangeColor")) {
        slot.userCanChangeColor = garage_data::Flag(child);
      }
    }
    m_Slots.push_back(std::move(slot));
    parents.push_back(parent);
  });
  // Each slot added one name to parents, so the two lists match by index. If "frame" is slot 0, a
  // slot with parent "frame" gets 0; a name that matches no slot gives -1.
  for (size_t i = 0; i < m_Slots.size(); ++i) m_Slots[i].parent = FindSlotIndex(parents[i]);
}

void GarageDataManager::ReadParts() {
  garage_data::ForEachTopLevel(kPartsPath, [this](const ScriptRef& keyword) {
    if (!keyword.IsKeyword("Part")) return;
    PartDefinition part;
    part.Read(keyword);
    std::string slotName;
    for (ScriptRef child = keyword.Child(); child; child = child.Next()) {
      // PartDefinition::Read leaves this keyword out, so the slot is found in a pass of its own.
      // With several the last one counts.
      if (child.IsKeyword("Slot")) slotName = garage_data::Text(child, 0);
    }
    // A part for a slot the quad does not have fits nowhere.
    const int slot = FindSlotIndex(slotName);
    if (slot < 0) return;
    std::vector<PartDefinition>& parts = m_Slots[static_cast<size_t>(slot)].parts;
    // A part without a mesh takes that of the slot's first part. The first part has nothing to
    // borrow from and stays without one.
    if (part.meshName.empty() && !parts.empty()) part.meshName = parts.front().meshName;
    parts.push_back(std::move(part));
  });
  // m_Slots has its full size by now, so these addresses hold until it is next changed.
  for (SlotDefinition& slot : m_Slots) {
    for (PartDefinition& part : slot.parts) part.slot = &slot;
  }
}

void GarageDataManager::ReadDriver(const ScriptRef& keyword) {
  DriverDefinition driver;
  // The first text is the name that FindDriver compares; all nine are kept as they stand in the
  // script.
  for (int i = 0; i < 9; ++i) driver.texts[static_cast<size_t>(i)] = garage_data::Text(keyword, i);
  // The rider code's view of the line: player mesh, AI mesh and skin.
  driver.playerMesh = driver.texts[1];
  driver.aiMesh = driver.texts[2];
  driver.skin = driver.texts[3];
  for (ScriptRef child = keyword.Child(); child; child = child.Next()) {
    if (child.IsKeyword("AddAnim")) {
      driver.animations.emplace_back(garage_data::Text(child, 0), child.GetInt(1) != 0);
    } else if (child.IsKeyword("Params")) {
      VehicleStatistics statistics;
      // The reader fills a VehicleStatistics, so the rider's present values are copied in before
      // it runs and the result is copied back. Each copy runs over its whole source, so both
      // containers must have the same length.
      std::copy(driver.statistics.begin(), driver.statistics.end(), statistics.begin());
      ReadVehicleStatistics(child, statistics);
      std::copy(statistics.begin(), statistics.end(), driver.statistics.begin());
    } else if (child.IsKeyword("IsEnabled")) {
      driver.enabled = garage_data::Flag(child);
    } else if (child.IsKeyword("IsEnabledForAI")) {
      driver.enabledForAI = garage_data::Flag(child);
    } else if (child.IsKeyword("IsUnlockedAtLevel")) {
      driver.unlockedAtLevel = child.GetInt(0);
    } else if (child.IsKeyword("NoBlink")) {
      // The keyword alone turns blinking off; no value is read from it.
      driver.blink = false;
    }
  }
  // Levels 0 and 1 start open. ResetVehicles repeats this test and must stay in step with it.
  driver.unlocked = driver.unlockedAtLevel < 2;
  m_Drivers.push_back(std::move(driver));
}

void GarageDataManager::ReadPaintJobs() {
  // Vehicles and the saved progress refer to a paint job by its position here, so moving one in
  // the script changes what an existing save shows.
  m_PaintJobs.clear();
  garage_data::ForEachTopLevel(kPaintJobsPath, [this](const ScriptRef& keyword) {
    if (!keyword.IsKeyword("PaintJob")) return;
    PaintJobDefinition job;
    job.name = garage_data::Text(keyword, 0);
    for (ScriptRef child = keyword.Child(); child; child = child.Next()) {
      if (child.IsKeyword("Hidden")) {
        job.hidden = garage_data::Flag(child);
      } else if (child.IsKeyword("Unlocked")) {
        // unlockedAtStart keeps the script's answer, from which ResetVehicles restores unlocked
        // after the player has won more.
        job.unlocked = job.unlockedAtStart = garage_data::Flag(child);
      } else if (child.IsKeyword("SkinName")) {
        job.skinName = garage_data::Text(child, 0);
      } else if (child.IsKeyword("ClassId")) {
        job.classId = child.GetInt(0);
      }
    }
    m_PaintJobs.push_back(std::move(job));
  });
}

void GarageDataManager::ReadVehicles() {
  // Drops the unlock flags, unlock orders and colours changed since the last read, and ends the
  // life of pointers from FindVehicle.
  m_Vehicles.clear();
  garage_data::ForEachTopLevel(kVehiclesPath, [this](const ScriptRef& keyword) {
    if (!keyword.IsKeyword("Vehicle")) return;
    // Gives each slot an entry first, so a vehicle whose script names no part for a slot still has
    // that slot's first part.
    VehicleSetup setup = MakeDefaultSetup();
    setup.name = garage_data::Text(keyword, 0);
    bool hasParams = false;
    for (ScriptRef child = keyword.Child(); child; child = child.Next()) ApplyVehicleChild(child, setup, hasParams);
    // Taken after the children, so it holds the scripted paint job even when the player later
    // picks another.
    setup.defaultPaintJob = setup.paintJob;
    // Scripted "Params" win over the sum. The sum waits until all children are applied, as any of
    // them may still change a part.
    if (!hasParams) setup.SumPartStatistics(*this);
    m_Vehicles.push_back(std::move(setup));
  });
}

void GarageDataManager::ApplyVehicleChild(const ScriptRef& child, VehicleSetup& setup, bool& hasParams) const {
  if (child.IsKeyword("IsUnlocked")) {
    // The numbers into flags are shared with kUnlocked, kMultiplayer and kDlcRequired in the
    // progress code; both sides must change together.
    setup.flags[0] = garage_data::Flag(child);
  } else if (child.IsKeyword("ForceNotAvailable")) {
    // The keyword alone sets this flag, whatever value follows it.
    setup.flags[1] = 1;
  } else if (child.IsKeyword("IsMultiplayer")) {
    setup.flags[2] = garage_data::Flag(child);
  } else if (child.IsKeyword("DLCRequired")) {
    setup.flags[3] = garage_data::Flag(child);
  } else if (child.IsKeyword("PaintJob")) {
    // An unknown name gives -1, which is raised to 0, so the index is never negative.
    setup.paintJob = std::max(FindPaintJobIndex(garage_data::Text(child, 0)), 0);
  } else if (child.IsKeyword("BaseMeshId")) {
    setup.baseMeshId = child.GetInt(0);
  } else if (child.IsKeyword("ClassId")) {
    setup.classId = child.GetInt(0);
  } else if (child.IsKeyword("Params")) {
    ReadVehicleStatistics(child, setup.statistics);
    hasParams = true;
  } else if (child.IsKeyword("Part") || child.IsKeyword("CPart")) {
    const PartDefinition* part = FindPart(garage_data::Text(child, 0));
    const auto [slot, index] = LocatePart(part);
    // An unknown part name gives a null part and slot -1, so this return also keeps the
    // InstallColor call below from running on null.
    if (slot < 0 || static_cast<size_t>(slot) >= setup.parts.size()) return;
    VehicleSetup::PartEntry& entry = setup.parts[static_cast<size_t>(slot)];
    entry.partIndex = index;
    // "CPart" carries its own red, green and blue after the name, in arguments 1 to 3. "Part"
    // takes the colour of the part itself.
    entry.color = child.IsKeyword("CPart") ? PackColor(child.GetFloat(1), child.GetFloat(2), child.GetFloat(3))
                                           : part->InstallColor();
  }
}

// Compares addresses, not names, so only a part that lives in m_Slots is found and a copy is not.
// Null skips the loop and gives -1 for both.
std::pair<int, int> GarageDataManager::LocatePart(const PartDefinition* part) const {
  for (size_t s = 0; part && s < m_Slots.size(); ++s) {
    const auto& parts = m_Slots[s].parts;
    for (size_t i = 0; i < parts.size(); ++i) {
      if (&parts[i] == part) return {static_cast<int>(s), static_cast<int>(i)};
    }
  }
  return {-1, -1};
}

// ---- lookups ----

int GarageDataManager::FindSlotIndex(const std::string& name) const {
  for (size_t i = 0; i < m_Slots.size(); ++i) {
    if (m_Slots[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// When two parts share a name, the one in the earlier slot wins, and within a slot the one read
// first.
const PartDefinition* GarageDataManager::FindPart(const std::string& name) const {
  for (const SlotDefinition& slot : m_Slots) {
    for (const PartDefinition& part : slot.parts) {
      if (part.name == name) return &part;
    }
  }
  return nullptr;
}

int GarageDataManager::FindPaintJobIndex(const std::string& name) const {
  for (size_t i = 0; i < m_PaintJobs.size(); ++i) {
    if (m_PaintJobs[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

const PaintJobDefinition* GarageDataManager::FindPaintJob(const std::string& name) const {
  const int index = FindPaintJobIndex(name);
  return index < 0 ? nullptr : &m_PaintJobs[static_cast<size_t>(index)];
}

const VehicleSetup* GarageDataManager::FindVehicle(const std::string& name) const {
  for (const VehicleSetup& vehicle : m_Vehicles) {
    if (vehicle.name == name) return &vehicle;
  }
  return nullptr;
}

const DriverDefinition* GarageDataManager::FindDriver(const std::string& name) const {
  for (const DriverDefinition& driver : m_Drivers) {
    if (driver.texts[0] == name) return &driver;
  }
  return nullptr;
}

std::vector<std::string> GarageDataManager::GetDriverHeads(const std::string& name) const {
  std::vector<std::string> heads;
  // Equal keys of a multimap keep the order they were inserted in, so a rider's heads come out in
  // script order. An unknown name gives an empty range and so an empty list.
  const auto [first, last] = m_DriverHeads.equal_range(name);
  for (auto it = first; it != last; ++it) heads.push_back(it->second);
  return heads;
}

const DriverDefinition* GarageDataManager::GetDriverDefinition(int index) const {
  // The negative test comes first, because the cast would turn -1 into a huge number.
  if (index < 0 || static_cast<size_t>(index) >= m_Drivers.size()) return nullptr;
  return &m_Drivers[static_cast<size_t>(index)];
}

// ---- set-ups ----

// A slot without any part, or without one a random set-up may use, still
// gets an entry: part 0 in white, which the race car skips as it finds no
// such part.
VehicleSetup GarageDataManager::MakeDefaultSetup() const {
  // Takes the first part of each slot whether or not it is locked or hidden, unlike
  // MakeRandomSetup.
  VehicleSetup setup;
  for (const SlotDefinition& slot : m_Slots) {
    setup.parts.push_back({0, slot.parts.empty() ? garage_data::kWhite : slot.parts.front().InstallColor()});
  }
  return setup;
}

// Although const, this moves the shared random stream on, by one step for each slot with a usable
// part and none for the others. What is unlocked therefore also decides which numbers later draws
// get.
VehicleSetup GarageDataManager::MakeRandomSetup() const {
  VehicleSetup setup;
  for (const SlotDefinition& slot : m_Slots) {
    VehicleSetup::PartEntry entry{0, garage_data::kWhite};
    std::vector<size_t> usable;
    for (size_t i = 0; i < slot.parts.size(); ++i) {
      // Stores positions in the slot's full list, since that is what an entry's partIndex means.
      if (slot.parts[i].unlocked && !slot.parts[i].hidden) usable.push_back(i);
    }
    if (!usable.empty()) {
      // One step of the shared stream, bits 16 to 46 of its state.
      const uint64_t state = rnd::Step(rnd::GetState());
      rnd::SetState(state);
      // The draw counts among the usable parts only. With parts 0 to 3 and part 1 hidden, usable
      // is {0, 2, 3}; a draw of 7 gives 7 % 3 = 1 and so part 2.
      const size_t k = static_cast<size_t>((state >> 16) & 0x7FFFFFFFu) % usable.size();
      const PartDefinition& part = slot.parts[usable[k]];
      entry = {static_cast<int32_t>(usable[k]), part.InstallColor()};
    }
    setup.parts.push_back(entry);
  }
  // The quad's statistics are those of the parts it was given.
  setup.SumPartStatistics(*this);
  return setup;
}

std::vector<IGarageRandomParts::Part> GarageDataManager::GetRandomParts(const CarInfo& /*vehicle*/) {
  const VehicleSetup setup = MakeRandomSetup();
  std::vector<Part> parts;
  parts.reserve(setup.parts.size());
  for (size_t slot = 0; slot < setup.parts.size(); ++slot) {
    Part part;
    part.partIndex = setup.parts[slot].partIndex;
    // The set-up was made with one entry per slot, so its position is also valid in m_Slots.
    const std::vector<PartDefinition>& choices = m_Slots[slot].parts;
    const auto index = static_cast<size_t>(part.partIndex);
    // The bounds test catches the stand-by part 0 of a slot that has no parts. Such an entry gets
    // no colour and is painted white.
    if (index < choices.size() && choices[index].hasColor) {
      const float* c = choices[index].color;
      part.colourChoices.emplace_back(vec3(c[0], c[1], c[2]));
    } else {
      part.colourChoices.emplace_back(std::nullopt);
    }
    parts.push_back(std::move(part));
  }
  return parts;
}

// ---- part meshes ----

void GarageDataManager::AddPartMesh(IGSObject* part) {
  // The list holds plain pointers and does not own them, so a mesh must be removed before it is
  // destroyed. One added twice is listed twice, and RemovePartMesh takes out one entry per call.
  if (part) m_PartMeshes.push_back(part);
}

void GarageDataManager::RemovePartMesh(IGSObject* part) {
  const auto it = std::find(m_PartMeshes.begin(), m_PartMeshes.end(), part);
  if (it != m_PartMeshes.end()) m_PartMeshes.erase(it);
}

std::string GarageDataManager::GetVehicleMeshName(const IGSObject* carInfo) const {
  if (m_BaseMeshes.empty()) return "";
  // Null or an object of another class gives null here and so falls back to base mesh 0.
  const auto* entry = dynamic_cast<const CarInfo*>(carInfo);
  const int32_t index = entry ? entry->m_Setup.baseMeshId : 0;
  // With three base meshes, ids 0 to 2 are used as they are, while -1 or 5 takes the first.
  const bool inside = index >= 0 && static_cast<size_t>(index) < m_BaseMeshes.size();
  return m_BaseMeshes[inside ? static_cast<size_t>(index) : 0].name;
}

// ---- process-wide access and texts ----

GarageDataManager* GetGarageDataManager() {
  // The cast gives null when there is no such object or it is of another class, so callers test
  // the result as GetVehicleNameKey does.
  return dynamic_cast<GarageDataManager*>(KelvoGame::GetGarageDataManager());
}

std::string GetVehicleNameKey(int vehicleIndex) {
  const GarageDataManager* garage = GetGarageDataManager();
  if (!garage || vehicleIndex < 0 || static_cast<size_t>(vehicleIndex) >= garage->m_Vehicles.size()) return "";
  // For the vehicle "single01" the key is "&VehicleName_single01&", the form UnlockVehicleReward
  // hands to the translator.
  return "&VehicleName_" + garage->m_Vehicles[static_cast<size_t>(vehicleIndex)].name + "&";
}

std::string GetVehicleClassTextKey(int classNumber) { return "&VehicleClass_" + std::to_string(classNumber) + "&"; }
