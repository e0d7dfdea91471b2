#pragma once
// What a human AI asks its model for: one of the abstract animations below in
// a variant of alarm level, weapon, movement mode and two motion flags, packed
// into one 32-bit id. A model's animation-id table (AnimatedMeshProperties)
// turns the packed id into one of the mesh's own animations; the names a mesh
// gives its animations spell the same fields with the prefixes here.

#include <cstdint>

#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/AI/Animation/HumanAIAnimationList.h"

enum EAIAnimationsHuman : int32_t {
#define ZX_HUMAN_AI_ENUM_ENTRY(name, editor) name,
  ZX_HUMAN_AI_ANIMATIONS(ZX_HUMAN_AI_ENUM_ENTRY)
#undef ZX_HUMAN_AI_ENUM_ENTRY
  kHumanAIAnimationCount
};
static_assert(kHumanAIAnimationCount == 397, "levels and cache files store these numbers");

// Fields of a packed human AI id, lowest bit first.
inline constexpr int32_t kHumanAIAnimBits = 9;
inline constexpr int32_t kHumanAIWeaponShift = 9;
inline constexpr int32_t kHumanAIMovementShift = 14;
inline constexpr int32_t kHumanAIMarkerBit = 1 << 19;
inline constexpr int32_t kHumanAIPumpBit = 1 << 20;
inline constexpr int32_t kHumanAIBVariantBit = 1 << 21;
inline constexpr int32_t kHumanAITVariantBit = 1 << 22;
inline constexpr int32_t kHumanAIAlarmShift = 24;
// Movement mode 0 walks: it is stored as the walk (4).
inline constexpr int32_t kHumanAIStoredIdleMovement = 4;
// Weapon animation types that have animation families of their own.
inline constexpr int32_t kHumanAIWeaponNone = 0;
inline constexpr int32_t kHumanAIWeaponPistol = 2;
inline constexpr int32_t kHumanAIWeaponRifle = 3;
inline constexpr int32_t kHumanAIWeaponBow = 5;
inline constexpr int32_t kHumanAIWeaponTwoPistols = 11;
inline constexpr int32_t kHumanAIWeaponGatling = 12;
inline constexpr int32_t kHumanAIMovementModes = 14;

// The name of a value 0 to 396, "<Unknown value>" for any other.
qrv::string GetHumanAIAnimName(int32_t value);
// The process-wide name, or null outside the enumeration.
const char* GetHumanAIAnimNameText(int32_t value);
// Whether a level designer may pick the value as an animation set's sequence.
bool IsHumanAIAnimInEditor(int32_t value);

qrv::string GetHumanAIAlarmPrefix(int32_t alarm);
qrv::string GetHumanAIMovementPrefix(int32_t movement);
// The weapon part of a name; "B_" with the B variant.
qrv::string GetHumanAIWeaponPart(int32_t weaponType, bool tVariant, bool bVariant);

// The packed id (without the pump bit). The B variant always stores no weapon.
constexpr int32_t MakeHumanAIAnimId(int32_t animation, int32_t alarm, bool tVariant, bool bVariant, int32_t movement,
                                    int32_t weaponType) {
  const int32_t storedMovement = movement == 0 ? kHumanAIStoredIdleMovement : movement;
  const int32_t storedWeapon = bVariant ? 0 : weaponType;
  return ((((alarm * 8 + (tVariant ? 2 : 0) + (bVariant ? 1 : 0)) * 128 + 32 + storedMovement) * 32 + storedWeapon) *
          512) +
         animation;
}
