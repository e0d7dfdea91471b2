// The human AI's hands: its weapons go into them and back onto the holders
// at its hips, drawn and holstered as reactions on the spine; its weapons
// ask it where their attacks start and go; it tells from a fight pose
// whether the line to a target is free; it strikes with its fists or a
// melee weapon while a blow's hit window is open; it carries a torch, works
// a mounted gun's operator animation and heals after a while unhurt.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/AI/Animation/AIAnimationsHuman.h"
#include "games/RoriRUR/Game/AI/Animation/HumanAIAnimations.h"
#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/AIControllerHuman.h"
#include "games/RoriRUR/Game/Actors/BrimelASP.h"
#include "games/RoriRUR/Game/Inventory/InvObject.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Props/Fire/Torch.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnAttack.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/level_world.h"
#include "platform/engine/physics/collision_world.h"

namespace {

constexpr const char* kHumanSpineBone = "Bip01 Spine";
constexpr const char* kHumanTorchMesh = "torch.msh";
constexpr uint32_t kHumanTorchControlFlags = 0xB9000;
// Added to a blow's reach before the distance test in MeleeHit: a reach of 120 lands on a target
// up to 170 units away.
constexpr float kHumanMeleeReachSlack = 50.0f;
// The cosine of about 45 degrees: a front-checked blow needs its target within that angle of the
// AI's heading, to either side.
constexpr float kHumanFrontCheckDot = 0.7f;
constexpr float kHumanAIBlowDamage = 100000.0f;
constexpr float kHumanFistDamage = 150.0f;
constexpr float kHumanFistPush = 350.0f;
constexpr float kHumanOperatorStep = 15.0f;
constexpr int kHumanOperatorAnimLeft = 57;
constexpr int kHumanOperatorAnimRight = 58;
// The size of the ignore lists built on the stack below. CheckShootingLine fills up to four
// entries; another entry there or in IsPathBlockedAhead has to fit within this number.
constexpr int kHumanIgnoredMost = 5;
// A walk's way is looked along at the height of the hips, a stride and more.
constexpr float kHumanPathTraceHeight = 80.0f;
constexpr float kHumanPathTraceLength = 180.0f;
// Steps past an ignored object before tracing on.
constexpr float kHumanTraceStepPast = 1.0f;
// The most ignored objects one trace steps through. It bounds the loop in HumanTraceBlocked, which
// calls the line free once the hops run out.
constexpr int kHumanTraceHops = 8;

// These method objects are also the keys of the scheduler: the same address books a call with
// CallMethodIn and cancels it with DisableCallMethod.
const CRTTIVoidMethod g_NewAIHumanReadyWeaponReactionEndMethod(
    &NewAIHuman::s_RTTI, "ReadyWeaponReactionEnd", &ScriptMethod<NewAIHuman, &NewAIHuman::ReadyWeaponReactionEnd>);
const CRTTIVoidMethod g_NewAIHumanHolsterWeaponReactionEndMethod(
    &NewAIHuman::s_RTTI, "HolsterWeaponReactionEnd",
    &ScriptMethod<NewAIHuman, &NewAIHuman::HolsterWeaponReactionEnd>);
const CRTTIVoidMethod g_NewAIHumanStoreRecentFlagsMethod(
    &NewAIHuman::s_RTTI, "StoreWeaponRecentlyHolsteredOrPulledFlags",
    &ScriptMethod<NewAIHuman, &NewAIHuman::StoreWeaponRecentlyHolsteredOrPulledFlags>);
const CRTTIVoidMethod g_NewAIHumanShowWeaponsMethod(&NewAIHuman::s_RTTI, "ShowWeapons",
                                                    &ScriptMethod<NewAIHuman, &NewAIHuman::ShowWeapons>);
const CRTTIVoidMethod g_NewAIHumanHideWeaponsMethod(&NewAIHuman::s_RTTI, "HideWeapons",
                                                    &ScriptMethod<NewAIHuman, &NewAIHuman::HideWeapons>);
const CRTTIVoidMethod g_NewAIHumanMovieWeaponInHandMethod(&NewAIHuman::s_RTTI, "MovieWeaponInHand",
                                                          &ScriptMethod<NewAIHuman, &NewAIHuman::MovieWeaponInHand>);
const CRTTIVoidMethod g_NewAIHumanMovieWeaponsInHandsMethod(
    &NewAIHuman::s_RTTI, "MovieWeaponsInHands", &ScriptMethod<NewAIHuman, &NewAIHuman::MovieWeaponsInHands>);
const CRTTIVoidMethod g_NewAIHumanMovieWeaponInHolderMethod(
    &NewAIHuman::s_RTTI, "MovieWeaponInHolder", &ScriptMethod<NewAIHuman, &NewAIHuman::MovieWeaponInHolder>);
const CRTTIVoidMethod g_NewAIHumanMovieShootMethod(&NewAIHuman::s_RTTI, "MovieShoot",
                                                   &ScriptMethod<NewAIHuman, &NewAIHuman::MovieShoot>);
// Both the interval of the repeated call and the step handed to UpdateRegeneration, so healing per
// second stays the same if this is changed.
constexpr float kHumanRegenerationTick = 0.1f;
const CRTTIVoidMethod g_NewAIHumanRegenerationTickMethod(&NewAIHuman::s_RTTI, "RegenerationTick",
                                                         &ScriptMethod<NewAIHuman, &NewAIHuman::RegenerationTick>);
const CRTTIVoidMethod g_NewAIHumanStartRegenerationMethod(
    &NewAIHuman::s_RTTI, "StartRegeneration", &ScriptMethod<NewAIHuman, &NewAIHuman::StartRegeneration>);
const CRTTIVoidMethod g_NewAIHumanSetDefaultExtentsMethod(
    &NewAIHuman::s_RTTI, "SetDefaultExtents", &ScriptMethod<NewAIHuman, &NewAIHuman::SetDefaultExtents>);

// Left squared to spare the root; callers compare it with a squared limit.
float HumanArmsDistanceSq(const vec3& a, const vec3& b) {
  const vec3 d = a - b;
  return Dot(d, d);
}

// Null when the level is no BrimelModule or there is none, so callers test the result before using
// it.
BrimelModule* HumanModuleOf(const IGSObject& object) { return dynamic_cast<BrimelModule*>(object.GetLevel()); }

// Null entries are skipped, which lets callers add the result of a failed cast to the list without
// checking it first.
bool HumanIgnores(const IControlObject* hit, const IControlObject* const* ignored, int count) {
  for (int i = 0; i < count; ++i)
    if (ignored[i] && ignored[i] == hit) return true;
  return false;
}

}  // namespace

// ---- the hands' weapons ----

Weapon* NewAIHuman::GetHandSlotWeapon(int hand) const {
  // The active weapon comes first, then what the hand holds, then what it held before. A hand
  // other than 0 or 1 has no active weapon.
  Weapon* active = hand == 0 ? GetActiveRightWeapon() : hand == 1 ? GetActiveLeftWeapon() : nullptr;
  if (active) return active;
  // A weapon a script handed to the hand, since holstered, is still its own.
  Weapon* kept = GetHandWeapon(hand) ? GetHandWeapon(hand) : GetPreviousWeapon(hand);
  // The fallback counts only while this AI is still the weapon's holder model, so a gun that has
  // since gone to another holder isn't drawn from here.
  return kept && kept->GetHolderModel() == static_cast<const ModelObject*>(this) ? kept : nullptr;
}

// The base class does the actual placing on both paths. This override adds the per-hand flags, the
// overall drawn flag and, for the hand's own weapon on horseback, a fresh choice of motion.
void NewAIHuman::PutWeaponInHand(Weapon* weapon, int hand) {
  if (hand < 0 || hand >= kHands) return;
  // Another weapon than the hand's own goes the pawn's way.
  if (!weapon || (weapon != GetHandSlotWeapon(hand) && weapon != GetPreviousWeapon(hand))) {
    PawnArmed::PutWeaponInHand(weapon, hand);
    // The null test matters: emptying the hand leaves null equal to null, which would otherwise
    // count as a weapon in hand.
    m_WeaponInHand[hand] = weapon != nullptr && GetHandWeapon(hand) == weapon;
    m_WeaponDrawn = m_WeaponInHand[0] || m_WeaponInHand[1];
    return;
  }
  PawnArmed::PutWeaponInHand(weapon, hand);
  // Read back from the hand after the base call, so the flag tells what the hand really holds and
  // not what was asked for.
  m_WeaponInHand[hand] = GetHandWeapon(hand) == weapon;
  m_WeaponDrawn = m_WeaponInHand[0] || m_WeaponInHand[1];
  if (IsRiding()) UpdateMotion();
}

// Acts only on the weapon this hand holds now; null or any other weapon is ignored, so callers can
// pass GetHandWeapon without a test. m_WeaponDrawn isn't updated here: PlaceHandWeapon,
// HideWeapons and MovieWeaponInHolder set it after the call.
void NewAIHuman::RemoveWeaponFromHand(Weapon* weapon, int hand) {
  if (hand < 0 || hand >= kHands || !weapon || GetHandWeapon(hand) != weapon) return;
  PawnArmed::PutWeaponInHand(nullptr, hand);
  // Onto the holder at the hip that hand draws from, when the body has one.
  const int holder = m_HumanData ? m_HumanData->BoneElements[hand == 0 ? 1 : 2] : -1;
  // Checked after the hand has let go: the weapon is hung on the hip only if the body has that
  // holder and the AI still holds the weapon.
  if (holder >= 0 && weapon->GetHolderModel() == static_cast<ModelObject*>(this))
    weapon->AttachToHolderElement(weapon->GetOwnHolsterElement(), holder);
  m_WeaponInHand[hand] = false;
  if (IsRiding()) UpdateMotion();
}

// Sets the hand to match the alarm at once, with no draw or holster clip: any alarm level but
// zero, or the module's order to keep AI weapons drawn, puts the weapon in the hand.
void NewAIHuman::PlaceHandWeapon(int hand) {
  Weapon* weapon = GetHandSlotWeapon(hand);
  const BrimelModule* module = HumanModuleOf(*this);
  const bool drawn = GetControllerAlarmLevel() != 0 || (module && module->IsKeepAIWeaponsDrawn());
  if (weapon) {
    if (drawn) {
      PutWeaponInHand(weapon, hand);
    } else {
      // The weapon passes through the hand even when it belongs at the hip, because
      // RemoveWeaponFromHand moves nothing to the holder that the hand doesn't hold.
      if (GetHandWeapon(hand) != weapon) PawnArmed::PutWeaponInHand(weapon, hand);
      RemoveWeaponFromHand(weapon, hand);
    }
    m_WeaponDrawn = drawn;
  }
  // Asked of the hand anew, since the placing above may have changed what it holds; this runs even
  // when the slot had no weapon.
  if (Weapon* held = GetHandWeapon(hand); held && held->GetWeaponType() == 0) held->Disappear(nullptr);
}

void NewAIHuman::MovieWeaponInHand() {
  if (!m_AIDataActive) return;
  Weapon* right = GetHandSlotWeapon(0);
  if (!right) return;
  PutWeaponInHand(right, 0);
  m_WeaponDrawn = IsWeaponInHand(0);
}

// The right hand goes first, as MovieWeaponInHand overwrites m_WeaponDrawn with the right hand's
// state alone; the left hand's result is then or-ed in.
void NewAIHuman::MovieWeaponsInHands() {
  if (!m_AIDataActive) return;
  MovieWeaponInHand();
  if (Weapon* left = GetHandSlotWeapon(1)) {
    PutWeaponInHand(left, 1);
    m_WeaponDrawn = m_WeaponDrawn || IsWeaponInHand(1);
  }
}

void NewAIHuman::MovieWeaponInHolder() {
  RemoveWeaponFromHand(GetHandWeapon(0), 0);
  // Worked out from both hands, so a left-hand gun still out keeps the AI counted as drawn.
  m_WeaponDrawn = IsWeaponInHand(0) || IsWeaponInHand(1);
}

void NewAIHuman::MovieShoot() {
  Weapon* weapon = GetHandWeapon(0);
  if (!weapon) return;
  // An empty weapon gets one round, so that a scripted shot doesn't fail for want of ammunition.
  if (weapon->GetAmmo(0) <= 0) weapon->SetAmmo(0, 1);
  // The brain has no fire order of its own yet: the weapon fires as its
  // holder's trigger would.
  m_ScriptedShot = true;
  weapon->AttackNow();
}

// ---- where attacks start and go ----

vec3 NewAIHuman::GetAttackOrigin(const InvObject* weapon) const {
  // A zero vector stands for no answer; GetMuzzlePosition and GetMuzzleDirection test for it and
  // fall back to the base class.
  if (!weapon) return vec3();
  // Returns the position last stored by UpdateHandPosition, not a fresh one. Any weapon other than
  // the right hand's gets the left hand's entry.
  return weapon == GetHandWeapon(0) ? m_HandPosition[0] : m_HandPosition[1];
}

vec3 NewAIHuman::GetAttackDirection(const InvObject* weapon) const {
  if (!weapon) return vec3();
  return weapon == GetHandWeapon(0) ? m_AimDirection[0] : m_AimDirection[1];
}

vec3 NewAIHuman::GetMuzzlePosition(InvObject* weapon) {
  const vec3 origin = GetAttackOrigin(weapon);
  return origin == vec3() ? NewAI::GetMuzzlePosition(weapon) : origin;
}

vec3 NewAIHuman::GetMuzzleDirection() {
  const vec3 direction = GetAttackDirection(GetHandWeapon(0));
  return direction == vec3() ? NewAI::GetMuzzleDirection() : direction;
}

// A gun fires along what its holder calls the aim; the body's heading
// alone sends a shot at an enemy off to one side, or below, past it.
vec3 NewAIHuman::GetAimDirection() {
  // The brain may be of another kind or absent; hand 0 then does the aiming.
  const auto* brain = dynamic_cast<const AIControllerHuman*>(GetBrain());
  int hand = brain ? brain->GetShootHand() : 0;
  // An invalid hand, or one with nothing in it, gives way to the right hand, so the index is
  // within the array from here on.
  if (hand < 0 || hand >= kHands || !GetHandWeapon(hand)) hand = 0;
  const vec3 direction = GetAttackDirection(GetHandWeapon(hand));
  return direction == vec3() ? NewAI::GetAimDirection() : direction;
}

// Picks the best start point there is: the fire pose's muzzle, else the weapon's barrel, else the
// right hand element when the hand is empty. With none of these the last position stays.
void NewAIHuman::UpdateHandPosition(int hand) {
  if (hand < 0 || hand >= kHands) return;
  if (Weapon* weapon = GetHandWeapon(hand)) {
    m_HandPosition[hand] = weapon->GetBarrelPosition();
    // Our clips key no bones of the gun arm: in a fire pose the gun stays at
    // the hip, under any cover the pose leans out of. The shot leaves from
    // the muzzle the pose's own line was tested from.
    if (const vec3* muzzle = PoseMuzzleOffset(hand)) m_HandPosition[hand] = PointLocalToWorld(*muzzle);
  } else if (m_RightHandElement >= 0) {
    m_HandPosition[hand] = GetElementWorldPos(m_RightHandElement);
  }
}

// Turns the current animation into an index counted from the first fight pose. Null means the AI
// is in no fight pose, or the table has no muzzle for this stance, pose and hand.
const vec3* NewAIHuman::PoseMuzzleOffset(int hand) const {
  const int pose = GetCurrentAnimIndex() - kFirstFightPose;
  if (pose < 0 || pose >= kFightPoses) return nullptr;
  BrimelModule* module = HumanModuleOf(*this);
  return module ? module->GetFirePoseTable().GetMuzzleOffset(GetWeaponStance(), pose, hand) : nullptr;
}

// Must follow UpdateHandPosition for the same hand, since the direction is measured from the
// origin stored there; a stale origin would tilt the shot.
void NewAIHuman::UpdateAimDirection(int hand) {
  if (hand < 0 || hand >= kHands) return;
  Weapon* weapon = GetHandWeapon(hand);
  if (!weapon) return;
  // The barrel's direction is the default and stands whenever no aim point can replace it.
  vec3 direction = weapon->GetBarrelDirection();
  // MovieShoot raises this flag; while it is up the shot follows the barrel, and the enemy the
  // brain is fighting doesn't bend it.
  if (!m_ScriptedShot) {
    // The brain's aim point on the enemy it fights, where it has one.
    const AIController* brain = GetBrain();
    vec3 aim;
    // A zero vector returned by GetAimPoint means the brain has nothing to aim at.
    if (brain && !(brain->GetAimPoint(aim) == vec3())) {
      vec3 towards = aim - GetAttackOrigin(weapon);
      // An aim point lying right on the origin has no direction to give, so its zero length leaves
      // the barrel's direction in place.
      if (towards.Normalize() > 0.0f) direction = towards;
    }
  }
  m_AimDirection[hand] = direction;
}

// The right hand decides: without a weapon there, the stored vectors of both hands are cleared.
void NewAIHuman::UpdateWeaponDirections() {
  Weapon* right = GetHandWeapon(0);
  if (!right) {
    for (int hand = 0; hand < kHands; ++hand) m_WeaponForward[hand] = m_WeaponAttackPoint[hand] = vec3();
    return;
  }
  for (int hand = 0; hand < kHands; ++hand) {
    Weapon* weapon = GetHandWeapon(hand);
    if (!weapon) continue;
    m_WeaponForward[hand] = weapon->GetForwardVector();
    m_WeaponAttackPoint[hand] = weapon->GetBarrelPosition();
  }
}

int NewAIHuman::GetWeaponStance() const {
  const int stance = NewAI::GetWeaponStance();
  if (stance >= 0) return stance;
  // Taken from the slot weapons, which may still hang at the hips, so a stance, and with it the
  // fire pose table, is available before the guns are drawn. The second argument is true only with
  // a weapon for both hands.
  return StanceOfWeapons(GetHandSlotWeapon(0), GetHandSlotWeapon(0) && GetHandSlotWeapon(1));
}

bool NewAIHuman::CanShootAtDistanceSq(float distanceSq) const {
  // A negative distance is refused before the square root, which would give no number for it. The
  // AI also needs a tracked object and a weapon in its right hand.
  if (distanceSq < 0.0f || !GetTrackedObject() || !GetHandWeapon(0)) return false;
  return std::sqrt(distanceSq) <= kMaxShootDistance;
}

// Returns -1 both for an entry outside the table and when the level has no module to ask.
int NewAIHuman::GetCoverPoseTableEntry(int n) const {
  if (n < 0 || n >= FirePoseTable::kAimPoses) return -1;
  BrimelModule* module = HumanModuleOf(*this);
  return module ? module->GetFirePoseTable().GetAimPoseValue(n) : -1;
}

bool NewAIHuman::IsHeldByPlayer(const IGSObject* object) const {
  const auto* asp = dynamic_cast<const BrimelASP*>(object);
  const BrimelModule* module = HumanModuleOf(*this);
  const IGSObject* player = module ? module->GetPlayer() : nullptr;
  const auto* control = dynamic_cast<const IControlObject*>(asp);
  // Held means attached directly: the object's own parent must be the player, and a parent further
  // up isn't looked for.
  return asp && player && control->GetParent() && control->GetParent()->GetGSObject() == player;
}

// Reads back what CheckShootingLine last stored for this pose. Both sides share one entry, so the
// later check is the one seen.
IGSObject* NewAIHuman::GetShootingLineObstacle(int pose) const {
  const int offset = pose - kFirstFightPose;
  return offset >= 0 && offset < kFightPoses ? m_PoseObstacles[offset].Get() : nullptr;
}

// The flags lie in pairs, the two sides of a pose next to each other: offset 3, side 1 is entry 7.
// Anything out of range reads as not free.
bool NewAIHuman::GetShootingLineFlag(int pose, int side) const {
  const int offset = pose - kFirstFightPose;
  if (!m_HumanData || offset < 0 || offset >= kFightPoses || side < 0 || side > 1) return false;
  return m_HumanData->ShootingLineTable[2 * offset + side];
}

namespace {

// A trace from `from` to `to` that passes through the ignored objects; the
// object that blocked it (none for the level's own geometry) and whether it
// was blocked.
bool HumanTraceBlocked(ILevel* level, const vec3& from, const vec3& to, const IControlObject* const* ignored,
                       int count, IGSObject*& hitObject) {
  hitObject = nullptr;
  // With no level to trace in, or no length to trace along, the line counts as free.
  if (!level) return false;
  vec3 start = from;
  vec3 along = to - from;
  const float length = along.Normalize();
  if (length <= 0.0f) return false;
  for (int hop = 0; hop < kHumanTraceHops; ++hop) {
    vec3 end = to;
    SCollision hit;
    if (!level->Raytrace(0, &hit, start, end, kTraceControlObjects | kTraceStatic, nullptr, 0, 0)) return false;
    // A hit without an object is the level's own geometry, which is never ignored.
    if (!hit.object || !HumanIgnores(hit.object, ignored, count)) {
      hitObject = hit.object ? hit.object->GetGSObject() : nullptr;
      return true;
    }
    // Starting again exactly at the hit could strike the same surface once more, so the start
    // moves a little further along the line.
    start = hit.position + along * kHumanTraceStepPast;
    // The step may pass the end of the line. An ignored hit at 99.5 on a line of 100 restarts at
    // 100.5, leaving -0.5 to go, so nothing blocks it.
    if (Dot(to - start, along) <= 0.0f) return false;
  }
  return false;
}

}  // namespace

// Looks a fixed length towards the destination, however near or far that is, so something just
// beyond a close destination also counts as blocking.
bool NewAIHuman::IsPathBlockedAhead(const vec3& destination) {
  vec3 way = destination - GetWorldPosition();
  // Flattened, so a destination up or down a slope doesn't tip the trace into the ground or the
  // air. One straight above or below leaves no way and is never blocked.
  way.y = 0.0f;
  if (way.Normalize() <= 0.0f) return false;
  const vec3 from = GetWorldPosition() + vec3(0.0f, kHumanPathTraceHeight, 0.0f);
  const IControlObject* ignored[kHumanIgnoredMost] = {};
  int count = 0;
  // The AI itself and its weapons are passed through, as the trace starts inside the body at the
  // height where the guns hang.
  ignored[count++] = this;
  for (int hand = 0; hand < kHands; ++hand)
    if (Weapon* weapon = GetHandSlotWeapon(hand)) ignored[count++] = dynamic_cast<const IControlObject*>(weapon);
  IGSObject* hitObject = nullptr;
  return HumanTraceBlocked(GetLevel(), from, from + way * kHumanPathTraceLength, ignored, count, hitObject);
}

// Tests one fight pose for one hand: first the line from body to muzzle to target, then the pose's
// second point if the table has one. The answer is returned and also kept in the shooting line
// table; the early refusals leave that table as it was.
bool NewAIHuman::CheckShootingLine(int side, int pose, IGSObject* target, const vec3& targetPoint,
                                   const vec3& standPoint, bool onlyAvailability) {
  const int kind = GetWeaponStance();
  const int offset = pose - kFirstFightPose;
  // Side 1 is tested only in stance 2. The range tests must come before the tables are indexed.
  if ((side == 1 && kind != 2) || side < 0 || side > 1 || offset < 0 || offset >= kFightPoses || kind < 0 ||
      !m_HumanData)
    return false;
  BrimelModule* module = HumanModuleOf(*this);
  if (!module) return false;
  const FirePoseTable& table = module->GetFirePoseTable();
  const vec3* muzzleOffset = table.GetMuzzleOffset(kind, offset, side);
  if (!muzzleOffset) return false;
  // A reference into the table, so each assignment to flag below is what GetShootingLineFlag will
  // later report.
  bool& flag = m_HumanData->ShootingLineTable[2 * offset + side];
  const float now = static_cast<float>(GetTime());
  const vec3* second = table.GetSecondPoint(kind, offset);
  ILevel* level = GetLevel();
  // The pose's muzzle as if the AI stood at standPoint with its present facing. With the AI at x 0
  // and the muzzle at x 30, a stand point at x 200 puts the muzzle at x 230.
  const vec3 muzzle = PointLocalToWorld(*muzzleOffset) + (standPoint - GetWorldPosition());
  // Asks only whether the pose can be taken at this place: the target line isn't traced, and the
  // last obstacle and clear shot stay untouched.
  if (onlyAvailability) {
    flag = true;
    if (!second) return true;
  } else {
    // The objects the line may pass: the AI, the target, the platform under
    // it and the gun the target works.
    const IControlObject* ignored[kHumanIgnoredMost] = {};
    // Some of these casts may give null, for instance when the AI stands on no platform;
    // HumanIgnores skips such entries.
    int count = 0;
    ignored[count++] = this;
    ignored[count++] = dynamic_cast<const IControlObject*>(target);
    ignored[count++] = dynamic_cast<const IControlObject*>(GetPlatformObject());
    if (const auto* other = dynamic_cast<const NewAI*>(target); other && other->GetAIData())
      ignored[count++] = dynamic_cast<const IControlObject*>(other->GetAIData()->OperatedObject);
    bool blocked = false;
    IGSObject* hitObject = nullptr;
    // A recent trace between the same two points is reused, which saves the raytraces when poses
    // are checked repeatedly.
    if (TraceCacheEntry* kept = m_HumanData->FindTrace(muzzle, targetPoint, now)) {
      blocked = kept->blocked;
      hitObject = kept->hitObject;
    } else {
      // The first trace runs level from above the stand point out to the muzzle. Without it a
      // muzzle poking through a wall would find a clear line on the far side.
      const vec3 above(standPoint.x, muzzle.y, standPoint.z);
      blocked = HumanTraceBlocked(level, above, muzzle, ignored, count, hitObject);
      if (!blocked) blocked = HumanTraceBlocked(level, muzzle, targetPoint, ignored, count, hitObject);
      m_ShootingLineTraces += blocked ? 1 : 2;
      if (TraceCacheEntry* entry = m_HumanData->AddTrace()) {
        entry->from = muzzle;
        entry->to = targetPoint;
        entry->time = now;
        entry->blocked = blocked;
        entry->hitObject = hitObject;
      }
    }
    // One obstacle is kept per pose, so the caller can learn what stands in the way through
    // GetShootingLineObstacle.
    LiveObjectRef<IGSObject>& obstacle = m_PoseObstacles[offset];
    if (!blocked) {
      flag = true;
      obstacle = nullptr;
      // Noted only for a line with nothing in it. A line let through below because its blocker is
      // passable doesn't count as a clear shot, and the brain isn't told of one.
      m_LastClearShotTarget = target;
      m_LastClearShotTime = now;
      if (auto* brain = dynamic_cast<AIController*>(GetAIControllerObject())) brain->NoteClearShot(now, target);
    } else {
      const auto* actor = dynamic_cast<const BrimelActor*>(hitObject);
      const auto* game = dynamic_cast<const GameObject*>(hitObject);
      // Three kinds of blocker don't spoil the shot: an actor who is an enemy in the conflict, an
      // inventory object, and something the player holds.
      const bool passable = (actor && AreConflictEnemies(this, actor)) || (game && game->IsInvObject()) ||
                            IsHeldByPlayer(hitObject);
      if (passable) {
        flag = true;
        obstacle = nullptr;
        if (TraceCacheEntry* kept = m_HumanData->FindTrace(muzzle, targetPoint, now)) kept->hitObject = nullptr;
      } else {
        // The line is shut. An obstacle is recorded only if it is a BrimelASP not attached to this
        // AI; for level geometry or other objects the entry is emptied.
        flag = false;
        auto* asp = dynamic_cast<BrimelASP*>(hitObject);
        const auto* control = dynamic_cast<const IControlObject*>(asp);
        const bool attached = control && control->GetParent() == static_cast<const IControlObject*>(this);
        obstacle = asp && !attached ? hitObject : nullptr;
      }
    }
  }
  // Traced only while the pose still stands, since a further blocked line couldn't change a
  // refusal.
  if (second && flag) {
    const vec3 point = PointLocalToWorld(*second);
    const vec3 start(standPoint.x, muzzle.y, standPoint.z);
    bool blocked = false;
    if (TraceCacheEntry* kept = m_HumanData->FindTrace(start, point, now)) {
      blocked = kept->blocked;
    } else {
      // Here the AI alone is passed through: the target or a platform in the way of the second
      // point does count as blocking.
      const IControlObject* self[1] = {this};
      IGSObject* hitObject = nullptr;
      blocked = HumanTraceBlocked(level, start, point, self, 1, hitObject);
      ++m_ShootingLineTraces;
      if (TraceCacheEntry* entry = m_HumanData->AddTrace()) {
        entry->from = start;
        entry->to = point;
        entry->time = now;
        entry->blocked = blocked;
        entry->hitObject = hitObject;
      }
    }
    // Clears the kept flag too, and does so for the availability check as well as the full one.
    if (blocked) flag = false;
  }
  return flag;
}

// ---- drawing and holstering ----

void NewAIHuman::CallSetupAnimation() {
  // Prepares clips for the motion asked for, whereas RefreshMotionClipIds does so for the motion
  // already applied. Both need an animation set and a controller.
  if (AIAnimationsHuman* set = GetHumanAnimations(); set && GetAIControllerObject())
    set->PrepareAnimations(m_RequestedMotion);
}

void NewAIHuman::RefreshMotionClipIds() {
  if (AIAnimationsHuman* set = GetHumanAnimations(); set && GetAIControllerObject())
    set->PrepareAnimations(m_AppliedMotion);
}

// Starts the draw clip and books what follows for the moment it ends: ShowWeapons brings out the
// guns and ReadyWeaponReactionEnd releases the hands. Until then m_Drawing holds off other draws
// and holsters.
void NewAIHuman::ReadyWeapons(int index) {
  Weapon* right = GetActiveRightWeapon();
  Weapon* left = GetActiveLeftWeapon();
  // A draw already under way with the right guns in the hands isn't started over.
  if (m_Drawing && GetHandWeapon(0) == right && GetHandWeapon(1) == left && IsWeaponInHand(0)) return;
  m_DrawIndex = index;
  for (int hand = 0; hand < kHands; ++hand) {
    Weapon* held = GetHandWeapon(hand);
    // A hand still holding something other than its slot weapon is emptied first, so that the
    // drawn gun finds it free.
    if (held && held != GetHandSlotWeapon(hand)) RemoveWeaponFromHand(held, hand);
  }
  // A gun a script handed over, since holstered, is no active one but still comes out.
  if (!GetHandSlotWeapon(0) && !GetHandSlotWeapon(1)) return;
  // A frozen or dead AI plays no clip, so the weapons are put in its hands straight away.
  if (IsFrozen() || IsDead()) {
    ShowWeapons();
    UpdateMotion();
    return;
  }
  m_HandWeaponsFrozen = true;
  m_Drawing = true;
  CallSetupAnimation();
  const float length = GetSlotAnimLength(kDrawAnim);
  // Played on the spine bone, which lets the legs go on with their own motion.
  PlayAnimByIndex(kDrawAnim, 1, false, GetElementID(kHumanSpineBone), "", 0.0f, false, 0.0f);
  if (IsRiding()) m_RecentlyDrawn[0] = m_RecentlyDrawn[1] = true;
  for (const CRTTIVoidMethod* method : {&g_NewAIHumanStoreRecentFlagsMethod, &g_NewAIHumanShowWeaponsMethod,
                                        &g_NewAIHumanReadyWeaponReactionEndMethod}) {
    // Any earlier booking is cancelled first; otherwise one left from a previous draw would fire
    // in the middle of this clip.
    DisableCallMethod(method);
    CallMethodIn(method, length);
  }
}

void NewAIHuman::ReadyWeaponReactionEnd() {
  if (IsDead()) return;
  // Cleared before the waiting holster is requested below: with m_Drawing still set,
  // RequestHolster would only put it off again.
  m_Drawing = false;
  m_HandWeaponsFrozen = false;
  UpdateMotion();
  if (m_HolsterWaits) {
    m_HolsterWaits = false;
    RequestHolster();
  }
}

// A request that arrives during a draw isn't lost; ReadyWeaponReactionEnd carries it out once the
// guns are up.
void NewAIHuman::RequestHolster() {
  if (m_Drawing || m_Holstering) {
    m_HolsterWaits = true;
    return;
  }
  HolsterWeapons();
}

void NewAIHuman::DrawWeapons(int hand) {
  // Nothing to do while the weapons are put away on order, a draw is already running, or neither
  // hand has a weapon to draw.
  if (AreWeaponsPutAway() || m_Drawing || (!GetHandSlotWeapon(0) && !GetHandSlotWeapon(1))) return;
  if (m_Holstering) {
    // Out again once the holster ends.
    m_DrawWaits = true;
    m_DrawIndex = hand;
    return;
  }
  // With a gun already out in either hand, the clip isn't played again.
  if (IsWeaponDrawn(0) || IsWeaponDrawn(1)) return;
  ReadyWeapons(hand);
}

void NewAIHuman::HolsterWeapons() {
  if (IsFrozen() || IsDead()) return;
  // Nothing out, nothing to put away: the holster clip would only cut short
  // what the arms are doing (a throw, a blow) as the alarm falls to calm.
  if (!IsWeaponDrawn(0) && !IsWeaponDrawn(1) && !m_Drawing) return;
  // The mirror of ReadyWeapons: the guns stay in the hands while the clip runs, and HideWeapons
  // hangs them at the hips when its length has passed.
  m_HandWeaponsFrozen = true;
  m_Holstering = true;
  const float length = GetSlotAnimLength(kHolsterAnim);
  PlayAnimByIndex(kHolsterAnim, 1, false, GetElementID(kHumanSpineBone), "", 0.0f, false, 0.0f);
  for (const CRTTIVoidMethod* method : {&g_NewAIHumanHideWeaponsMethod, &g_NewAIHumanStoreRecentFlagsMethod,
                                        &g_NewAIHumanHolsterWeaponReactionEndMethod}) {
    DisableCallMethod(method);
    CallMethodIn(method, length);
  }
  // The shared human data carries the same state, and HolsterWeaponReactionEnd clears it again.
  if (m_HumanData) m_HumanData->WeaponHolstering = true;
}

void NewAIHuman::HolsterWeaponReactionEnd() {
  if (IsDead()) return;
  m_Holstering = false;
  m_HandWeaponsFrozen = false;
  if (m_HumanData) m_HumanData->WeaponHolstering = false;
  UpdateMotion();
  // A draw asked for during the holster starts now, with the hand index DrawWeapons stored.
  // m_Holstering is already down, so the new draw doesn't overlap the old state.
  if (m_DrawWaits) {
    m_DrawWaits = false;
    ReadyWeapons(m_DrawIndex);
  }
}

void NewAIHuman::StoreWeaponRecentlyHolsteredOrPulledFlags() {
  for (int hand = 0; hand < kHands; ++hand) m_RecentlyDrawn[hand] = IsWeaponInHand(hand);
}

void NewAIHuman::ShowWeapons() {
  PutWeaponInHandByIndex(0);
  PutWeaponInHandByIndex(1);
  m_WeaponDrawn = IsWeaponInHand(0) || IsWeaponInHand(1);
}

// The base call brings the weapon into the hand, then the override sets the hand flags and, on
// horseback, the motion.
void NewAIHuman::PutWeaponInHandByIndex(int hand) {
  if (Weapon* weapon = GetHandSlotWeapon(hand)) {
    if (GetHandWeapon(hand) != weapon) PawnArmed::PutWeaponInHand(weapon, hand);
    PutWeaponInHand(weapon, hand);
  }
}

void NewAIHuman::HideWeapons() {
  // An empty hand passes null, which RemoveWeaponFromHand ignores.
  for (int hand = 0; hand < kHands; ++hand) RemoveWeaponFromHand(GetHandWeapon(hand), hand);
  m_WeaponDrawn = false;
  m_Holstering = false;
}

// ---- melee ----

void NewAIHuman::SetMeleeActive(bool active) {
  m_MeleeActive = active;
  // A window left open would let an old blow land as soon as melee is switched on again, since
  // OnFrame calls MeleeHit whenever it is active.
  if (!active) CloseHitWindow();
}

void NewAIHuman::OpenStrongHitWindow(bool frontCheck, bool strong) {
  m_HitWindow = true;
  m_FrontCheck = frontCheck;
  m_StrongBlow = strong;
}

IGSObject* NewAIHuman::GetMeleeTarget() const {
  // A target set for the melee goes before the enemy the brain is fighting.
  if (IGSObject* set = m_MeleeTarget.Get()) return set;
  const AIController* brain = GetBrain();
  return brain ? brain->GetEnemy() : nullptr;
}

// Tried anew each frame while melee is active and the window is open. A target missing or out of
// reach leaves the window open, so the blow can still land on a later frame; once a target is in
// reach the blow is spent, hit or miss.
bool NewAIHuman::MeleeHit() {
  if (!m_HitWindow) return false;
  const int element = m_StrikingHand == 1 ? m_LeftHandElement : m_RightHandElement;
  const vec3 blowPoint = element >= 0 ? GetElementWorldPos(element) : vec3();
  // These stay zero for a fist blow that isn't strong, and for a weapon without a melee attack:
  // such a blow lands with its sound but no damage or push of its own.
  float damage = 0.0f;
  float push = 0.0f;
  float reach = GetWeaponReach();
  if (Weapon* weapon = GetHandWeapon(0)) {
    // The weapon's blow: its melee attack's damage, push and reach.
    if (const auto* blow = dynamic_cast<const WpnAttackMelee*>(weapon->GetAttack(false, 0))) {
      damage = blow->m_fDamageToPawn;
      push = blow->m_fSpeed * blow->m_fPhysicsEffectRatioToPawn;
      // A range of zero or less in the attack leaves the AI's own weapon reach in force.
      if (blow->m_fRange > 0.0f) reach = blow->m_fRange;
    }
  } else {
    if (m_RightHandElement < 0 && m_LeftHandElement < 0) return false;
    if (m_StrongBlow) {
      damage = kHumanFistDamage;
      push = kHumanFistPush;
    }
  }
  auto* target = dynamic_cast<IControlObject*>(GetMeleeTarget());
  if (!target) return false;
  const vec3 targetPosition = target->GetWorldPosition();
  // Measured in all three dimensions, so a target well above or below is out of reach even when it
  // is close on the ground.
  if (HumanArmsDistanceSq(GetWorldPosition(), targetPosition) > (reach + kHumanMeleeReachSlack) * (reach + kHumanMeleeReachSlack))
    return false;
  vec3 direction = targetPosition - GetWorldPosition();
  // Flattened so that a difference in height neither weakens the front check nor lifts the push
  // off the ground.
  direction.y = 0.0f;
  direction.Normalize();
  // Closed before the front check and the damage, so one window gives at most one hit; otherwise
  // the following frames would strike again.
  CloseHitWindow();
  if (m_FrontCheck && Dot(GetForwardVector(), direction) < kHumanFrontCheckDot) return false;
  damage *= fMeleeFightDamageMul;
  // Kept as the game has it: a blow on another AI kills it outright.
  if (dynamic_cast<const NewAI*>(target)) damage = kHumanAIBlowDamage;
  target->GetGSObject()->PlaySound3D("MeleeAttack.wav", blowPoint, 0.0f, 2.0f, -1.0f, 1.0f, 0);
  target->TakeDamage(damage, 1, this, vec3(), direction, -1);
  if (push > 0.0f)
    if (auto* pawn = dynamic_cast<Pawn*>(target)) pawn->SetPush(direction, push);
  return true;
}

bool NewAIHuman::DecideFuryMode() {
  const auto* enemy = dynamic_cast<const IControlObject*>(GetMeleeTarget());
  // Stance 1 rules fury out, as does having no target.
  if (!enemy || GetWeaponStance() == 1) return false;
  if (HumanArmsDistanceSq(enemy->GetWorldPosition(), GetWorldPosition()) >= 500.0f * 500.0f) return false;
  // Drawn last, so a random number is used up only when the enemy is within 500 units. A
  // probability of 0.25 would give fury about one time in four.
  return m_OwnRandom.Float(1.0f) < fFuryModeProb;
}

void NewAIHuman::OnFrame() {
  NewAI::OnFrame();
  const float step = GetTimeDelta();
  // With no time passed, or the AI dead or frozen, the hands, aim and held object keep their last
  // state.
  if (step == 0.0f || IsDead() || IsFrozen()) return;
  if (m_MeleeActive) MeleeHit();
  // Position before aim: UpdateAimDirection measures from the point stored here.
  UpdateHandPosition(0);
  UpdateAimDirection(0);
  UpdateWeaponDirections();
  PlaceHeldObject();
}

// ---- the torch ----

IAITorchController* NewAIHuman::GetTorchController() const {
  return dynamic_cast<IAITorchController*>(GetAIControllerObject());
}

bool NewAIHuman::IsTorchLit() const {
  const auto* torch = dynamic_cast<const Torch*>(m_HeldObject.Get());
  // All three must hold: a torch in the hand, its light switched on, and the torch being drawn on
  // screen.
  return torch && m_TorchLit && torch->IsRenderingEnabled();
}

// Creates the torch the first time and shows the same one again as long as it is held. If it can't
// be created the AI is left without one.
void NewAIHuman::TakeTorch(float burnTime) {
  auto* torch = dynamic_cast<Torch*>(m_HeldObject.Get());
  if (!torch) {
    torch = dynamic_cast<Torch*>(CreateObject(&Torch::s_RTTI, false, nullptr));
    if (!torch) return;
    torch->SetMeshName(kHumanTorchMesh);
    torch->MakePrivate(this);
    torch->SetFlag(kHumanTorchControlFlags);
    const int hold = m_HumanData ? m_HumanData->HoldElement : -1;
    // Falls back to the left hand when the body has no element of its own for held objects.
    AttachChildToMeshElement(torch, hold >= 0 ? hold : m_LeftHandElement, false);
    m_HeldObject = torch;
  } else {
    torch->ShowTorch();
  }
  // The light, not the flame: a flame in the hand would set its carrier alight.
  torch->LightOn();
  m_TorchLit = true;
  // Placed at once, so the torch doesn't wait for the next OnFrame to reach the hand.
  PlaceHeldObject();
  // Despite its name, the value sets the range of the light; -1 leaves the range as it is.
  if (burnTime != -1.0f) torch->SetLightRange(burnTime);
}

void NewAIHuman::TorchAction() {
  // Only the light goes out: the torch stays in the hand, and TakeTorch can light it again.
  if (auto* torch = dynamic_cast<Torch*>(m_HeldObject.Get())) torch->LightOff();
  m_TorchLit = false;
}

void NewAIHuman::DropTorch() {
  auto* torch = dynamic_cast<Torch*>(m_HeldObject.Get());
  if (!torch) return;
  // Detached first, so the physics are rebuilt for an object that no longer hangs on the AI.
  torch->DetachFromParent();
  torch->RecreatePhysics();
  // Forgetting the torch stops IsTorchLit from asking about it and makes the next TakeTorch create
  // a new one.
  m_HeldObject = nullptr;
  m_TorchLit = false;
}

void NewAIHuman::PlaceHeldObject() {
  auto* held = dynamic_cast<IControlObject*>(m_HeldObject.Get());
  const int hold = m_HumanData ? m_HumanData->HoldElement : -1;
  const int element = hold >= 0 ? hold : m_LeftHandElement;
  // An object that has since been attached elsewhere is left alone, even though it is still
  // remembered here.
  if (!held || element < 0 || held->GetParent() != static_cast<IControlObject*>(this)) return;
  const mtx43 world = GetElementWorldMatrix(element);
  vec3 up = world.GetRow(1);
  vec3 forward = world.GetRow(2);
  // Normalised so that any scale in the element's matrix doesn't reach the held object; row 3
  // supplies the position.
  up.Normalize();
  forward.Normalize();
  held->FromUpForwardPos(up, forward, world.GetRow(3));
}

// ---- healing and the operated gun ----

void NewAIHuman::UpdateRegeneration(float step) {
  // Only a hurt AI heals, and no further than it was before it was hurt.
  const float whole = std::min(fMaxHealth, m_HealthBeforeHurt);
  // The tick cancels itself once healing is done or can't go on. A negative m_HealthBeforeHurt
  // means there is no level to heal back to.
  if (RegenerationRate() <= 0.0f || m_HealthBeforeHurt < 0.0f || IsDead() || fHealth >= whole) {
    DisableCallMethod(&g_NewAIHumanRegenerationTickMethod);
    return;
  }
  // The rate is a share of the health to be regained per second: with whole 200, rate 0.05 and
  // step 0.1, each tick adds 1. The minimum keeps the last tick from overshooting.
  fHealth = std::min(whole, fHealth + whole * RegenerationRate() * step);
}

// Starts the wait over: healing under way and a start still pending are both cancelled, so the
// full delay must pass again. A negative delay means no healing at all.
void NewAIHuman::ScheduleRegeneration() {
  DisableCallMethod(&g_NewAIHumanRegenerationTickMethod);
  DisableCallMethod(&g_NewAIHumanStartRegenerationMethod);
  if (RegenerationDelay() >= 0.0f && !IsDead())
    CallMethodIn(&g_NewAIHumanStartRegenerationMethod, RegenerationDelay());
}

void NewAIHuman::StartRegeneration() {
  // On the scheduler, whose calls a save carries with their time left.
  CallMethodEvery(&g_NewAIHumanRegenerationTickMethod, kHumanRegenerationTick, 0.0f);
}

void NewAIHuman::RegenerationTick() { UpdateRegeneration(kHumanRegenerationTick); }

// Maps -30 to 30 onto frames 30 down to 0, clamped at both ends: 0 gives frame 15 and 15 gives
// 7.5.
float NewAIHuman::AngleToFrame30(float angle) {
  if (angle <= -30.0f) return 30.0f;
  if (angle >= 30.0f) return 0.0f;
  return (30.0f - angle) / 60.0f * 30.0f;
}

// The fraction is dropped before the wrap at 20 and the sign is ignored: 40 gives 30, then frame
// 10, and -10 gives 7.
int NewAIHuman::AngleToFrame20(float angle) { return std::abs(static_cast<int>(angle * 0.75f)) % 20; }

void NewAIHuman::UpdateGunOperatorAnimation(float yaw) {
  if (!m_AIDataActive || !m_HumanData || !m_HumanData->OperatedObject) return;
  // Measured from the yaw stored for the operated object; the sign of the difference picks the
  // left or right clip.
  const float offset = yaw - m_HumanData->OperatedObjectYaw;
  const int clip = GetSlotAnimId(offset >= 0.0f ? kHumanOperatorAnimLeft : kHumanOperatorAnimRight);
  const float frames = clip >= 0 ? std::fabs(GetLastFrame(clip) - GetFirstFrame(clip)) : 0.0f;
  // The clip runs through once per 15 units of turn, then repeats. An offset of 20 leaves 5, a
  // third of the way, which is frame 10 in a clip of 30.
  m_LastOperatorFrame = std::fmod(std::fabs(offset), kHumanOperatorStep) / kHumanOperatorStep * frames;
  // Without a clip the frame count was zero, so the stored frame is 0 and no animation is touched.
  if (clip >= 0) SetFrame(clip, m_LastOperatorFrame, -1, false);
}

void NewAIHuman::SetDefaultExtents() { SetExtents(vec3(-100.0f, -10.0f, -100.0f), vec3(100.0f, 200.0f, 100.0f)); }

// The same box as the default but 50 units higher, to make room for a rider.
void NewAIHuman::SetTallExtents() { SetExtents(vec3(-100.0f, -10.0f, -100.0f), vec3(100.0f, 250.0f, 100.0f)); }

void NewAIHuman::MountHorse(IHorse* horse) {
  NewAI::MountHorse(horse);
  // A null horse still goes to the base class but leaves the extents as they are.
  if (horse) SetTallExtents();
}

// Appends to the text without clearing it, each part with its own leading space, as in "
// weapon=drawn torch=on". A running draw or holster is named ahead of the settled state.
void NewAIHuman::DescribeArms(std::string& out) const {
  if (GetHandSlotWeapon(0) || GetHandSlotWeapon(1))
    out += m_Drawing ? " weapon=drawing" : m_Holstering ? " weapon=holstering" : m_WeaponDrawn ? " weapon=drawn" : " weapon=holstered";
  if (m_HeldObject.Get()) out += IsTorchLit() ? " torch=on" : " torch=off";
  // Negative while no hit reaction has been noted; health is therefore written only after a first
  // one.
  if (m_LastHitReaction >= 0) {
    out += " hit=";
    // A reaction without a name is written as none, since appending a null text isn't allowed.
    out += GetHumanAIAnimNameText(m_LastHitReaction) ? GetHumanAIAnimNameText(m_LastHitReaction) : "none";
    char text[32];
    std::snprintf(text, sizeof text, " health=%.1f", static_cast<double>(fHealth));
    out += text;
  }
}
