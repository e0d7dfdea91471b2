#pragma once
// The ammunition kinds a level places: each fixes only the box's mesh,
// texts, HUD icon, kind, amount, capacity and price.

#include "games/RoriRUR/Game/Inventory/InvObjectItems.h"

#define ZX_AMMO_KIND(Name, Parent, Id)                               \
  class Name : public Parent {                                       \
   public:                                                           \
    static constexpr int kClassId = Id;                              \
    static CRTTIGameScript<Name> s_RTTI;                             \
    Name();                                                          \
    CRTTI* GetRTTI() const override { return &s_RTTI; }              \
  };

ZX_AMMO_KIND(AmmoDynamite, Ammo, 0x224E2)
ZX_AMMO_KIND(AmmoShotgun, Ammo, 0x224E6)
ZX_AMMO_KIND(AmmoRifle, Ammo, 0x224E5)
ZX_AMMO_KIND(AmmoPistol, Ammo, 0x224E4)
ZX_AMMO_KIND(AmmoRocketLauncher, Ammo, 0x22474)
ZX_AMMO_KIND(AmmoArrows, Ammo, 0x224E1)
ZX_AMMO_KIND(AmmoOneArrow, AmmoArrows, 0x224E3)
#undef ZX_AMMO_KIND

// The mesh with both skins, for a level's preload list.
namespace ammo_resources {
void AddShotgun(qrv::vector<qrv::string>& list);
void AddRifle(qrv::vector<qrv::string>& list);
void AddPistol(qrv::vector<qrv::string>& list);
void AddQuiver(qrv::vector<qrv::string>& list);
}  // namespace ammo_resources
