/*
 * Turns the numbers of a human AI animation request into the text that mesh animation names are
 * spelled with. The name table is expanded from the same macro list as the enum, so a value is its
 * own index; the prefix functions cover alarm, movement and weapon, and fall back to a default for
 * numbers they do not know.
 */
#include "games/RoriRUR/Game/AI/Animation/HumanAIAnimations.h"

namespace {

struct HumanAIAnimEntry {
  const char* name;
  bool editor;
};

constexpr HumanAIAnimEntry kHumanAIAnims[] = {
#define ZX_HUMAN_AI_TABLE_ENTRY(name, editor) {#name, (editor) != 0},
    ZX_HUMAN_AI_ANIMATIONS(ZX_HUMAN_AI_TABLE_ENTRY)
#undef ZX_HUMAN_AI_TABLE_ENTRY
};
// Catches a table that no longer matches the enum, since lookups index it by value.
static_assert(sizeof(kHumanAIAnims) / sizeof(kHumanAIAnims[0]) == kHumanAIAnimationCount);

// Modes 0, 1 and 4 all walk; 13 and up have no family of their own.
constexpr const char* kMovementPrefixes[] = {"W_", "W_", "C_", "D_",  "W_",  "R_",  "H_",
                                             "L_", "HS_", "HW_", "HT_", "HG_", "HC_"};

}  // namespace

const char* GetHumanAIAnimNameText(int32_t value) {
  if (value < 0 || value >= kHumanAIAnimationCount) return nullptr;
  return kHumanAIAnims[value].name;
}

qrv::string GetHumanAIAnimName(int32_t value) {
  const char* name = GetHumanAIAnimNameText(value);
  return qrv::string(name ? name : "<Unknown value>");
}

bool IsHumanAIAnimInEditor(int32_t value) {
  return value >= 0 && value < kHumanAIAnimationCount && kHumanAIAnims[value].editor;
}

// Alarm 0 and any number other than 1 or 2 give "C_".
qrv::string GetHumanAIAlarmPrefix(int32_t alarm) {
  if (alarm == 1) return qrv::string("M_");
  if (alarm == 2) return qrv::string("U_");
  return qrv::string("C_");
}

qrv::string GetHumanAIMovementPrefix(int32_t movement) {
  // 12 is the last index of kMovementPrefixes; the two must change together.
  if (movement < 0 || movement > 12) return qrv::string("W_");
  return qrv::string(kMovementPrefixes[movement]);
}

qrv::string GetHumanAIWeaponPart(int32_t weaponType, bool tVariant, bool bVariant) {
  // Checked first, so the B variant hides both weapon and T variant, just as MakeHumanAIAnimId
  // stores weapon 0 for it.
  if (bVariant) return qrv::string("B_");
  switch (weaponType) {
    case 1: return qrv::string(tVariant ? "WT_" : "W_");
    case 2: return qrv::string(tVariant ? "PT_" : "P_");
    case 3: return qrv::string(tVariant ? "RT_" : "R_");
    // With the T variant, types 5 and 11 share "NT_" with the default: type 5 gives "Bow_" without
    // it and "NT_" with it.
    case 5: return qrv::string(tVariant ? "NT_" : "Bow_");
    case 11: return qrv::string(tVariant ? "NT_" : "2P_");
    case 12: return qrv::string(tVariant ? "GT_" : "G_");
    default: return qrv::string(tVariant ? "NT_" : "N_");
  }
}
