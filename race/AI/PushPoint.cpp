/*
 * Registers a push point with its editable strength, gives it a cyan waypoint mesh in the editor
 * and can draw a debug line.
 */
#include "race/AI/PushPoint.h"

#include "games/RoriRUR/Game/Debug/DebugRenderer.h"

CRTTIGameScript<PushPoint> PushPoint::s_RTTI("PushPoint", PushPoint::kClassId, &PushPoint::RegisterFields,
                                             &EditorRenderableObject::s_RTTI);

void PushPoint::RegisterFields() {
  RTTIFields<PushPoint> fields(s_RTTI);
  // The numbers must match the values of EForceStrength, since the field is edited through them.
  fields.EnumValue(&PushPoint::m_ForceStrength, "m_ForceStrength", "f:EDIT;d:Push power strength;",
                   {{0, "EForceStrength::LOW", "Low"}, {1, "EForceStrength::MEDIUM", "Medium"},
                    {2, "EForceStrength::HIGH", "High"}});
}

PushPoint::PushPoint() {
  editorMeshName = "waypoint.msh";
  editorMeshColor = vec3(0.0f, 1.0f, 1.0f);
}

void PushPoint::OnPostUpdate() {
  EditorRenderableObject::OnPostUpdate();
  if (!m_DebugDraw) return;
  const vec3 position = GetWorldPosition();
  // The line is blue and rises 50 units along world up, whatever the point's rotation.
  DebugRenderer::DrawLine(position, position + vec3(0.0f, 1.0f, 0.0f) * 50.0f, vec4(0.0f, 0.0f, 1.0f, 1.0f));
}
