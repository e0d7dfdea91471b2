/*
 * Each late update moves the eye with the target, swings it round, lifts it off the terrain, then
 * eases the axes and field of view. OnActivate records the position the first movement is measured
 * from, so the target should be set before it runs.
 */
#include "race/Cameras/CameraParachute.h"

#include "platform/engine/level/control_object.h"
#include "platform/engine/level/level.h"
#include "race/Cameras/CameraMath.h"

CRTTIGameScript<CameraParachute> CameraParachute::s_RTTI("CameraParachute", CameraParachute::kClassId, &NoRTTIFields,
                                                         &SimpleCamera::s_RTTI);

void CameraParachute::OnActivate() {
  active = true;
  if (m_Target) m_PrevTargetPos = m_Target->GetWorldPosition();
  m_SwingAngle = 0.0f;
}

void CameraParachute::LateUpdate() {
  if (!m_Target) return;
  const float dt = GetTimeDelta();
  const vec3 up(0, 1, 0);
  const vec3 p = m_Target->GetWorldPosition();
  const vec3 f = m_Target->GetForwardVector();
  // Carrying the eye along first leaves the easing below only the swing to cover.
  m_Position += p - m_PrevTargetPos;
  const vec3 d = cam::Normalized(cam::Rotate(-f, m_SwingAngle, up));
  const vec3 goal = p + d * 1000.0f;
  const vec3 step = (goal - m_Position) * (dt * 1.5f);
  // After the first swing round the back the camera only creeps on.
  m_SwingAngle += m_SwingAngle >= 135.0f ? dt * 450.0f * 0.05f : dt * 450.0f;
  m_Position += step;
  if (const ILevel* level = GetLevel()) {
    const float h = level->TerrainHeight(m_Position.x, m_Position.z);
    if (h + 50.0f > m_Position.y) m_Position.y = h + 50.0f;
  }
  m_Up = cam::Normalized(m_Up + (up - m_Up) * (dt * 10.0f));
  // Runs from the look point to the eye, so m_Forward points backwards out of the view.
  const vec3 view = cam::Normalized(m_Position - (p + up * m_LookHeight));
  m_Forward = cam::Normalized(m_Forward + (view - m_Forward) * (dt * 6.0f));
  FromForwardUpPos(m_Forward, m_Up, m_Position);
  const float fov = GetFOV();
  SetFOV(fov + dt * (m_TargetFOV - fov));
  m_PrevTargetPos = p;
}
