/*
 * Shows a marker's comment as a floating text effect and shares one loaded effect definition among
 * all markers. The first label loads the definition, a process-wide count tracks the labels on
 * show, and the marker that releases the last one unloads it. A label exists only while the
 * definition is loaded, so the count must change together with m_Label.
 */
#include "games/RoriRUR/Game/Object/Marker.h"

#include <cstdio>

#include "games/GameEngine/EngineServices.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/services/tools.h"

CRTTIGameScript<Marker> Marker::s_RTTI("Marker", Marker::kClassId, &Marker::RegisterFields,
                                       &EditorRenderableObject::s_RTTI);
CRTTIGameScript<MarkerLevelStart> MarkerLevelStart::s_RTTI("MarkerLevelStart", MarkerLevelStart::kClassId,
                                                           &NoRTTIFields, &Marker::s_RTTI);
CRTTIGameScript<MarkerLevelEnd> MarkerLevelEnd::s_RTTI("MarkerLevelEnd", MarkerLevelEnd::kClassId, &NoRTTIFields,
                                                       &Marker::s_RTTI);

namespace {

// One definition serves every marker's label; it stays loaded while any shows.
int g_MarkerLabelDef = 0;
int g_MarkerLabelsShown = 0;

}  // namespace

void Marker::RegisterFields() {
  RTTIFields<Marker> fields(s_RTTI);
  fields.String<qrv::string, &Marker::m_sComment>("m_sComment", "f:EDIT;e:EDIT;c:MARKER;");
}

Marker::Marker() {
  editorMeshName = qrv::string("marker.msh");
  editorMeshColor = vec3(0.0f, 0.0f, 0.5f);
}

int Marker::GetLabelDefinition() { return g_MarkerLabelDef; }
int Marker::GetShownLabelCount() { return g_MarkerLabelsShown; }

void Marker::OnCreate() {
  EditorRenderableObject::OnCreate();
  if (!m_sComment.empty()) ShowLabel(m_sComment);
}

void Marker::OnCreateEditor() {
  EditorRenderableObject::OnCreateEditor();
  if (!m_sComment.empty()) ShowLabel(m_sComment);
}

void Marker::OnDestroy() {
  // The label goes before the base class tears the object down, while the marker still holds its
  // effect id.
  ReleaseLabelDef();
  EditorRenderableObject::OnDestroy();
}

// Does nothing when a label is already up, so new text needs HideLabel first. If the definition
// fails to load, its id stays 0 and the next call tries again.
void Marker::ShowLabel(const qrv::string& text) {
  if (g_MarkerLabelDef == 0 && g_pTools) g_MarkerLabelDef = g_pTools->LoadEffectFile(kLabelDefinition);
  if (g_MarkerLabelDef == 0 || m_Label != 0) return;
  m_Label = engine::FXManager().CreateEffect(g_MarkerLabelDef, 0, 0, 0, -1);
  if (m_Label == 0) return;
  engine::FXManager().AttachEffect(m_Label, GetID());
  // Counted only after the effect was really created; a failed creation must not keep the
  // definition loaded.
  ++g_MarkerLabelsShown;
  engine::FXManager().SetPosition(m_Label, GetWorldPosition(), 0, 0);
  engine::FXManager().SetText(m_Label, ToWideString(text.c_str()).c_str());
}

// Leaves the definition loaded even when this was the last label; only ReleaseLabelDef unloads it.
void Marker::HideLabel() {
  if (m_Label == 0) return;
  engine::FXManager().RemoveEffect(m_Label);
  m_Label = 0;
  if (g_MarkerLabelsShown > 0) --g_MarkerLabelsShown;
}

void Marker::ReleaseLabelDef() {
  if (g_MarkerLabelDef == 0) return;
  // This marker's label must leave the count before the test below. With two labels shown, the
  // first release takes the count from 2 to 1 and keeps the definition, and the second takes it to
  // 0 and unloads it.
  HideLabel();
  if (g_MarkerLabelsShown != 0) return;
  if (g_pTools) g_pTools->ReleaseEffectFile(g_MarkerLabelDef);
  g_MarkerLabelDef = 0;
}

qrv::string Marker::GetTipText() const {
  if (m_sComment.empty()) return qrv::string();
  return qrv::string((std::string("\n") + m_sComment.c_str()).c_str());
}

void Marker::DescribeState(std::string& out) {
  char text[200];
  // The comment is cut at 120 characters, which with the fixed words stays well inside the
  // 200-byte buffer.
  std::snprintf(text, sizeof text, "comment=\"%.120s\" label=%s", m_sComment.c_str(), m_Label != 0 ? "shown" : "none");
  out += text;
}
