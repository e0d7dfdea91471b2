/*
 * Turns a weapon class name and count into what the menus draw, looking the class up in a
 * parameter database on request and keeping no result. NetWeaponParamsDatabase prefers the active
 * network level's database and otherwise makes one under the game, remembered for later calls. The
 * engine may delete that object, so LiveMenuDatabase confirms the remembered pointer before it is
 * used again.
 */
#include "games/RoriRUR/Game/Network/Framework/NetWeaponInfo.h"

#include <algorithm>
#include <cmath>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleNet.h"
#include "games/RoriRUR/Game/Network/NetFaces.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/services/tools.h"

namespace {

struct MenuDatabase {
  CRTTIObject* object = nullptr;
  int id = 0;
};
MenuDatabase& MenuWeaponDatabase() {
  static MenuDatabase database;
  return database;
}

// The engine may delete the game's objects before the game hears of it.
CRTTIObject* LiveMenuDatabase() {
  MenuDatabase& made = MenuWeaponDatabase();
  IGSObject* live = made.object ? engine::ObjectManager().FindObjectByID(made.id) : nullptr;
  // The lookup goes by id and made.object is only compared, not dereferenced, because it may
  // dangle. The pointer must match as well as the id; otherwise both are cleared.
  if (!live || dynamic_cast<CRTTIObject*>(live) != made.object) made = MenuDatabase();
  return made.object;
}

}  // namespace

INetWeaponParamsDatabase* NetWeaponParamsDatabase() {
  auto* module = dynamic_cast<BrimelModuleNet*>(g_BrimelGameState.activeGameModule);
  if (auto* own = module ? dynamic_cast<INetWeaponParamsDatabase*>(module->GetWeaponsParams()) : nullptr) return own;
  if (!LiveMenuDatabase()) {
    MenuDatabase& made = MenuWeaponDatabase();
    // Made under the game, so the engine owns it and deletes it with the game.
    made.object = CreateNetClassObject(INetWeaponParamsDatabase::kClassName, g_pGame);
    auto* engineObject = dynamic_cast<IGSObject*>(made.object);
    made.id = engineObject ? engineObject->GetID() : 0;
    if (auto* database = dynamic_cast<INetWeaponParamsDatabase*>(made.object)) database->LoadDefinitions();
  }
  return dynamic_cast<INetWeaponParamsDatabase*>(LiveMenuDatabase());
}

void ResetNetWeaponParamsDatabase() {
  DeleteNetClassObject(LiveMenuDatabase());
  MenuWeaponDatabase() = MenuDatabase();
}

namespace NetWeapon {

std::string DisplayNameKey(const std::string& weaponClass) {
  std::string name = weaponClass;
  // WeaponXNet becomes &Name_WeaponX&. The length test keeps size() - 3 from wrapping round on a
  // shorter name.
  if (name.size() >= 3 && name.compare(name.size() - 3, 3, "Net") == 0) name.resize(name.size() - 3);
  return "&Name_" + name + "&";
}

void NetWeaponInfo::GetDisplayText(std::wstring& out) const {
  out.clear();
  if (m_Name.rfind("Weapon", 0) != 0 || m_Count < 1) return;
  const qrv::wstring name = g_pTools ? g_pTools->TranslateText(DisplayNameKey(m_Name).c_str()) : qrv::wstring();
  if (m_Count >= 2) out = std::to_wstring(m_Count) + L" x ";
  // The pointer is tested because appending a null one would be undefined.
  if (name.c_str()) out += name.c_str();
}

bool NetWeaponInfo::FindStats(NetWeaponStats& out) const {
  INetWeaponParamsDatabase* database = m_Name.empty() ? nullptr : NetWeaponParamsDatabase();
  return database && database->FindNetWeaponStats(m_Name, out);
}

void NetWeaponInfo::GetHudIcon(std::string& out) const {
  NetWeaponStats stats;
  out = FindStats(stats) ? "hud_icon_idle_" + stats.iconName : m_Name;
}

bool NetWeaponInfo::ShowsStatistics() const {
  NetWeaponStats stats;
  return FindStats(stats) && stats.showsStatistics;
}

int NetWeaponInfo::Statistic(int which) const {
  NetWeaponStats stats;
  return FindStats(stats) ? stats.statistics[which] : 0;
}

int NetWeaponInfo::GetAttackRating() const {
  NetWeaponStats stats;
  const bool found = FindStats(stats);
  float attack[2];
  // A lower value rates higher: 2.5 with the other attack missing (10) gives 100 - 25 = 75, while
  // an unknown class has 10 twice and rates 0.
  for (int i = 0; i < 2; ++i) attack[i] = found && stats.hasAttack[i] ? stats.attackValue[i] : 10.0f;
  const float weaker = std::min(attack[0], attack[1]);
  const float rating = 100.0f - weaker * 10.0f;
  // Converting NaN or infinity to int is undefined, so this test comes before the cast.
  if (!std::isfinite(rating)) return 0;
  return std::clamp(static_cast<int>(rating), 0, 100);
}

}  // namespace NetWeapon
