/*
 * Handles a brain's dealings at close quarters: boxing, explosives it may throw back or shoot, and
 * panes of glass in its way. One search keeps the nearest loose explosive on the brain, and a
 * separate check later judges whichever object is held at that moment, so holding one does not yet
 * mean it can be thrown. Boxing ties walking speed and clip rates to health. The rates are
 * rescaled in place in an array on the brain, so they must be stored from the body before the
 * first rescaling.
 */
#include <algorithm>
#include <cmath>

#include "games/RoriRUR/Game/AI/Activities/MotionTypes.h"
#include "games/RoriRUR/Game/AI/Animation/HumanAIAnimations.h"
#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/AIControllerHuman.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "games/RoriRUR/Game/AI/Scenarios/Scenario.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskBreakPanes.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskTurning.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Object/WorldQueries.h"
#include "games/RoriRUR/Game/Props/Fire/Lamp.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponExplosive.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "games/RoriRUR/Game/World/Glass/BreakableGlass.h"
#include "platform/engine/level/level.h"

// Null without a body, a placed waypoint or a boxing motion on it; the speed factors then fall
// back to their default reductions.
const mt_Boxing* AIController::GetBoxingMotion() const {
  const auto* waypoint = m_Pawn ? dynamic_cast<const Waypoint*>(m_Pawn->GetCurrentWaypoint()) : nullptr;
  return waypoint ? dynamic_cast<const mt_Boxing*>(waypoint->cMotion) : nullptr;
}

// Without a body or a positive maximum health this reports full strength, 1, where
// GetHealthFraction reports 0.
float AIController::GetBoxingValue() const {
  if (!m_Pawn || !(m_Pawn->fMaxHealth > 0.0f)) return 1.0f;
  return std::clamp(m_Pawn->fHealth / m_Pawn->fMaxHealth, 0.0f, 1.0f);
}

void AIControllerHuman::SetMeleeAttackFlag(bool value) {
  if (NewAIHuman* body = HumanBody()) body->SetMeleeActive(value);
}

namespace {

// Below this much fuse the stick goes off in the hand that picks it up.
constexpr float kThrowBackMinFuse = 0.8f;
constexpr float kThrowBackRange = 400.0f;

}  // namespace

// Judges the object already held by the brain and searches for none itself. The flag, fuse, owner
// and range tests come first, so the ray is cast only for an explosive that passed them all.
bool AIController::CanThrowBackNow() const {
  auto* explosive = dynamic_cast<WeaponExplosive*>(GetThrowableObject());
  const FightData* fight = GetFightData();
  if (!m_Pawn || !m_Pawn->bCanThrowBackExplosives || (fight && fight->m_bLeaning) || !explosive) return false;
  if (!(explosive->m_TimeToExplosion > kThrowBackMinFuse)) return false;
  // Its own stick, or a foe's; a friend's throw is left where it lies.
  const GameObject* thrower = explosive->GetThrowerOwner();
  if (!thrower || (thrower != static_cast<const GameObject*>(m_Pawn) && !IsThrowerHostile(explosive))) return false;
  if (!explosive->IsActiveOnModule()) return false;
  const vec3 at = explosive->GetWorldPosition();
  if (!((at - m_Pawn->GetWorldPosition()).Length() < kThrowBackRange)) return false;
  const auto* human = dynamic_cast<const NewAIHuman*>(m_Pawn);
  vec3 hand = human ? human->GetHandPosition(0) : vec3();
  // An all-zero hand position is taken as no position, and the ray then starts from the eyes.
  // Bodies that are not human always take this way.
  if (hand.x == 0.0f && hand.y == 0.0f && hand.z == 0.0f) hand = m_Pawn->GetEyePosition();
  // Both ends of the ray lie at or inside these two objects, which would otherwise block it
  // themselves.
  IControlObject* ignored[2] = {explosive, m_Pawn};
  return !RaytestIgnoringList(ignored, hand, at, 0, 0);
}

namespace {

constexpr float kThrowableSearchRadius = 800.0f;
constexpr float kThrowableMaxHeight = 100.0f;
constexpr float kThrowableMaxSpeed = 200.0f;
// The weapon kind that never throws anything back.
constexpr int kNoThrowWeaponType = 12;

}  // namespace

// The early exits leave the previously held object as it was. Only a search that runs to its end
// replaces it, and it stores null when nothing suitable lies near.
void AIController::UpdateObjectToThrowBack() {
  if (m_bThrowBackDisabled || !m_Pawn || !GetDangerousObject() || !m_Pawn->bCanThrowBackExplosives) return;
  if (const Weapon* right = m_Pawn->GetActiveRightWeapon(); right && right->GetWeaponType() == kNoThrowWeaponType) return;
  ILevel* level = GetLevel();
  if (!level) return;
  IGSObject* before = GetThrowableObject();
  const vec3 at = m_Pawn->GetWorldPosition();
  IGSObject* nearest = nullptr;
  float nearestSq = 0.0f;
  for (IGSObject* found : level->FindObjectsInRadius(&WeaponExplosive::s_RTTI, at, kThrowableSearchRadius)) {
    auto* explosive = dynamic_cast<WeaponExplosive*>(found);
    // An explosive with a parent is attached to something else and so is not lying free.
    if (!explosive || explosive->GetParent()) continue;
    const vec3 where = explosive->GetWorldPosition();
    vec3 velocity = explosive->GetPointVelocity(where);
    // Only sideways speed counts against the limit: one dropping straight down at 500 still
    // qualifies, one sliding at 250 does not.
    velocity.y = 0.0f;
    if (std::fabs(where.y - at.y) > kThrowableMaxHeight || velocity.Length() > kThrowableMaxSpeed) continue;
    const vec3 d = where - at;
    const float sq = d.x * d.x + d.y * d.y + d.z * d.z;
    // Squared distances order the same way as real ones and spare the root; on a tie the first one
    // found stays.
    if (!nearest || sq < nearestSq) {
      nearest = found;
      nearestSq = sq;
    }
  }
  SetThrowableObject(nearest);
  // Asked for only when a different object turns up, not while the same one stays nearest or when
  // the search finds none.
  if (nearest && nearest != before) RequestEvent(_EV_OBJ_TO_THROW_BACK_CHANGED, true);
}

namespace {

constexpr float kGlassBoxHeight = 120.0f;
constexpr float kGlassBoxAhead = 50.0f;
// Half the box's side: 140 over the square root of three.
constexpr float kGlassBoxReach = 80.829f;
constexpr float kShootDownMinDistance = 700.0f;
constexpr float kShootDownMinFromThrower = 300.0f;

}  // namespace

// Looks for whole panes in a box in front of the chest and queues two tasks, a turn and then the
// strike. Nothing is queued when no pane is found.
void AIController::BreakGlassAhead(IGSObject* object) {
  ILevel* level = GetLevel();
  if (!m_Pawn || !level || !object) return;
  const vec3 at = m_Pawn->GetWorldPosition();
  vec3 ahead = scenario_geometry::PositionOf(object) - at;
  ahead.y = 0.0f;
  const float length = ahead.Length();
  // An object straight above or below gives no direction; the vector then stays zero and the box
  // is centred over the pawn itself.
  if (length > 0.0f) ahead = ahead * (1.0f / length);
  const vec3 centre = at + vec3(0.0f, kGlassBoxHeight, 0.0f) + ahead * kGlassBoxAhead;
  const vec3 reach(kGlassBoxReach, kGlassBoxReach, kGlassBoxReach);
  std::vector<IGSObject*> panes;
  vec3 sum;
  for (IGSObject* found : level->FindObjectsInExtents(&BreakableGlass::s_RTTI, centre - reach, centre + reach)) {
    auto* glass = dynamic_cast<BreakableGlass*>(found);
    // The pieces a broken pane leaves are no pane to strike.
    if (!glass || glass->IsBroken() || glass->IsChunk()) continue;
    panes.push_back(found);
    sum = sum + glass->GetWorldPosition();
  }
  // Besides ending the work early, this keeps the average below from dividing by zero.
  if (panes.empty()) return;
  // The turn is queued before the strike and faces the middle of all the panes: two at x -40 and x
  // 40 make the pawn face x 0.
  AddTask(new TaskTurnAtPos(sum * (1.0f / static_cast<float>(panes.size())), -1.0f, false));
  AddTask(new TaskBreakPanes(panes));
}

bool IsThrowPathClear(const vec3& from, IGSObject* object, const AIController* controller) {
  auto* target = dynamic_cast<IControlObject*>(object);
  NewAI* pawn = controller ? controller->GetPawn() : nullptr;
  if (!target || !pawn) return false;
  // The ray starts at the pawn or its muzzle and ends in the target, so the pawn, what it holds in
  // either hand and the target must not count as hits.
  IControlObject* ignored[4] = {pawn, target, pawn->GetHandWeapon(0), pawn->GetHandWeapon(1)};
  return !RaytestIgnoringList(ignored, from, target->GetWorldPosition(), 0, 0);
}

// An explosive must come from an enemy of the pawn's side, have a clear line from the muzzle, and
// be far enough from both pawn and thrower. At 800 from the pawn and 350 from the thrower it
// qualifies; at 250 from the thrower it does not.
bool CanShootDownExplosive(const AIController* controller, IGSObject* object) {
  NewAI* pawn = controller ? controller->GetPawn() : nullptr;
  if (!pawn || !object || !pawn->bCanShootDownExplosives) return false;
  // For the very object that endangers this brain the stored coin flip has a say, so not every
  // threatened brain shoots.
  if (object == controller->GetDangerousObject() && !controller->GetDangerCoinFlip()) return false;
  auto* explosive = dynamic_cast<WeaponExplosive*>(object);
  if (!explosive) {
    // A lit lamp lying free spills its fire where it is shot.
    const auto* lamp = dynamic_cast<const Lamp*>(object);
    return lamp && lamp->bLighted && !lamp->IsBurning() && !IsLampHeld(*lamp);
  }
  IGSObject* thrower = explosive->GetThrowerOwner();
  if (!thrower) thrower = explosive->repl_cOwner;
  // An unknown thrower passes this test but is turned down by the distance test further on, which
  // needs one to measure from.
  if (thrower && !IsConflictEnemyOfSide(pawn->GetConflictSide(), dynamic_cast<const BrimelActor*>(thrower)))
    return false;
  if (!IsThrowPathClear(pawn->GetMuzzlePosition(pawn->GetHandWeapon(0)), object, controller)) return false;
  const vec3 at = explosive->GetWorldPosition();
  if (!thrower || !((at - pawn->GetWorldPosition()).Length() > kShootDownMinDistance)) return false;
  return (at - scenario_geometry::PositionOf(thrower)).Length() > kShootDownMinFromThrower;
}

// The boxer's clips: his steps play in step with the walk his health leaves
// him, and his blows slow as he tires, so a beaten boxer looks beaten. The
// clip rates are taken from the body once it stands in the level, carried
// through a save and given back after a load.

namespace {

// The position in this table is the shared index for kBoxAnimAbstract and m_BoxAnimFPS: 0 to 7 are
// steps, 8 to 10 blows, 11 the elusion. The loops in ApplyBoxingAnimSpeeds run over these spans,
// so reorder all of them together or not at all.
const char* const kBoxAnimNames[AIControllerHuman::kBoxAnims] = {
    "U_B_W_Forward", "U_B_W_Forward1", "U_B_W_Backward", "U_B_W_Backward1",
    "U_B_W_StrafeL", "U_B_W_StrafeL1", "U_B_W_StrafeR",  "U_B_W_StrafeR1",
    "U_B_W_MeleeHit", "U_B_W_MeleeHit2", "U_B_W_MeleeHit3", "U_B_S_Hit3_Elusion"};
// The abstract animation of each of the first eleven clips; the elusion has none.
constexpr int kBoxAnimAbstract[] = {A_FORWARD1,     A_FORWARD_AIM1,     A_BACKWARD1,           A_BACKWARD_AIM1,
                                    A_STRAFE_LEFT1, A_STRAFE_LEFT_AIM1, A_STRAFE_RIGHT1,       A_STRAFE_RIGHT_AIM1,
                                    A_WEAPON_MELEE_ATTACK, A_WEAPON_MELEE_ATTACK2, A_WEAPON_MELEE_ATTACK3};
// A fresh boxer walks at this; out of the ring the walk goes back to half.
constexpr float kBoxingWalk = 250.0f;
constexpr float kPlainWalk = 125.0f;
constexpr float kBoxingHitFPS = 40.0f;
constexpr float kDefaultWalkReduction = 0.5f;
constexpr float kDefaultHitReduction = 0.6f;
// The cell of the body's speed table the boxer's walk is kept in.
constexpr int kBoxingSpeedRow = 2;
constexpr int kBoxingSpeedType = 4;

int ClipId(const NewAI* body, int index) { return body ? body->GetAnimID(kBoxAnimNames[index]) : -1; }

}  // namespace

// Gives -1 for an animation outside the eleven, which must not be used as an index.
int AIControllerHuman::GetBoxAnimIndex(int animation) {
  for (int i = 0; i < static_cast<int>(sizeof kBoxAnimAbstract / sizeof kBoxAnimAbstract[0]); ++i) {
    if (kBoxAnimAbstract[i] == animation) return i;
  }
  return -1;
}

void AIControllerHuman::StoreBoxAnimsFPS() {
  NewAI* body = GetPawn();
  if (!body) return;
  for (int i = 0; i < kBoxAnims; ++i) m_BoxAnimFPS[i] = body->GetAnimFreq(ClipId(body, i));
}

void AIControllerHuman::RestoreBoxAnimsFPS() {
  NewAI* body = GetPawn();
  if (!body) return;
  for (int i = 0; i < kBoxAnims; ++i) body->SetAnimFreq(ClipId(body, i), m_BoxAnimFPS[i]);
}

float AIControllerHuman::GetBoxingMoveSpeedFactor() const {
  const mt_Boxing* boxing = GetBoxingMotion();
  const float reduction = boxing ? boxing->fMaxWalkingSpeedReduction : kDefaultWalkReduction;
  return 1.0f - (1.0f - GetHealthFraction()) * reduction;
}

float AIControllerHuman::GetBoxingHitSpeedFactor() const {
  const mt_Boxing* boxing = GetBoxingMotion();
  const float reduction = boxing ? boxing->fMaxHitSpeedReduction : kDefaultHitReduction;
  return 1.0f - (1.0f - GetHealthFraction()) * reduction;
}

// Steps are scaled relative to their present rates, blows are set outright. Both results go into
// m_BoxAnimFPS too, so that array matches what the body was given.
void AIControllerHuman::ApplyBoxingAnimSpeeds() {
  NewAI* body = GetPawn();
  if (!body) return;
  const float walk = IsBoxingMode() ? GetBoxingMoveSpeedFactor() * kBoxingWalk : kPlainWalk;
  // Must be read before SetSpeed overwrites the cell. Going from 125 to 250 gives a ratio of 2, so
  // a clip at 15 plays at 30; a second call then finds 250 and a ratio of 1, which keeps repeated
  // calls from speeding the steps up further.
  const float current = body->MoveSpeeds().GetMoveSpeed(kBoxingSpeedRow, kBoxingSpeedType);
  // A body that cannot walk in that cell has no pace to keep the steps to.
  if (current > 0.0f) {
    const float ratio = walk / current;
    for (int i = GetBoxAnimIndex(A_FORWARD1); i <= GetBoxAnimIndex(A_STRAFE_RIGHT_AIM1); ++i) {
      const float fps = ratio * m_BoxAnimFPS[i];
      body->SetAnimFreq(ClipId(body, i), fps);
      m_BoxAnimFPS[i] = fps;
    }
  }
  body->SetSpeed(kBoxingSpeedRow, kBoxingSpeedType, walk);
  // Worked out from the fixed 40 each time, so repeating it does no harm: half health with a
  // reduction of 0.6 gives 0.7 and a rate of 28.
  const float hit = GetBoxingHitSpeedFactor() * kBoxingHitFPS;
  for (int i = GetBoxAnimIndex(A_WEAPON_MELEE_ATTACK); i <= GetBoxAnimIndex(A_WEAPON_MELEE_ATTACK3); ++i) {
    body->SetAnimFreq(ClipId(body, i), hit);
    m_BoxAnimFPS[i] = hit;
  }
}

// The base call comes first because ApplyBoxingAnimSpeeds asks IsBoxingMode which walk to use. The
// motion is updated last, when the variant and speeds are in place.
void AIControllerHuman::SetBoxingMode(bool on) {
  AIController::SetBoxingMode(on);
  NewAI* body = GetPawn();
  if (AIMotionState* motion = GetPawnMotionState()) motion->BVariant = on ? 1 : 0;
  ApplyBoxingAnimSpeeds();
  if (body) body->UpdateMotion();
}

void AIControllerHuman::SetReadyWeaponRequest(int request) {
  m_ReadyWeaponRequest = request;
  m_ReadyWeaponRequestTime = static_cast<float>(GetTime());
}
