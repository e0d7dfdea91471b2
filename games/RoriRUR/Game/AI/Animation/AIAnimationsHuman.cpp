/*
 * Keeps a human body's table of clip ids in step with its state. Loading probes which weapon
 * families the model has and fills the table by name, through the per-mesh cache. Each later
 * PrepareAnimations overwrites part of that table: weapon handling clips by composed names, and
 * ranges of numbers by packed ids built from alarm level, weapon, movement and variant. Those
 * results belong to the one body and do not go into the cache. The prepared table can be written
 * to a save and read back, and a separate helper picks random variants of an animation.
 */
#include "games/RoriRUR/Game/AI/Animation/AIAnimationsHuman.h"

#include <utility>
#include <vector>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/AI/Characters/AIMotion.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/Actors/ObjectProperties.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "platform/engine/save/save_chunks.h"

namespace {

CRTTIObject* CreateAIAnimationsHuman() { return new AIAnimationsHuman(); }

enum HumanAnimElementKind { kHumanFirst, kHumanThird };

struct HumanByName {
  int animation;
  const char* name;
  HumanAnimElementKind element;
};

// In this order: a mesh's cached map is filled from it once.
constexpr HumanByName kHumanByName[] = {
#include "games/RoriRUR/Game/AI/Animation/AIAnimationsHumanByName.inc"
};
// Ties the rows of the included list to the count in the header, so a row added or removed must
// change both.
static_assert(sizeof(kHumanByName) / sizeof(kHumanByName[0]) == AIAnimationsHuman::kByNameCount);

struct HumanWeaponProbe {
  int type;
  const char* name;
};
// The order must match the flag array in CheckWeaponVariants, which pairs the two by position.
constexpr HumanWeaponProbe kHumanWeaponProbes[] = {{kHumanAIWeaponNone, "C_N_W_Forward1"},
                                              {kHumanAIWeaponPistol, "U_P_W_Forward1"},
                                              {kHumanAIWeaponRifle, "U_R_W_Forward1"},
                                              {kHumanAIWeaponTwoPistols, "U_2P_W_Forward1"},
                                              {kHumanAIWeaponBow, "U_Bow_W_Forward1"},
                                              {kHumanAIWeaponGatling, "U_G_W_Forward1"}};

// Inclusive ranges of the animations resolved by packed id.
using HumanRange = std::pair<int, int>;
// Numbers in these ranges are resolved on the main element; those in the next list use the current
// element, which changes with riding and the B variant.
constexpr HumanRange kHumanFirstElementRanges[] = {{0, 39},    {79, 104},  {157, 168}, {170, 171}, {173, 178},
                                                   {196, 196}, {291, 292}, {295, 295}, {374, 396}};
constexpr HumanRange kHumanUpperElementRanges[] = {
    {45, 47},   {52, 53},   {67, 78},   {106, 127}, {130, 131}, {134, 135}, {138, 139}, {142, 146},
    {148, 156}, {182, 186}, {189, 195}, {201, 239}, {293, 294}, {296, 300}, {311, 320}};
constexpr int kHumanCrawlFirst = A_CRAWL2DUCK;
constexpr int kHumanCrawlLast = A_STAND2CRAWL;

int g_HumanNameLookups = 0;

// An empty result tells PrepareAnimations to leave the weapon handling entries as they are.
const char* HumanWeaponLetter(int type) {
  switch (type) {
    case kHumanAIWeaponPistol: return "P";
    case kHumanAIWeaponRifle: return "R";
    case kHumanAIWeaponBow: return "Bow";
    case kHumanAIWeaponTwoPistols: return "2P";
    case kHumanAIWeaponGatling: return "G";
    default: return "";
  }
}

std::vector<std::vector<int>>& HumanVariantGroups() {
  static std::vector<std::vector<int>> groups;
  return groups;
}

}  // namespace

CRTTI AIAnimationsHuman::s_RTTI("AIAnimationsHuman", AIAnimationsHuman::kClassId, &NoRTTIFields,
                                &AIAnimations::s_RTTI, nullptr, nullptr, false, false, sizeof(AIAnimationsHuman),
                                &CreateAIAnimationsHuman);

int AIAnimationsHuman::GetNameLookupCount() { return g_HumanNameLookups; }

int AIAnimationsHuman::LookUpByName(int element, const char* name) {
  // Counted before the check for an AI, so the count is of requests and not of clips found.
  ++g_HumanNameLookups;
  return m_AI ? m_AI->GetAnimIDOfElement(element, name) : -1;
}

void AIAnimationsHuman::CheckWeaponVariants() {
  bool* flags[] = {&m_HasNoWeapon, &m_HasPistol, &m_HasRifle, &m_HasTwoPistols, &m_HasBow, &m_HasGatling};
  for (size_t i = 0; i < sizeof(kHumanWeaponProbes) / sizeof(kHumanWeaponProbes[0]); ++i) {
    // An id of 0 counts as absent.
    *flags[i] = LookUpByName(m_MainElementId, kHumanWeaponProbes[i].name) > 0;
  }
}

bool AIAnimationsHuman::LoadAnimations(const char* meshName) {
  // The flags live in this object and not in the cache, so the probes run for every body. The
  // first body of a mesh costs 6 + 92 = 98 lookups by name, a later one with the same mesh only 6.
  CheckWeaponVariants();
  const MeshTable* cached = FindCachedMesh(meshName);
  if (!cached) {
    MeshTable& table = AddCachedMesh(meshName);
    for (const HumanByName& entry : kHumanByName) {
      const int element = entry.element == kHumanThird ? m_ThirdElementId : m_MainElementId;
      table[entry.animation] = LookUpByName(element, entry.name);
    }
    // The entry was filled in place inside the cache, so first and later bodies go through the
    // same copy below.
    cached = &table;
  }
  CopyCachedTable(*cached);
  if (!m_AI) return false;
  m_AI->SetAnimBlock(m_AI->GetElementID("Eyelids"), true);
  return GetObjectPropertiesStore().GetAnimatedMeshProperties(m_AI);
}

// Rifle has no case and gives false; ChooseWeaponType then sets rifle again if the model has that
// family, which leaves the type unchanged.
bool AIAnimationsHuman::FamilyPresent(int weaponType) const {
  switch (weaponType) {
    case kHumanAIWeaponNone: return m_HasNoWeapon;
    case kHumanAIWeaponPistol: return m_HasPistol;
    case kHumanAIWeaponTwoPistols: return m_HasTwoPistols;
    case kHumanAIWeaponBow: return m_HasBow;
    case kHumanAIWeaponGatling: return m_HasGatling;
    default: return false;
  }
}

// Needs a bound AI, which PrepareAnimations checks first. The left hand counts only when the right
// weapon is drawn too.
int AIAnimationsHuman::ChooseWeaponType() const {
  int type = kHumanAIWeaponNone;
  const Weapon* right = m_AI->GetHandWeapon(0);
  if (right && m_AI->IsWeaponDrawn(0)) {
    type = m_AI->GetHandWeapon(1) && m_AI->IsWeaponDrawn(1) ? kHumanAIWeaponTwoPistols : right->GetWeaponAnimType();
  }
  // A model without the wanted family borrows the rifle one: a drawn bow on a body with only rifle
  // clips gives rifle. Without rifle clips the type stays as it was.
  if (!FamilyPresent(type) && m_HasRifle) type = kHumanAIWeaponRifle;
  return type;
}

// ReadPrepared takes the fields in this same order, so a change here needs the matching change
// there.
void AIAnimationsHuman::WritePrepared(ISGChunk& out) const {
  out.WriteInt(static_cast<int32_t>(m_AnimTable.size()));
  for (int32_t id : m_AnimTable) out.WriteInt(id);
  out.WriteInt(m_CurrentElementId);
  out.WriteInt(m_PreparedWeaponType);
}

bool AIAnimationsHuman::ReadPrepared(ISGChunk& in, bool& taken) {
  taken = false;
  // The count is tested against the data left before memory is taken for it. A count of 3 needs 3
  // + 2 values, or 20 bytes; the 64-bit sum keeps a huge count from overflowing.
  const int count = in.ReadInt();
  // Each entry and the two values after them take four bytes.
  if (count < 0 || static_cast<int64_t>(count) + 2 > in.DataRemaining() / 4) return false;
  // Read into a local list first, so that a table of another size leaves this set untouched while
  // the whole record is still consumed.
  std::vector<int32_t> ids(static_cast<size_t>(count));
  for (int32_t& id : ids) id = in.ReadInt();
  const int element = in.ReadInt();
  const int weaponType = in.ReadInt();
  if (ids.size() != m_AnimTable.size()) return true;
  for (size_t i = 0; i < ids.size(); ++i) m_AnimTable[static_cast<uint32_t>(i)] = ids[i];
  m_CurrentElementId = element;
  m_PreparedWeaponType = weaponType;
  taken = true;
  return true;
}

void AIAnimationsHuman::PrepareAnimations(const AIMotionState& motion) {
  if (!m_AI) return;
  int alarm = m_AI->GetControllerAlarmLevel();
  const bool riding = m_AI->HasHorse();
  // A rider at alarm level 1 is resolved as level 2, which also skips the "m_" names below.
  if (riding && alarm == 1) alarm = 2;
  const bool bVariant = motion.BVariant != 0;
  const bool tVariant = motion.TVariant != 0;
  const int movement = motion.MovementMode;
  // On horseback or in the B variant the upper body ranges go to the second element; otherwise
  // they go to the main one.
  m_CurrentElementId = !riding && !bVariant ? m_MainElementId : m_SecondElementId;
  const int weaponType = ChooseWeaponType();
  m_PreparedWeaponType = weaponType;

  // The name letter follows the active weapons, while weaponType above follows the drawn ones, so
  // the two can differ. Without an active right weapon the letter is that of the pistol.
  const Weapon* activeRight = m_AI->GetActiveRightWeapon();
  int letterType = kHumanAIWeaponPistol;
  if (activeRight && m_AI->GetActiveLeftWeapon())
    letterType = kHumanAIWeaponTwoPistols;
  else if (activeRight)
    letterType = activeRight->GetWeaponAnimType();
  const std::string letter = HumanWeaponLetter(letterType);
  auto setByName = [this](int animation, int element, const std::string& name) {
    m_AnimTable[static_cast<uint32_t>(animation)] = LookUpByName(element, name.c_str());
  };
  if (!letter.empty()) {
    int get = -1;
    // At alarm level 1 the "m_" form is tried first and the general one only if it is missing: for
    // a pistol, m_P_s_weaponget and then c_P_s_weaponget. Hiding falls back to a "u_" name
    // instead.
    if (alarm == 1) get = LookUpByName(m_ThirdElementId, ("m_" + letter + "_s_weaponget").c_str());
    if (get == -1) get = LookUpByName(m_ThirdElementId, ("c_" + letter + "_s_weaponget").c_str());
    m_AnimTable[A_WEAPON_GET] = get;
    int hide = -1;
    if (alarm == 1) hide = LookUpByName(m_ThirdElementId, ("m_" + letter + "_s_weaponhide").c_str());
    if (hide == -1) hide = LookUpByName(m_ThirdElementId, ("u_" + letter + "_s_weaponhide").c_str());
    m_AnimTable[A_WEAPON_HIDE] = hide;
    setByName(A_WAGON_DRAW_WEAPON, m_CurrentElementId, "u_" + letter + "_w_wagon_draw");
    setByName(A_WAGON_HIDE_WEAPON, m_CurrentElementId, "u_" + letter + "_w_wagon_hide");
    setByName(A_CANOE_DRAW_WEAPON, m_CurrentElementId, "u_" + letter + "_w_canoe_draw");
    setByName(A_CANOE_HIDE_WEAPON, m_CurrentElementId, "u_" + letter + "_w_canoe_hide");
  }

  // Writes whatever the model returns, so the id from an earlier state does not linger in a
  // resolved entry.
  auto resolve = [&](int animation, int element, int mode) {
    const int32_t packed = MakeHumanAIAnimId(animation, alarm, tVariant, bVariant, mode, weaponType);
    m_AnimTable[static_cast<uint32_t>(animation)] = m_AI->GetAnimID(element, packed);
  };
  for (const HumanRange& range : kHumanFirstElementRanges)
    for (int animation = range.first; animation <= range.second; ++animation)
      resolve(animation, m_MainElementId, movement);
  // Crawl transitions are resolved with a fixed movement mode instead of the body's current one.
  for (int animation = kHumanCrawlFirst; animation <= kHumanCrawlLast; ++animation)
    resolve(animation, m_MainElementId, kHumanAIStoredIdleMovement);
  for (const HumanRange& range : kHumanUpperElementRanges)
    for (int animation = range.first; animation <= range.second; ++animation)
      resolve(animation, m_CurrentElementId, movement);
  // Firing stays on the second element even when the other upper body animations use the main one.
  resolve(A_WEAPON_FIRE, m_SecondElementId, movement);
}

int GetRandomAnimVariant(int value) {
  std::vector<std::vector<int>>& groups = HumanVariantGroups();
  // The groups are filled on the first call and kept for later ones.
  if (groups.empty()) {
    groups = {{A_WEAPON_MELEE_ATTACK, A_WEAPON_MELEE_ATTACK2, A_WEAPON_MELEE_ATTACK3},
              {A_DUEL_IDLE1, A_DUEL_IDLE2},
              {A_DUEL_AIM1, A_DUEL_AIM2},
              {A_DUEL_STEP_L, A_DUEL_STEP_R},
              {A_TAKE_HIT_TORSO_FRONT1, A_TAKE_HIT_TORSO_FRONT2, A_TAKE_HIT_TORSO_FRONT3}};
  }
  for (const std::vector<int>& group : groups) {
    for (int member : group) {
      // The draw covers the whole group, so the value passed in can come back: A_DUEL_IDLE2 gives
      // either duel idle. A value in no group is returned unchanged below.
      if (member == value) return group[static_cast<size_t>(RandomInt(static_cast<int32_t>(group.size())))];
    }
  }
  return value;
}
