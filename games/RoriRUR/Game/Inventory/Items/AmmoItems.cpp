/*
 * Registers the ammunition kinds and gives each its fixed values; how a box behaves comes entirely
 * from Ammo. A constructor passes one constant table to ApplyAmmoKind, after the Ammo constructor
 * has set its general defaults. The resource helpers name some of the same meshes, so a level can
 * preload them without creating a box.
 */
#include "games/RoriRUR/Game/Inventory/Items/AmmoItems.h"

#include "games/GameEngine/EngineServices.h"

CRTTIGameScript<AmmoDynamite> AmmoDynamite::s_RTTI("AmmoDynamite", AmmoDynamite::kClassId, &NoRTTIFields,
                                                   &Ammo::s_RTTI);
CRTTIGameScript<AmmoShotgun> AmmoShotgun::s_RTTI("AmmoShotgun", AmmoShotgun::kClassId, &NoRTTIFields, &Ammo::s_RTTI);
CRTTIGameScript<AmmoRifle> AmmoRifle::s_RTTI("AmmoRifle", AmmoRifle::kClassId, &NoRTTIFields, &Ammo::s_RTTI);
CRTTIGameScript<AmmoPistol> AmmoPistol::s_RTTI("AmmoPistol", AmmoPistol::kClassId, &NoRTTIFields, &Ammo::s_RTTI);
CRTTIGameScript<AmmoRocketLauncher> AmmoRocketLauncher::s_RTTI("AmmoRocketLauncher", AmmoRocketLauncher::kClassId,
                                                               &NoRTTIFields, &Ammo::s_RTTI);
CRTTIGameScript<AmmoArrows> AmmoArrows::s_RTTI("AmmoArrows", AmmoArrows::kClassId, &NoRTTIFields, &Ammo::s_RTTI);
CRTTIGameScript<AmmoOneArrow> AmmoOneArrow::s_RTTI("AmmoOneArrow", AmmoOneArrow::kClassId, &NoRTTIFields,
                                                   &AmmoArrows::s_RTTI);

namespace {
// The tables are filled by position, so the order of these fields must match the arguments of each
// ZX_AMMO_CTOR line.
struct SAmmoKindValues {
  const char* mesh;
  const char* nameKey;
  const char* hudIcon;
  int kind;
  int count;
  int capacity;
  int price;
};
void ApplyAmmoKind(Ammo& box, qrv::string& mesh, qrv::string& name, qrv::string& icon, int& cost,
                   const SAmmoKindValues& values) {
  mesh = values.mesh;
  name = values.nameKey;
  icon = values.hudIcon;
  cost = values.price;
  box.SetAmmoType(values.kind);
  // Written directly, without SetAmmo: clamping and the choice of skin wait until OnCreate, when
  // the capacity is known too.
  box.m_Count = values.count;
  box.m_Capacity = values.capacity;
}
}  // namespace

// Note the pairing: the table's nameKey goes to displayName and its hudIcon to itemName.
#define ZX_AMMO_CTOR(Name, ...)                                                    \
  Name::Name() {                                                                   \
    static const SAmmoKindValues kValues = {__VA_ARGS__};                          \
    ApplyAmmoKind(*this, m_sMeshName, displayName, itemName, cost, kValues);       \
  }

// The last four numbers are kind, count, capacity and price. Dynamite starts with 3 of 10, so
// OnCreate shows it with the "open" skin if its mesh has one.
ZX_AMMO_CTOR(AmmoDynamite, "Dynamite.msh", "&A_N_DYNAMITE&", "Dynamite", 4, 3, 10, 0)
ZX_AMMO_CTOR(AmmoShotgun, "AmmoGauge.msh", "&A_N_SHOTGUN_AMMO&", "hud_icon_idle_ammo_shotgun", 1, 12, 12, 10)
ZX_AMMO_CTOR(AmmoRifle, "AmmoLong.msh", "&A_N_RIFLE_AMMO&", "hud_icon_idle_ammo_rifle", 0, 21, 21, 10)
ZX_AMMO_CTOR(AmmoPistol, "AmmoShort.msh", "&A_N_PISTOL_AMMO&", "hud_icon_idle_ammo_pistol", 2, 21, 21, 5)
ZX_AMMO_CTOR(AmmoRocketLauncher, "BowArrow.msh", "&A_N_ARROWS&", "Ammo_Rocket", 1, 1, 3, 0)
ZX_AMMO_CTOR(AmmoArrows, "quiver.MSH", "&A_N_ARROWS&", "hud_icon_ammo_bowarrow", 3, 10, 10, 20)
#undef ZX_AMMO_CTOR

AmmoOneArrow::AmmoOneArrow() {
  static const SAmmoKindValues kValues = {"BowArrow.msh", "&A_N_ONE_ARROW&", "hud_icon_ammo_bowarrow", 3, 1, 1, 1};
  // The AmmoArrows constructor has already applied the quiver's values; this call replaces all of
  // them, leaving a single arrow of the same kind, 3.
  ApplyAmmoKind(*this, m_sMeshName, displayName, itemName, cost, kValues);
  eCategory = static_cast<decltype(eCategory)>(2);
  m_bThresholdAwaking = false;
}

namespace ammo_resources {
// The mesh names repeat those in the constructors and must change together with them, or the
// preload fetches a mesh the box does not use.
void AddShotgun(qrv::vector<qrv::string>& list) { list.push_back("AmmoGauge.msh;skins=default,open"); }
void AddRifle(qrv::vector<qrv::string>& list) { list.push_back("AmmoLong.msh;skins=default,open"); }
void AddPistol(qrv::vector<qrv::string>& list) { list.push_back("AmmoShort.msh;skins=default,open"); }
void AddQuiver(qrv::vector<qrv::string>& list) { list.push_back("quiver.MSH;skins=default,open"); }
}  // namespace ammo_resources
