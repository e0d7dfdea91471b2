/*
 * Drives an aircraft body on top of the shared brain: binding a pawn rebuilds the senses from the
 * aircraft's ranges, and the objects seen are narrowed to AI bodies and the player before they are
 * registered. The recognition, noise and damage handlers pass the base code through OnOwnStream,
 * so that its random draws use the aircraft's generator. The direction methods measure sides and
 * turns in the XZ plane; ComputeFacing joins the turrets' mean aim to the active enemy to find how
 * far the body must turn. A pawn that is no aircraft is tolerated throughout, with plain
 * fallbacks.
 */
#include "games/RoriRUR/Game/AI/Controllers/AIControllerAircraft.h"

#include <cmath>
#include <iterator>
#include <string>
#include <utility>

#include "foundation/Math/MathHelpers.h"
#include "games/RoriRUR/Game/AI/AISharedRoutines.h"
#include "games/RoriRUR/Game/AI/Characters/Aircraft/NewAIAircraft.h"
#include "games/RoriRUR/Game/AI/Controllers/AIPerception.h"
#include "games/RoriRUR/Game/AI/Placed/FightNode.h"
#include "games/RoriRUR/Game/AI/Scenarios/Generator.h"
#include "games/RoriRUR/Game/AI/Senses/ObjectsSense.h"
#include "games/RoriRUR/Game/AI/Senses/Sense.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Weapons/Aiming/AdvancedAimingController.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponFire.h"
#include "games/RoriRUR/Game/Weapons/Projectiles/MissilesManager.h"
#include "platform/engine/core/rtti.h"

CRTTIGameScript<AIControllerAircraft> AIControllerAircraft::s_RTTI("AIControllerAircraft",
                                                                   AIControllerAircraft::kClassId, &NoRTTIFields,
                                                                   &AIController::s_RTTI);

namespace {

// Degrees per radian: multiplying by it gives degrees, dividing gives radians.
constexpr float kFacingDegrees = 57.29578f;
constexpr float kSideScatter = 15.0f;

// Turns v by `degrees` about the unit axis (right-handed).
vec3 RotatedAbout(const vec3& v, const vec3& axis, float degrees) {
  // Rodrigues' rotation: the part of v along the axis stays, the rest turns round it. The axis is
  // not normalised here, so it must have length 1. With axis (0,1,0), v (0,0,1) and 90 degrees,
  // cross is (1,0,0) and so is the result: a positive turn about the vertical takes +Z towards +X,
  // the sense the angles below rely on.
  const float a = degrees / kFacingDegrees;
  const float c = std::cos(a), s = std::sin(a);
  const float d = Dot(axis, v);
  const vec3 cross(axis.y * v.z - axis.z * v.y, axis.z * v.x - axis.x * v.z, axis.x * v.y - axis.y * v.x);
  return v * c + cross * s + axis * (d * (1.0f - c));
}

}  // namespace

// Null both without a pawn and with a pawn of another kind, so each caller has to test the result.
NewAIAircraft* AIControllerAircraft::GetAircraft() const { return dynamic_cast<NewAIAircraft*>(m_Pawn); }

void AIControllerAircraft::SetPawn(NewAI* pawn) {
  AIController::SetPawn(pawn);
  // CreateSenses reads m_Pawn, so the base has to bind the pawn first.
  CreateSenses();
}

void AIControllerAircraft::CreateSenses() {
  BodySight sight;
  if (const NewAIAircraft* aircraft = GetAircraft()) {
    sight = BodySight{aircraft->fSightRange, aircraft->fMinRecognitionRange, aircraft->fMaxRecognitionRange,
                      aircraft->fHalfSightAngle};
  }
  // Without an aircraft a null sight is passed instead of a default one. The pointer is to a local
  // and holds only for the length of the call.
  CreateBodySenses(GetAircraft() ? &sight : nullptr);
}

void AIControllerAircraft::InitGenerators() {
  CreateNamedGenerators("ScenariosFilterAircraft", scenario_generators::kAircraft, std::size(scenario_generators::kAircraft));
}

bool AIControllerAircraft::IsNotOwnPawn(const IGSObject* candidate) const {
  if (candidate == static_cast<const IGSObject*>(m_Pawn)) return false;
  // Tested before the turrets, so a missile is accepted without any comparison with the guns.
  if (dynamic_cast<const Missile*>(candidate)) return true;
  const NewAIAircraft* aircraft = GetAircraft();
  if (!aircraft) return true;
  for (const AdvancedAimingController* turret : aircraft->aAimingControllers) {
    const auto* weapon = turret ? dynamic_cast<const IGSObject*>(turret->GetWeapon()) : nullptr;
    // The null test keeps an empty turret slot from matching a null candidate.
    if (weapon && weapon == candidate) return false;
  }
  return true;
}

void AIControllerAircraft::ProcessSeenObjects(const std::vector<IGSObject*>& objects) {
  const float now = static_cast<float>(GetTime());
  const IGSObject* player = FindLevelPlayer(GetLevel());
  for (IGSObject* object : objects) {
    if (!object || object == static_cast<IGSObject*>(m_Pawn)) continue;
    const auto* placed = dynamic_cast<const GameObject*>(object);
    // Either test is enough: the level's player need not be a GameObject that answers IsPlayer.
    const bool isPlayer = object == player || (placed && placed->IsPlayer());
    if (dynamic_cast<NewAI*>(object) || isPlayer) RegisterSeenPawn(object, now);
  }
}

void AIControllerAircraft::SetAlarmLevel(int level) {
  AIController::SetAlarmLevel(level);
  NewAIAircraft* aircraft = GetAircraft();
  if (!aircraft) return;
  // Runs on every call, even when the base finds the level unchanged. Only level 2 arms; being
  // merely upset (1) disarms just as calm (0) does.
  level == 2 ? aircraft->ArmTurrets() : aircraft->DisarmTurrets();
}

template <class Draw>
void AIControllerAircraft::OnOwnStream(Draw&& draw) {
  if (NewAIAircraft* aircraft = GetAircraft()) {
    // Callers capture locals by reference and use what the draw wrote straight afterwards, so Run
    // has to call it before returning. Without an aircraft the draw runs on whichever stream is
    // current.
    aircraft->OwnRandom().Run(std::forward<Draw>(draw));
    return;
  }
  draw();
}

void AIControllerAircraft::UpdateNpcEnemiesRecognition() {
  // The qualified name calls the base version directly; an unqualified call would come back to
  // this override and recurse.
  OnOwnStream([this] { AIController::UpdateNpcEnemiesRecognition(); });
}

void AIControllerAircraft::UpdatePlayerEnemiesRecognition() {
  OnOwnStream([this] { AIController::UpdatePlayerEnemiesRecognition(); });
}

void AIControllerAircraft::OnNoise(Actor* source, float loudness, int type, bool delayed) {
  OnOwnStream([&] { AIController::OnNoise(source, loudness, type, delayed); });
}

void AIControllerAircraft::OnDamagedBy(float amount, int damageType, IGSObject* attacker, const vec3& point,
                                       const vec3& direction, int element) {
  OnOwnStream([&] { AIController::OnDamagedBy(amount, damageType, attacker, point, direction, element); });
}

float AIControllerAircraft::GetAttackRange2() const {
  const NewAIAircraft* aircraft = GetAircraft();
  // With an optimal distance of 1000 and the margin of 500 the result is 1500 squared, 2250000;
  // without an aircraft it is 500 squared. Compare it with squared distances only.
  const float range = (aircraft ? aircraft->fMinOptimalDistToEnemy : 0.0f) + m_AttackRangeMargin;
  return range * range;
}

vec3 AIControllerAircraft::GetSideDirectionToward(const vec3& point) {
  if (!m_Pawn) return vec3();
  const vec3 a = m_Pawn->GetWorldPosition();
  const vec3 f = m_Pawn->GetForwardVector();
  vec3 o = m_Pawn->GetLeftVector();
  // Sign of the XZ cross product of the way to the point and the forward vector. Facing +Z from
  // the origin, a point at x = 5 gives 5 and keeps the left vector, x = -5 gives -5 and flips it.
  // A point dead ahead gives 0 and flips too.
  if (!((point.x - a.x) * f.z - (point.z - a.z) * f.x > 0.0f)) o = o * -1.0f;
  OnOwnStream([&] {
    // Three draws, each turning the result of the one before, about Y, then X, then Z. Changing
    // the order changes both the direction and which draw serves which axis.
    for (const vec3& axis : {vec3(0.0f, 1.0f, 0.0f), vec3(1.0f, 0.0f, 0.0f), vec3(0.0f, 0.0f, 1.0f)})
      o = RotatedAbout(o, axis, RandomFloatInRange(-kSideScatter, kSideScatter));
  });
  NormalizeIfLong(o);
  return o;
}

vec3 AIControllerAircraft::GetLegDirection(const FightNode* node) {
  if (!m_Pawn) return vec3();
  const vec3 a = m_Pawn->GetWorldPosition();
  const vec3 f = m_Pawn->GetForwardVector();
  // Without a node the point is the aircraft itself, the side test below yields 0, and the flipped
  // side is taken.
  const vec3 point = node ? node->GetWorldPosition() : a;
  vec3 o = m_Pawn->GetLeftVector();
  // Flattened before the turn; since the turn is about the vertical alone, the direction stays
  // level.
  o.y = 0.0f;
  if (!((point.x - a.x) * f.z - (point.z - a.z) * f.x > 0.0f)) o = o * -1.0f;
  float turn = 0.0f;
  OnOwnStream([&] { turn = RandomFloatInRange(-kSideScatter, kSideScatter); });
  o = RotatedAbout(o, vec3(0.0f, 1.0f, 0.0f), turn);
  NormalizeIfLong(o);
  return o;
}

vec3 AIControllerAircraft::GetApproachDirection(const vec3& point) {
  const vec3 forward = m_Pawn ? m_Pawn->GetForwardVector() : vec3(0.0f, 0.0f, 1.0f);
  const auto* enemy = dynamic_cast<const IControlObject*>(GetActiveEnemy());
  if (!enemy) return forward;
  const vec3 to = enemy->GetWorldPosition() - point;
  const float ahead = std::atan2(forward.x, forward.z);
  const float toward = std::atan2(to.x, to.z);
  // An enemy exactly above or below the point has no heading to turn to.
  if (to.x == 0.0f && to.z == 0.0f) return forward;
  // The difference of two headings can pass half a circle, so it is wrapped to the short way
  // round: from 170 to -170 degrees gives -340, which becomes a turn of 20.
  float angle = (toward - ahead) * kFacingDegrees;
  while (angle > 180.0f) angle -= 360.0f;
  while (angle < -180.0f) angle += 360.0f;
  return RotatedAbout(forward, vec3(0.0f, 1.0f, 0.0f), angle);
}

vec3 AIControllerAircraft::GetApproachDirectionFromHere() {
  return GetApproachDirection(m_Pawn ? m_Pawn->GetWorldPosition() : vec3());
}

float AIControllerAircraft::ComputeFacingHere(vec3& out) {
  return ComputeFacing(m_Pawn ? m_Pawn->GetWorldPosition() : vec3(), out);
}

float AIControllerAircraft::ComputeFacing(const vec3& position, vec3& out) {
  const vec3 forward = m_Pawn ? m_Pawn->GetForwardVector() : vec3(0.0f, 0.0f, 1.0f);
  const auto* enemy = dynamic_cast<const IControlObject*>(GetActiveEnemy());
  // The out vector is written on this path as well, so callers may use it without looking at the
  // returned angle.
  if (!enemy || GetAlarmLevel() < 2) {
    out = forward;
    return 0.0f;
  }
  vec3 e;
  GetDirectionToActiveEnemy(e, true);
  const vec3 aim = GetTurretsAimDirection();
  // Rounding can push a cosine slightly past 1, where acos gives NaN; hence the clamp. acos yields
  // only the size of the turn, and the cross product below supplies its sign: with the aim along
  // +Z and the enemy towards +X it stays positive, matching RotatedAbout.
  float angle = std::acos(std::clamp(CosAngleXZ(e, aim), -1.0f, 1.0f)) * kFacingDegrees;
  const vec3 target = enemy->GetWorldPosition();
  const vec3 ahead = position + aim;
  if (!((target.x - position.x) * (ahead.z - position.z) - (target.z - position.z) * (ahead.x - position.x) > 0.0f))
    angle = -angle;
  out = RotatedAbout(forward, vec3(0.0f, 1.0f, 0.0f), angle);
  return angle;
}

vec3 AIControllerAircraft::GetTurretsAimDirection() {
  NewAIAircraft* aircraft = GetAircraft();
  if (!aircraft) return vec3();
  vec3 sum;
  int count = 0;
  const auto& turrets = aircraft->aAimingControllers;
  for (size_t i = 0; i < turrets.size(); ++i) {
    if (!aircraft->IsTurretAiming(i)) continue;
    sum = sum + turrets[i]->BarrelDirection();
    ++count;
  }
  if (count == 0) {
    // None aims: where they rest, each along its mount.
    for (size_t i = 0; i < turrets.size(); ++i) {
      if (!turrets[i] || aircraft->IsTurretLost(i)) continue;
      sum = sum + turrets[i]->GetRestDirection();
      ++count;
    }
  }
  // Aims that nearly cancel, such as (1,0,0) and (-1,0,0), leave no usable mean. Snapping the
  // small remainder to exact zero lets the next test catch it and take a single turret's barrel
  // instead.
  if (std::fabs(sum.x) < 0.05f && std::fabs(sum.y) < 0.05f && std::fabs(sum.z) < 0.05f) sum = vec3();
  if (count > 0 && IsZeroVector(sum)) {
    const auto* enemy = dynamic_cast<const IControlObject*>(GetActiveEnemy());
    const AdvancedAimingController* best = aircraft->FindTurretFacing(enemy ? enemy->GetWorldPosition() : vec3());
    if (best) sum = best->BarrelDirection();
  }
  // No turret aims and none is left to give a rest direction, so the nose stands in.
  if (count == 0) sum = aircraft->GetForwardVector();
  NormalizeIfLong(sum);
  return sum;
}

bool AIControllerAircraft::IsAvoidanceAllowed() const {
  // The stamp starts at -100, so at time 0 the gap is 100 seconds and the first manoeuvre is
  // allowed. A gap of exactly the interval is not yet enough.
  return static_cast<float>(GetTime()) - m_LastAvoidanceTime > m_AvoidanceInterval;
}

// The base's chunk nests inside this class's own.
void AIControllerAircraft::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  ISGChunk* out = chunk.GetChunk();
  if (!out) return;
  // The base is written first and the float after it; Load has to read in the same order.
  AIController::Save(&chunk);
  out->WriteFloat(m_LastAvoidanceTime);
}

void AIControllerAircraft::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  ISGChunk* in = chunk.GetChunk();
  // A chunk with another id is left unread and the brain keeps its present values.
  if (!in || chunk.GetID() != kSaveChunkId) return;
  AIController::Load(&chunk);
  m_LastAvoidanceTime = in->ReadFloat();
}
