/*
 * Runs a stationary creature that reacts to one player through scheduled calls rather than
 * per-frame code. While active, Update repeats at kUpdatePeriod, measures where the player is and
 * chooses between Calm, Rattle and Attack. Attack only books the strike: PlayAttackAnim follows
 * after a delay, an event in the animation deals the damage, and EndAttack frees the snake for
 * another strike. m_Upset and m_Attacking carry the state between these calls, so whatever cancels
 * the calls must also clear the flags, as SnakeDeactivate does.
 */
#include "games/RoriRUR/Game/World/Fauna/Snake.h"

#include "games/GameEngine/EngineServices.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/services/tools.h"

CRTTIGameScript<Snake> Snake::s_RTTI("Snake", Snake::kClassId, &Snake::RegisterFields, &Pawn::s_RTTI);

namespace {

// These descriptors are also the keys by which pending calls are cancelled, so scheduling and
// DisableCallMethod have to name the same object.
const CRTTIVoidMethod g_SnakeUpdateDirMethod(&Snake::s_RTTI, "UpdateDir", &ScriptMethod<Snake, &Snake::UpdateDir>);
const CRTTIVoidMethod g_SnakeUpdateMethod(&Snake::s_RTTI, "Update", &ScriptMethod<Snake, &Snake::Update>);
const CRTTIVoidMethod g_SnakeEndAttackMethod(&Snake::s_RTTI, "EndAttack", &ScriptMethod<Snake, &Snake::EndAttack>);
const CRTTIVoidMethod g_SnakePlayAttackAnimMethod(&Snake::s_RTTI, "PlayAttackAnim",
                                                  &ScriptMethod<Snake, &Snake::PlayAttackAnim>);
const CRTTIVoidMethod g_SnakeEndDirUpdateMethod(&Snake::s_RTTI, "EndDirUpdate",
                                                &ScriptMethod<Snake, &Snake::EndDirUpdate>);

constexpr float kSnakeDegreesToRadians = 0.017453292519943295f;
constexpr const char* kSnakeDeadPhysicsScript = "Data/Physics/Ragdoll/Rattlesnake2.scr";

// The snake's chances come from the props' stream: a strike by the trail
// never moves the race's own draws.
float SnakeDraw(float lo, float hi) {
  return PropsRandom().Run([lo, hi] { return RandomFloatInRange(lo, hi); });
}

}  // namespace

void Snake::RegisterFields() {
  RTTIFields<Snake> fields(s_RTTI);
  fields.Value<CRTTIFieldBool>(&Snake::bDisappearOnStart, "bDisappearOnStart", "f:EDIT;e:CHECKBOX;c:SNAKE;")
      .Compress<bool>(4, false, true, 2, "bool");
  struct SFloat {
    float Snake::*field;
    const char* name;
  };
  static const SFloat kFloats[] = {
      {&Snake::fUpsetStartRange, "fUpsetStartRange"},         {&Snake::fUpsetEndRange, "fUpsetEndRange"},
      {&Snake::fUpsetStartHeightDown, "fUpsetStartHeightDown"}, {&Snake::fUpsetStartHeightUp, "fUpsetStartHeightUp"},
      {&Snake::fAttackRange, "fAttackRange"},                 {&Snake::fAttackAngle, "fAttackAngle"},
  };
  for (const SFloat& f : kFloats) fields.Value<CRTTIFieldFloat>(f.field, f.name, "f:EDIT;e:EDIT;c:SNAKE;");
  fields.Value<CRTTIFieldBool>(&Snake::bAttackCanTurn, "bAttackCanTurn",
                               "f:EDIT;e:CHECKBOX;c:SNAKE;d:Allows snake to turn during attack (also forces "
                               "fAttackAngle=360);")
      .Compress<bool>(4, false, true, 2, "bool");
  static const SFloat kAttackFloats[] = {
      {&Snake::fAttackDamage, "fAttackDamage"},
      {&Snake::fMinAttackDelay, "fMinAttackDelay"},
      {&Snake::fMaxAttackDelay, "fMaxAttackDelay"},
      {&Snake::fMinTimeToNextAttack, "fMinTimeToNextAttack"},
      {&Snake::fMaxTimeToNextAttack, "fMaxTimeToNextAttack"},
  };
  for (const SFloat& f : kAttackFloats) fields.Value<CRTTIFieldFloat>(f.field, f.name, "f:EDIT;e:EDIT;c:SNAKE;");
}

Snake::Snake() {
  fHealth = 50.0f;
  fDamageThreshold = 50.0f;
  m_sDeadPhysicsScript = qrv::string(kSnakeDeadPhysicsScript);
  m_sMeshName = kMesh;
}

void Snake::OnCreate() {
  // The actor's creation draws its flammability: on the props' stream, as
  // the snake's other chances, so that placing it moves no racer.
  PropsRandom().Run([this] { Pawn::OnCreate(); });
  SetFlag(kCreateSetFlags);
  ClearFlag(kCreateClearedFlags);
  SetTraceCollType(3);
  // A creature this small is nothing a quad's bodies meet: its box, as big
  // as its strike, would hold a rider off beyond its reach. Shots still
  // find it, traces meeting every box.
  SetFiltersContacts(true);
  SetCollFlags(kCollFlagMeetsNothing);
  SetMorphTimeOfRootElement(this, kStrikeMorphTime);
  SetConflictSide(3);
  // The angle is kept as a cosine so that Update can compare it directly with a dot product. The
  // default 60 degrees gives 0.5, which accepts a player up to 60 degrees to either side of the
  // striking direction.
  m_AttackCos = std::cos(fAttackAngle * kSnakeDegreesToRadians);
  // The box is a cube centred on the snake: a kSize of 250 reaches 125 units each way.
  const float half = kSize * 0.5f;
  SetBoxExtents(vec3(-half, -half, -half), vec3(half, half, half));
  if (bDisappearOnStart) {
    Disappear(nullptr);
  } else {
    SnakeActivate();
  }
}

// Gives null in a net game, in a level of another module type and when the module has no player,
// so callers test the result before using it.
IControlObject* Snake::FindPlayer() const {
  if (IsNetGame()) return nullptr;
  auto* module = dynamic_cast<BrimelModuleSingle*>(GetLevel());
  return module ? dynamic_cast<IControlObject*>(module->GetPlayer()) : nullptr;
}

void Snake::SnakeActivate() {
  CallMethodEvery(&g_SnakeUpdateMethod, kUpdatePeriod, kUpdatePeriod);
  Calm();
}

// Leaves the two turning calls alone; SnakeDeactivate cancels those itself.
void Snake::StopTimers() {
  DisableCallMethod(&g_SnakeUpdateMethod);
  DisableCallMethod(&g_SnakeEndAttackMethod);
  DisableCallMethod(&g_SnakePlayAttackAnimMethod);
}

// Clearing m_Attacking matters because the EndAttack call that would have cleared it has just been
// cancelled. Left set, it would make Attack return at once after the next activation.
void Snake::SnakeDeactivate() {
  StopTimers();
  DisableCallMethod(&g_SnakeUpdateDirMethod);
  DisableCallMethod(&g_SnakeEndDirUpdateMethod);
  m_Attacking = false;
  m_Upset = false;
  StopRattleSound();
}

// Zero means that no rattle is attached, so a second call does nothing.
void Snake::StopRattleSound() {
  if (m_RattleSound) DetachSound(m_RattleSound);
  m_RattleSound = 0;
}

void Snake::Update() {
  const IControlObject* player = FindPlayer();
  if (!player) return;
  const vec3 d = GetWorldPosition() - player->GetWorldPosition();
  const float horizontal = std::sqrt(d.x * d.x + d.z * d.z);
  const float above = -d.y;
  // Two ranges keep the snake from flickering between moods at a single border. With the defaults
  // it gets upset inside 700 units and calms down only beyond 1000, so a player at 850 leaves it
  // as it was. Height is left out of this distance and tested on its own.
  const bool inZone = (horizontal < fUpsetEndRange && m_Upset) || horizontal < fUpsetStartRange;
  // Here above is the player's height over the snake, negative when he is below; by default it
  // must lie between -200 and 1000.
  if (!inZone || !(above > fUpsetStartHeightDown && above < fUpsetStartHeightUp)) {
    if (m_Upset) Calm();
    return;
  }
  // Reach is measured in all three dimensions, unlike the zone, so a player straight overhead can
  // be in the zone yet out of reach.
  const float r = d.Length();
  if (r >= fAttackRange) {
    if (!m_Upset) Rattle();
    return;
  }
  // The lower limit on r also protects the division by r in the facing test below.
  if (m_Attacking || GetTime() <= m_NextAttackTime || r <= 0.001f) return;
  // The snake's model lies head to its -z: its forward vector points away
  // from what it strikes at.
  if (bAttackCanTurn || Dot(GetForwardVector(), d * (1.0f / r)) > m_AttackCos) Attack();
}

// Sets m_Attacking before the animation starts, so the Update calls that fall within the delay
// cannot book a second strike.
void Snake::Attack() {
  if (m_Attacking) return;
  m_Attacking = true;
  const float delay = SnakeDraw(fMinAttackDelay, fMaxAttackDelay);
  // The pause counts from the end of the delay. At time 10, with a delay of 0.5 and a drawn pause
  // of 2, the next strike may begin after 12.5.
  m_NextAttackTime = GetTime() + SnakeDraw(fMinTimeToNextAttack, fMaxTimeToNextAttack) + delay;
  CallMethodIn(&g_SnakePlayAttackAnimMethod, delay);
}

void Snake::PlayAttackAnim() {
  SetMorphTimeOfRootElement(this, kStrikeMorphTime);
  PlayAnim(kAttackAnim, kRootElement, false, 0.0f);
  PlaySound3DAt(kAttackSound, false, 1.0f, -1.0f, vec3(), 1.0f);
  // A negative animation length is raised to zero, so EndAttack is still scheduled and m_Attacking
  // cannot stay set.
  CallMethodIn(&g_SnakeEndAttackMethod, std::max(GetAnimLength(kAttackAnim), 0.0f));
  if (bAttackCanTurn) {
    CallMethodIn(&g_SnakeUpdateDirMethod, 0.0f);
    CallMethodIn(&g_SnakeEndDirUpdateMethod, kTurningTime);
  }
}

// Turns the snake a little on each run, keeping itself going by booking the next run before the
// early returns. A frame in which it already faces the player therefore does not end the turning;
// EndDirUpdate or EndAttack does.
void Snake::UpdateDir() {
  const IControlObject* player = FindPlayer();
  if (!player || !m_Attacking) return;
  CallMethodIn(&g_SnakeUpdateDirMethod, 0.0f);
  const vec3 up = GetUpVector();
  vec3 d = GetWorldPosition() - player->GetWorldPosition();
  // Taking out the part along up leaves a turn within the plane the snake lies in, without tilting
  // it.
  d = d - up * Dot(d, up);
  const float length = d.Length();
  if (length < 0.001f) return;
  d = d * (1.0f / length);
  vec3 f = GetForwardVector();
  // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN, hence
  // the clamp.
  const float angle = std::acos(std::clamp(Dot(f, d), -1.0f, 1.0f)) / kSnakeDegreesToRadians;
  if (angle <= kMinTurnAngle) return;
  // The step is in degrees: at 360 degrees a second, a frame of 0.02 seconds allows 7.2. A smaller
  // remaining angle is closed at once, which avoids overshooting.
  const float step = kTurnSpeed * GetTimeDelta();
  if (step >= angle || !g_pTools) {
    f = d;
  } else {
    const float side = d.x * f.z - f.x * d.z;
    f = g_pTools->RotateVectorAroundAxis(f, side < 0.0f ? step : -step, up);
  }
  const float fl = f.Length();
  if (fl < 0.001f) return;
  FromUpForwardPos(up, f * (1.0f / fl), GetWorldPosition());
}

void Snake::EndDirUpdate() { DisableCallMethod(&g_SnakeUpdateDirMethod); }

// Looks the player up again, since the strike was decided some time before the animation reached
// its bite.
void Snake::MakeBiteDamage() {
  IControlObject* player = FindPlayer();
  if (!player) return;
  const vec3 at = player->GetWorldPosition();
  ++m_Bites;
  player->TakeDamage(fAttackDamage, 1.0f, this, at, at - GetWorldPosition(), -1,
                     static_cast<int>(EDamageType::BULLET));
}

void Snake::EndAttack() {
  m_Attacking = false;
  DisableCallMethod(&g_SnakeUpdateDirMethod);
}

void Snake::Rattle() {
  SetMorphTimeOfRootElement(this, kRestMorphTime);
  PlayAnim(kRattleAnim, kRootElement, true, 0.0f);
  if (!m_RattleSound) m_RattleSound = AttachSoundLooping(kRattleSound, true, 1.0f, -1.0f, vec3(), 1.0f, 0);
  m_Upset = true;
}

void Snake::Calm() {
  m_Upset = false;
  SetMorphTimeOfRootElement(this, kRestMorphTime);
  PlayAnim(kIdleAnim, kRootElement, true, 0.0f);
  StopRattleSound();
}

void Snake::Die() {
  Pawn::Die();
  SnakeDeactivate();
}

// The event named "0" is the moment of the bite, so damage keeps time with the animation rather
// than with a timer.
void Snake::OnAnimEvent(const char* animation, const char* event) {
  Pawn::OnAnimEvent(animation, event);
  if (event && std::strcmp(event, "0") == 0) MakeBiteDamage();
}

void Snake::Appear(IGSObject* reference) {
  Pawn::Appear(reference);
  EnableRendering(true);
  SnakeActivate();
}

void Snake::Disappear(IGSObject* reference) {
  Pawn::Disappear(reference);
  SnakeDeactivate();
}

// Clears calls, flags and sound before starting afresh, so a strike under way is dropped. The time
// of -1 lets the next one come without a wait, and the cosine is worked out again from the current
// fAttackAngle.
void Snake::PostLoad() {
  Pawn::PostLoad();
  SnakeDeactivate();
  m_NextAttackTime = -1.0;
  m_AttackCos = std::cos(fAttackAngle * kSnakeDegreesToRadians);
  if (IsActiveOnModule() && !IsDead()) SnakeActivate();
}

void Snake::DescribeState(std::string& out) {
  const char* state = m_Attacking ? "striking" : (m_Upset ? "rattling" : "idle");
  char text[96];
  std::snprintf(text, sizeof text, "%s bites=%d", state, m_Bites);
  out += text;
  if (m_NextAttackTime > 0.0) {
    std::snprintf(text, sizeof text, " strike-due=%.2f", m_NextAttackTime);
    out += text;
  }
}
