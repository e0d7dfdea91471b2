/*
 * Gives editor placeholder models a reduced creation step and a one-line state dump.
 * HelperEditorObject::OnCreate loads the mesh without calling the model's own OnCreate, and the
 * light placeholder runs that step first and then turns its drawing off.
 */
#include "games/RoriRUR/Game/World/EditorPlaceholders.h"

#include <cstdio>
#include <cstring>

CRTTIGameScript<HelperEditorObject> HelperEditorObject::s_RTTI("HelperEditorObject", HelperEditorObject::kClassId,
                                                               &NoRTTIFields, &ModelObject::s_RTTI);
CRTTIGameScript<GLLightEditorObject> GLLightEditorObject::s_RTTI("GLLightEditorObject", GLLightEditorObject::kClassId,
                                                                 &NoRTTIFields, &HelperEditorObject::s_RTTI);
CRTTIGameScript<LightEditorObject> LightEditorObject::s_RTTI("LightEditorObject", LightEditorObject::kClassId,
                                                             &NoRTTIFields, &HelperEditorObject::s_RTTI);
CRTTIGameScript<FilmsDynLightEditorObject> FilmsDynLightEditorObject::s_RTTI("FilmsDynLightEditorObject",
                                                                             FilmsDynLightEditorObject::kClassId,
                                                                             &NoRTTIFields, &HelperEditorObject::s_RTTI);

namespace placeholders {
namespace {
constexpr uint32_t kLightHiddenFlag = 1u;
}  // namespace
}  // namespace placeholders

// The mesh is all of a model's creation a placeholder keeps: the editor
// draws it where the level put it.
void HelperEditorObject::OnCreate() {
  // An empty name leaves the model without a new mesh, and a name the model already carries is not
  // loaded a second time.
  if (!m_sMeshName.empty() && std::strcmp(GetMeshName(), m_sMeshName.c_str()) != 0) {
    SetMeshName(m_sMeshName.c_str());
    LoadMesh();
  }
}

void HelperEditorObject::DescribeState(std::string& out) {
  char text[48];
  std::snprintf(text, sizeof text, "%s flags=0x%x", IsRenderingEnabled() ? "drawn" : "hidden", GetFlags());
  out += text;
}

void LightEditorObject::OnCreate() {
  // The mesh is still loaded for a light, so turning rendering on later has something to draw.
  HelperEditorObject::OnCreate();
  ClearFlag(placeholders::kLightHiddenFlag);
  EnableRendering(false);
}
