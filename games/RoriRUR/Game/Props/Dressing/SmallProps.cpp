/*
 * Passes hits on to a pane's health, starts a model's looping clip and turns a wheel by the
 * distance it has been moved. Of the three, the wheel has work each frame: OnFrame calls Roll
 * while the wheel is started, and Roll compares the current position with m_LastPosition.
 * MeasureWheel must come before any rolling, because a zero circumference turns nothing; both
 * OnCreate and PostLoad call it.
 */
#include "games/RoriRUR/Game/Props/Dressing/SmallProps.h"

#include <cmath>
#include <cstdio>

#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/save/save_chunks.h"

CRTTIGameScript<Glass> Glass::s_RTTI("Glass", Glass::kClassId, &NoRTTIFields, &BrimelActor::s_RTTI);
CRTTIGameScript<MeshObjectOneAnim> MeshObjectOneAnim::s_RTTI("MeshObjectOneAnim", MeshObjectOneAnim::kClassId,
                                                             &MeshObjectOneAnim::RegisterFields, &ModelObject::s_RTTI);
CRTTIGameScript<MovieWheel> MovieWheel::s_RTTI("MovieWheel", MovieWheel::kClassId,
                                               [] {
                                                 RTTIFields<MovieWheel> fields(MovieWheel::s_RTTI);
                                                 fields.Interface(iact_StartStop::s_RTTI);
                                               },
                                               &BrimelASP::s_RTTI);

// ---- glass ----

void Glass::OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point, const vec3& direction,
                         int element) {
  (void)attacker, (void)point, (void)direction, (void)element;
  if (!IsDead()) TakeFireDamage(amount, damageType);
}

void Glass::DescribeState(std::string& out) {
  if (IsDead()) {
    out += "broken";
    return;
  }
  char text[48];
  std::snprintf(text, sizeof text, "alive health=%.1f", static_cast<double>(fHealth));
  out += text;
}

// ---- one-clip model ----

void MeshObjectOneAnim::RegisterFields() {
  RTTIFields<MeshObjectOneAnim> fields(s_RTTI);
  fields.String<qrv::string, &MeshObjectOneAnim::sAnim>("sAnim", "f:EDIT;e:EDIT;c:ANIM;");
}

void MeshObjectOneAnim::OnCreate() {
  ModelObject::OnCreate();
  // The still and animated flags are kept opposite: each branch clears one as it sets the other.
  if (sAnim.empty()) {
    SetFlag(kStillFlag);
    ClearFlag(kAnimatedFlag);
    return;
  }
  ClearFlag(kStillFlag);
  SetFlag(kAnimatedFlag);
  // An unknown clip is -1, which plays nothing.
  ModelPlayAnimLooped(this, -1, GetAnimID(0, sAnim.c_str()));
}

void MeshObjectOneAnim::DescribeState(std::string& out) {
  if (sAnim.empty()) {
    out += "still";
    return;
  }
  // A name that matches no clip still prints here, followed by "not playing".
  out += std::string("anim=") + sAnim.c_str() + (IsAnimLooping() ? " looping" : " not playing");
}

// ---- movie wheel ----

void MovieWheel::OnCreate() {
  BrimelASP::OnCreate();
  MeasureWheel();
  RegisterFrameHandler(kFrameHandler);
}

void MovieWheel::MeasureWheel() {
  vec3 lo, hi;
  GetMeshExtentsLocal(lo, hi);
  // The wheel's height is its diameter.
  m_Circumference = (hi.y - lo.y) * kPi;
  m_LastPosition = GetWorldPosition();
}

void MovieWheel::Start() {
  // A second Start must not move m_LastPosition, or the distance covered since the last Roll would
  // be lost.
  if (m_Started) return;
  m_Started = true;
  // From where it stands now: what it was carried while stopped does not count.
  m_LastPosition = GetWorldPosition();
}

void MovieWheel::Toggle() {
  if (m_Started) return Stop();
  Start();
}

void MovieWheel::OnFrame() {
  // In a held frame the wheel only rolls: its body's own work waits with the game.
  if (!engine::FrameLoop().IsHoldInForce()) BrimelASP::OnFrame();
  if (m_Started) Roll();
}

void MovieWheel::Roll() {
  const vec3 now = GetWorldPosition();
  const vec3 delta = m_LastPosition - now;
  // Stored before the early return, so each stretch of the way is measured once.
  m_LastPosition = now;
  const float distance = delta.Length();
  // Written as negated comparisons so that NaN is turned away too; the second one also guards the
  // division below.
  if (!(distance > 0.0f) || !(m_Circumference > 0.0f)) return;
  // With a circumference of 314, a move of 78.5 is a quarter turn: 90 degrees.
  const float angle = distance / m_Circumference * 360.0f;
  const vec3 left = GetLeftVector();
  // The vertical part of delta cross left, whose sign tells which way the wheel travels. Delta
  // points backwards, from now to the last position: with left at (1,0,0), a move of 10 along +z
  // gives delta.z = -10, side = -10 and a positive turn.
  const float side = delta.z * left.x - left.z * delta.x;
  const float turn = side > 0.0f ? -angle : angle;
  RotateLocal(vec3(1.0f, 0.0f, 0.0f), turn);
  m_Rolled += distance;
  // fmod keeps the sign, so a turn of -90 from 30 gives -60, which the next line brings to 300.
  m_Angle = std::fmod(m_Angle + turn, 360.0f);
  if (m_Angle < 0.0f) m_Angle += 360.0f;
}

void MovieWheel::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  BrimelASP::Save(&chunk);
  chunk.GetChunk()->WriteBool(m_Started);
  // What the dump shows of the wheel goes with it.
  chunk.GetChunk()->WriteFloat(m_Angle);
  chunk.GetChunk()->WriteFloat(m_Rolled);
}

void MovieWheel::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  BrimelASP::Load(&chunk);
  // Read in the order Save wrote them. The circumference is not stored; PostLoad measures it
  // again.
  m_Started = chunk.GetChunk()->ReadBool();
  m_Angle = chunk.GetChunk()->ReadFloat();
  m_Rolled = chunk.GetChunk()->ReadFloat();
}

void MovieWheel::PostLoad() {
  BrimelASP::PostLoad();
  ResetImpactTimes(0.0f);
  // Also takes the loaded position as the starting point, so the jump made by loading is not
  // rolled.
  MeasureWheel();
}

void MovieWheel::DescribeState(std::string& out) {
  BrimelASP::DescribeState(out);
  char text[96];
  std::snprintf(text, sizeof text, " started=%s turned=%.1f rolled=%.1f", m_Started ? "yes" : "no",
                static_cast<double>(m_Angle), static_cast<double>(m_Rolled));
  out += text;
}
