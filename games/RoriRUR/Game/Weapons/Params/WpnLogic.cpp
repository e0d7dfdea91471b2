/*
 * Fills a weapon's rules from script statements and then decides which attack a trigger pull
 * starts. Constructors give each kind its defaults, ReadParams overwrites single fields through
 * tables that pair a keyword with a member, and OnCreate builds two per-state tables from a second
 * script whose name is one of those fields. That name must therefore be final before OnCreate,
 * since ReadParams changes the name without rebuilding the tables. For an attack, ChooseFireKind
 * settles normal or alternate, and the kind's ChooseAttackIndex picks the attack index, falling
 * back to a dry or absent attack.
 */
#include "games/RoriRUR/Game/Weapons/Params/WpnLogic.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "foundation/ScriptCache.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnParamKeys.h"

// Every setting comes from the weapon script: no class shows editor fields.
CRTTIGameScript<WpnLogic> WpnLogic::s_RTTI("WpnLogic", WpnLogic::kClassId, &NoRTTIFields, &WpnParam::s_RTTI);
// Each class object is given the address of its parent's. Within this file they are initialised
// from top to bottom, so a parent defined here is built before its children; keep that order when
// adding a kind.
CRTTIGameScript<WpnLogicThrow> WpnLogicThrow::s_RTTI("WpnLogicThrow", WpnLogicThrow::kClassId, &NoRTTIFields,
                                                     &WpnLogic::s_RTTI);
CRTTIGameScript<WpnLogicMelee> WpnLogicMelee::s_RTTI("WpnLogicMelee", WpnLogicMelee::kClassId, &NoRTTIFields,
                                                     &WpnLogicThrow::s_RTTI);
CRTTIGameScript<WpnLogicFireNoDestroyable> WpnLogicFireNoDestroyable::s_RTTI("WpnLogicFireNoDestroyable",
                                                                             WpnLogicFireNoDestroyable::kClassId,
                                                                             &NoRTTIFields, &WpnLogicMelee::s_RTTI);
CRTTIGameScript<WpnLogicFire> WpnLogicFire::s_RTTI("WpnLogicFire", WpnLogicFire::kClassId, &NoRTTIFields,
                                                   &WpnLogicFireNoDestroyable::s_RTTI);
CRTTIGameScript<WpnLogicRifle> WpnLogicRifle::s_RTTI("WpnLogicRifle", WpnLogicRifle::kClassId, &NoRTTIFields,
                                                     &WpnLogicFire::s_RTTI);
CRTTIGameScript<WpnLogicStationary> WpnLogicStationary::s_RTTI("WpnLogicStationary", WpnLogicStationary::kClassId,
                                                               &NoRTTIFields, &WpnLogicRifle::s_RTTI);

namespace wpn_logic {

using wpn_keys::Key;

// To add a setting, add a row to the table of its type; ReadParams needs no change. The pointer to
// member ties the keyword to the field, so a wrong type fails to compile.
constexpr Key<WpnLogic, bool> kFlagKeys[] = {{"SingleHanded", &WpnLogic::m_bSingleHanded},
                                             {"CanAttackInsteadOther", &WpnLogic::m_bCanAttackInsteadOther},
                                             {"CanAlternateUse", &WpnLogic::m_bCanAlternateUse},
                                             {"CanNormalFire", &WpnLogic::m_bCanNormalFire},
                                             {"CanAlternateFire", &WpnLogic::m_bCanAlternateFire},
                                             {"ReloadWholeClipAtOnce", &WpnLogic::m_bReloadWholeClipAtOnce},
                                             {"AutoReload", &WpnLogic::m_bAutoReload},
                                             {"CanNoAmmoUse", &WpnLogic::m_bCanNoAmmoUse},
                                             {"CanFireDeadBody", &WpnLogic::m_bCanFireDeadBody},
                                             {"CanFireAlly", &WpnLogic::m_bCanFireAlly},
                                             {"CanShowCrosshair", &WpnLogic::m_bCanShowCrosshair},
                                             {"PutToOtherHand", &WpnLogic::m_bPutToOtherHand},
                                             {"ThrowAwayOnDie", &WpnLogic::m_bThrowAwayOnDie}};
// Enumerations are held as plain int, so they share this table with real numbers and the script
// writes them as numbers.
constexpr Key<WpnLogic, int> kIntKeys[] = {{"DefaultHand", &WpnLogic::m_iDefaultHand},
                                           {"WeaponType", &WpnLogic::m_eWeaponType},
                                           {"HandStateMashineClassName", &WpnLogic::m_eHandStateMashineClassName},
                                           {"WeaponAnimType", &WpnLogic::m_eWeaponAnimType},
                                           {"ODECollideBits", &WpnLogic::m_iODECollideBits},
                                           {"TraceCollisionType", &WpnLogic::m_eTraceCollisionType},
                                           {"InvIndex", &WpnLogic::m_eInvIndex},
                                           {"WeaponTypeForStat", &WpnLogic::m_eWeaponTypeForStat},
                                           {"Cost", &WpnLogic::m_Cost}};
constexpr Key<WpnLogic, vec3> kVectorKeys[] = {{"GeomSize", &WpnLogic::m_vGeomSize},
                                               {"AltGeomSize", &WpnLogic::m_vAltGeomSize},
                                               {"GeomPosition", &WpnLogic::m_vGeomPosition},
                                               {"AltGeomPosition", &WpnLogic::m_vAltGeomPosition},
                                               {"ExtentsInflate", &WpnLogic::m_vExtentsInflate},
                                               {"MassTranslation", &WpnLogic::m_vMassTranslation}};
constexpr Key<WpnLogic, float> kFloatKeys[] = {{"Zoom", &WpnLogic::m_fZoom},
                                               {"ScopeZoom", &WpnLogic::m_fScopeZoom},
                                               {"Mass", &WpnLogic::m_fMass},
                                               {"Health", &WpnLogic::m_fHealth},
                                               {"Flammability", &WpnLogic::m_fFlammability},
                                               {"DamageThreshold", &WpnLogic::m_fDamageThreshold},
                                               {"AttackStateTimeMul", &WpnLogic::m_AttackStateTimeMul},
                                               {"ReloadStateTimeMul", &WpnLogic::m_ReloadStateTimeMul},
                                               {"AccuracyMul", &WpnLogic::m_AccuracyMul}};
constexpr Key<WpnLogic, std::string> kTextKeys[] = {
    {"BarrelElementName", &WpnLogic::m_sBarrelElementName},
    {"StateTimesScript", &WpnLogic::m_sStateTimesScript},
    {"PhysicsScript", &WpnLogic::m_sPhysicsScript},
    {"ActiveVisibleElementsParam", &WpnLogic::m_sActiveVisibleElementsParam}};
// Kept apart from the other tables because one statement carries several numbers in a single text,
// which ReadParams splits itself.
constexpr Key<WpnLogic, std::array<float, WpnLogic::kAngleCount>> kAngleKeys[] = {
    {"MinMoveAngle", &WpnLogic::m_afMinMoveAngle},
    {"MaxMoveAngle", &WpnLogic::m_afMaxMoveAngle},
    {"MinOperateAngle", &WpnLogic::m_afMinOperateAngle},
    {"MaxOperateAngle", &WpnLogic::m_afMaxOperateAngle}};

// Keys of WpnLogicFire sit in tables of their own, since these members do not exist in WpnLogic. A
// weapon that is not a fire kind does not look them up.
constexpr Key<WpnLogicFire, float> kFireFloats[] = {
    {"TimeToAnihilateAfterDie", &WpnLogicFire::m_fTimeToAnihilateAfterDie},
    {"HudDurabilityModificator", &WpnLogicFire::m_HudDurabilityModificator}};
constexpr Key<WpnLogicFire, int> kFireInts[] = {{"SafeShots", &WpnLogicFire::m_SafeShots}};

// The position is the value: 0 is ALL, 2 is RIFLE and 12 is KNIFE, so an entry may not be moved or
// left out. DescribeState also relies on every entry starting with the same 18-character prefix.
constexpr const char* kStatsNames[] = {
    "EWpnTypeForStats::ALL",          "EWpnTypeForStats::PISTOL",  "EWpnTypeForStats::RIFLE",
    "EWpnTypeForStats::SNIPER_RIFLE", "EWpnTypeForStats::SHOTGUN", "EWpnTypeForStats::EXPLOSIVE",
    "EWpnTypeForStats::BOW",          "EWpnTypeForStats::GATLING", "EWpnTypeForStats::CANNON",
    "EWpnTypeForStats::HANDS",        "EWpnTypeForStats::MELEE",   "EWpnTypeForStats::LASSO",
    "EWpnTypeForStats::KNIFE"};

// The ";"-separated parts of a text, empty parts kept.
std::vector<std::string> Split(const std::string& text) {
  // "1;;2" gives three parts, the middle one empty. An empty text gives none, and a closing ";"
  // adds no part, so "1;2;" gives two.
  std::vector<std::string> parts;
  std::stringstream stream(text);
  for (std::string part; std::getline(stream, part, ';');) parts.push_back(part);
  return parts;
}

// The player's own controller is kind 1; armed pawns, AI and mounts are not.
constexpr int kPlayerControllerKind = 1;

bool IsAIHolder(const IWeaponController* holder) {
  // A missing holder is not counted as AI, so the throw and melee kinds treat it like the player.
  return holder && holder->GetWeaponControllerKind() != kPlayerControllerKind;
}

// An index is usable when the weapon has the attack and its ammunition
// count is not 0 (no ammunition index at all reads as -1).
bool Usable(const Weapon* weapon, bool alternative, int index) {
  // The order matters: the ammunition is asked for only once the weapon and the attack are known
  // to exist. Testing against 0 and not for a positive count lets the -1 of an attack without
  // ammunition pass.
  return weapon && weapon->HasAttack(alternative, index) && weapon->GetAttackAmmo(alternative, index) != 0;
}

// Read afresh on every call, so a changed setting counts from the next attack. Without settings
// the answer is 0.
int MeleeFireKind() {
  const InputSettings* input = g_pSettings ? g_pSettings->GetInputSettings() : nullptr;
  return input ? input->GetMeleeFireKind() : 0;
}

}  // namespace wpn_logic

// Gives null for anything outside 0 to 12, so callers must test the result before using it as
// text.
const char* WpnTypeForStatsName(int value) {
  return value >= 0 && value < static_cast<int>(std::size(wpn_logic::kStatsNames)) ? wpn_logic::kStatsNames[value]
                                                                                   : nullptr;
}

// ---- WpnLogic ----------------------------------------------------------------------------

void WpnLogic::OnCreate() {
  WpnParam::OnCreate();
  // Both tables come from the same script and differ only in the keyword they collect; each call
  // loads and releases the script on its own.
  BuildStateTable("WpnStateTime", m_StateTimes);
  BuildStateTable("WpnStateCameraDummyInfluence", m_CameraDummyInfluence);
}

// An empty table means that no script was named or loaded, while a loaded script gives kStateCount
// entries even if none of its lines match. DescribeState uses that difference. Clearing first
// keeps values from an earlier build from surviving a failed load.
void WpnLogic::BuildStateTable(const char* keyword, std::vector<float>& table) const {
  table.clear();
  if (m_sStateTimesScript.empty()) return;
  ScriptRef script = LoadScript(m_sStateTimesScript.c_str());
  if (!script) return;
  // States the script does not mention stay at 0.
  table.assign(kStateCount, 0.0f);
  // Walks with a second reference, so script still stands for the loaded script when it is
  // released below.
  for (ScriptRef entry = script; entry; entry = entry.Next()) {
    if (!entry.IsKeyword(keyword)) continue;
    const int state = entry.GetInt(0);
    // The first argument is the state and the second its value. States outside the table are
    // skipped, and if one is listed twice the later line wins.
    if (state >= 0 && state < kStateCount) table[state] = entry.GetFloat(1);
  }
  script.Release();
}

// A state outside the table reads as 0, and so does every state when the table is empty, so
// callers need no check of their own.
float WpnLogic::TableValue(const std::vector<float>& table, int state) {
  return state >= 0 && state < static_cast<int>(table.size()) ? table[state] : 0.0f;
}

void WpnLogic::ReadParams(const parser::function_iterator& statement) {
  for (const auto& key : wpn_logic::kAngleKeys) {
    if (!statement.is_named(key.key)) continue;
    // One to four numbers fill the first limits; any other count changes nothing.
    const std::vector<std::string> parts = wpn_logic::Split(wpn_keys::Text(statement));
    // With "10;20" the first two limits change and the rest keep their values. The count is
    // checked before anything is written, so a list that is too long cannot run past the array.
    if (parts.empty() || parts.size() > kAngleCount) return;
    // A part that is not a number becomes 0, so the empty middle part of "10;;30" sets the second
    // limit to 0 and does not skip it.
    for (size_t i = 0; i < parts.size(); ++i) (this->*key.member)[i] = std::strtof(parts[i].c_str(), nullptr);
    return;
  }
  if (statement.is_named("InventorySlotsThatThisItemFits")) {
    // The script's list replaces the constructor's and is not added to it: a rifle starts with 0
    // and 10, and "3" leaves only 3. An empty text leaves a weapon that fits no slot.
    m_InventorySlotsThatThisItemFits.clear();
    for (const std::string& part : wpn_logic::Split(wpn_keys::Text(statement))) {
      // Text that is not a number turns into slot 0, so "3;;5" gives 3, 0 and 5.
      m_InventorySlotsThatThisItemFits.push_back(std::atoi(part.c_str()));
    }
    return;
  }
  // The tables are tried in turn and the first that knows the keyword ends the search, so a
  // keyword should appear in just one of them.
  if (wpn_keys::Read(*this, statement, wpn_logic::kFlagKeys) || wpn_keys::Read(*this, statement, wpn_logic::kIntKeys) ||
      wpn_keys::Read(*this, statement, wpn_logic::kVectorKeys) ||
      wpn_keys::Read(*this, statement, wpn_logic::kFloatKeys)) {
    return;
  }
  wpn_keys::Read(*this, statement, wpn_logic::kTextKeys);
}

int WpnLogic::ChooseFireKind(const Weapon* weapon, IWeaponController* holder) const {
  if (!holder) return 0;
  // When exactly one kind is allowed, it is used whatever the holder wants: 1 for alternate, 0 for
  // normal. If both are allowed, or neither, the holder decides.
  if (m_bCanNormalFire != m_bCanAlternateFire) return m_bCanAlternateFire ? 1 : 0;
  return holder->ChooseFireKind(weapon);
}

int WpnLogic::ChooseAttackIndex(const Weapon* weapon, IWeaponController* holder, bool alternative, int reserved,
                                int requestedKind) const {
  (void)weapon, (void)holder, (void)alternative, (void)reserved, (void)requestedKind;
  // The base kind has no attack to offer; a kind that can attack has to override this.
  return kNoAttack;
}

// A plain search through a short list; an empty list fits nothing.
bool WpnLogic::FitsInventorySlot(int slot) const {
  for (const int fits : m_InventorySlotsThatThisItemFits) {
    if (fits == slot) return true;
  }
  return false;
}

void WpnLogic::DescribeState(std::string& out) {
  char text[256];
  // The name is looked up twice because the + 18, which drops "EWpnTypeForStats::", may only be
  // applied to a non-null pointer; value 2 prints as RIFLE. Output longer than the buffer is cut
  // off. A script name shows only if its table was built, so "states=none" can also mean that
  // loading failed.
  std::snprintf(text, sizeof(text), "type=%d hand=%d%s fire=%s%s stat=%s mass=%.1f slots=%zu cost=%d states=%s",
                m_eWeaponType, m_eHandStateMashineClassName, m_bSingleHanded ? " single" : " two-handed",
                m_bCanNormalFire ? "normal" : "-", m_bCanAlternateFire ? "+alt" : "",
                WpnTypeForStatsName(m_eWeaponTypeForStat) ? WpnTypeForStatsName(m_eWeaponTypeForStat) + 18 : "none",
                m_fMass, m_InventorySlotsThatThisItemFits.size(), m_Cost,
                m_StateTimes.empty() ? "none" : m_sStateTimesScript.c_str());
  out = text;
}

// ---- the kinds ---------------------------------------------------------------------------

int WpnLogicThrow::ChooseAttackIndex(const Weapon* weapon, IWeaponController* holder, bool alternative, int reserved,
                                     int requestedKind) const {
  (void)weapon, (void)alternative, (void)reserved, (void)requestedKind;
  // Neither ammunition nor the presence of the attack is checked here, so the caller may get
  // kThrowAttack for a weapon that has none.
  return wpn_logic::IsAIHolder(holder) ? kNoAttack : kThrowAttack;
}

int WpnLogicMelee::ChooseAttackIndex(const Weapon* weapon, IWeaponController* holder, bool alternative, int reserved,
                                     int requestedKind) const {
  (void)reserved;
  if (wpn_logic::IsAIHolder(holder)) return kNoAttack;
  // The requested kind must match the player's setting and the weapon must own a melee attack;
  // otherwise the weapon is thrown. With the setting at 0, request 0 strikes and request 1 throws.
  if (requestedKind == wpn_logic::MeleeFireKind() && weapon && weapon->HasAttack(alternative, kMeleeAttack))
    return kMeleeAttack;
  return kThrowAttack;
}

int WpnLogicFireNoDestroyable::ChooseAttackIndex(const Weapon* weapon, IWeaponController* holder, bool alternative,
                                                 int reserved, int requestedKind) const {
  (void)holder, (void)reserved, (void)requestedKind;
  // Unlike the throw and melee kinds, AI holders are not turned away. A missing weapon, a missing
  // attack and an empty one all lead to kDryAttack.
  return wpn_logic::Usable(weapon, alternative, kFireAttack) ? kFireAttack : kDryAttack;
}

void WpnLogicFire::ReadParams(const parser::function_iterator& statement) {
  // The fire keys are tried first and everything else goes on to the base; without that last call
  // a fire weapon would lose all the common settings.
  if (wpn_keys::Read(*this, statement, wpn_logic::kFireFloats) ||
      wpn_keys::Read(*this, statement, wpn_logic::kFireInts))
    return;
  WpnLogic::ReadParams(statement);
}

void WpnLogicFire::DescribeState(std::string& out) {
  WpnLogic::DescribeState(out);
  // Added after the base has written its text, because the base replaces whatever out held before.
  out += " safeShots=" + std::to_string(m_SafeShots);
}

// These are starting values only: ReadParams can still overwrite each field that has a keyword.
// The gaps between them are filled by the defaults of the parent kinds, whose constructors have
// already run.
WpnLogicRifle::WpnLogicRifle() {
  m_bCanAttackInsteadOther = true;
  m_bSingleHanded = false;
  m_iDefaultHand = 0;
  m_bPutToOtherHand = false;
  m_eWeaponType = 3;
  m_eHandStateMashineClassName = 3;
  m_vGeomSize = vec3(10.0f, 15.0f, 110.0f);
  m_vGeomPosition = vec3(15.0f, 5.0f, 60.0f);
  m_vExtentsInflate = vec3(25.0f, 25.0f, 25.0f);
  m_bThrowAwayOnDie = false;
  m_fZoom = 1.5f;
  m_sPhysicsScript = "Data/Physics/Single/DroppedInventoryMetal.scr";
  m_fMass = 20.0f;
  m_vMassTranslation = vec3(-0.75f, -0.25f, -0.5f);
  m_eInvIndex = 1;
  m_eWeaponTypeForStat = kStatsRifle;
  m_InventorySlotsThatThisItemFits = {0, 10};
}

int WpnLogicRifle::ChooseAttackIndex(const Weapon* weapon, IWeaponController* holder, bool alternative, int reserved,
                                     int requestedKind) const {
  (void)holder, (void)reserved;
  // Request 1 prefers kFireAttack and any other value prefers kSecondFireAttack. The other one is
  // then tried, so if request 0 finds the second attack at 0 rounds and the first at 5,
  // kFireAttack is returned. With both empty or absent the result is kDryAttack.
  const int first = requestedKind == 1 ? kFireAttack : kSecondFireAttack;
  const int second = requestedKind == 1 ? kSecondFireAttack : kFireAttack;
  for (const int index : {first, second}) {
    if (wpn_logic::Usable(weapon, alternative, index)) return index;
  }
  return wpn_logic::Usable(weapon, alternative, kFireAttack) ? kFireAttack : kDryAttack;
}

WpnLogicStationary::WpnLogicStationary() {
  m_fScopeZoom = 3.0f;
  // If normal fire is allowed as well, ChooseFireKind no longer decides by itself and asks the
  // holder.
  m_bCanAlternateFire = true;
  m_bReloadWholeClipAtOnce = true;
  // Naming the script here means OnCreate has state tables to build even when the weapon script
  // gives no StateTimesScript.
  m_sStateTimesScript = "Data/Player/Equipment/WeaponStationary.scr";
  m_sBarrelElementName = "BarrelL";
  // Shortens the rifle's box from 110 to 45 on the last axis; the position, mass and inventory
  // slots stay as the rifle constructor set them.
  m_vGeomSize = vec3(10.0f, 15.0f, 45.0f);
}
