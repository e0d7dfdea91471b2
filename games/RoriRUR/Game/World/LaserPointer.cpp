/*
 * Draws a beam from m_Start along m_Direction for m_Length, as two effects made from one loaded
 * definition. The placement methods store start and direction; FinishPlacement then converts them
 * to the pointer's frame if asked and has RebuildBeams replace both effects. Geometry and colour
 * are pushed from the members, so width and length can change without a rebuild. LoadBeamDefs must
 * have run before a placement, or there is no definition to draw with.
 */
#include "games/RoriRUR/Game/World/LaserPointer.h"

#include <cstdio>

#include "games/GameEngine/EngineServices.h"
#include "platform/engine/level/level.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/services/tools.h"

CRTTIGameScript<LaserPointer> LaserPointer::s_RTTI("LaserPointer", LaserPointer::kClassId, &NoRTTIFields,
                                                   &ControlObject::s_RTTI);

namespace laser {
namespace {

constexpr const char* kBeamFile = "Beam.fx";
constexpr const char* kAlternateBeamFile = "BeamNDT.fx";
constexpr float kShortest = 0.001f;
// Above this the world's up is too close to the beam to cross it.
constexpr float kSteepest = 0.999f;

struct Rgb {
  float r, g, b;
};
vec3 Unit(vec3 v) {
  v.Normalize();
  return v;
}

// The last two presets share one colour; index 5 is kAlternatePreset, so what tells them apart is
// the effect file.
constexpr Rgb kPresets[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}, {1, 1, 0}, {1, 1, 0}};

}  // namespace
}  // namespace laser

void LaserPointer::LoadBeamDefs() {
  if (!g_pTools) return;
  m_BeamDef = g_pTools->LoadEffectFile(laser::kBeamFile);
  m_AlternateBeamDef = g_pTools->LoadEffectFile(laser::kAlternateBeamFile);
}

void LaserPointer::ReleaseBeamDefs() {
  for (int* handle : {&m_BeamDef, &m_AlternateBeamDef}) {
    if (*handle != 0 && g_pTools) g_pTools->ReleaseEffectFile(*handle);
    *handle = 0;
  }
}

void LaserPointer::DeleteBeams() {
  // Taken by reference, so that zeroing the handle reaches m_Beams and a second call does not
  // remove the same effect again.
  for (int& beam : m_Beams) {
    if (beam != 0) engine::FXManager().RemoveEffect(beam);
    beam = 0;
  }
}

void LaserPointer::OnDestroy() {
  DeleteBeams();
  ReleaseBeamDefs();
  ControlObject::OnDestroy();
}

void LaserPointer::UpdateBeamGeometry() {
  // Both quads must exist and the direction must be near unit length (squared length at least
  // 0.9); otherwise the effects keep their last geometry.
  if (m_Beams[0] == 0 || m_Beams[1] == 0 || Dot(m_Direction, m_Direction) < 0.9f) return;
  const vec3 centre = m_Start + m_Direction * (m_Length / 2.0f);
  // Half sizes around the centre: a length of 500 puts the centre 250 along the beam and gives a y
  // scale of 250.
  const vec3 scale(m_Width / 2.0f, m_Length / 2.0f, m_Width / 2.0f);
  const vec3 up = m_Direction.y > laser::kSteepest ? vec3(-1.0f, 0.0f, 0.0f) : vec3(0.0f, 1.0f, 0.0f);
  // The second up is perpendicular to both the beam and the first up, which makes the quads cross:
  // for direction (1,0,0) and up (0,1,0) it is (0,0,1).
  const vec3 ups[2] = {up, Cross(m_Direction, up)};
  for (int i = 0; i < 2; ++i) {
    engine::FXManager().SetPosition(m_Beams[i], centre, 0, 0);
    engine::FXManager().SetDirection(m_Beams[i], m_Direction);
    engine::FXManager().SetUpDirection(m_Beams[i], ups[i]);
    engine::FXManager().SetScale(m_Beams[i], scale);
  }
}

void LaserPointer::ApplyColour() {
  for (int beam : m_Beams) {
    if (beam != 0) engine::FXManager().SetColour(beam, m_Colour[0], m_Colour[1], m_Colour[2], m_Colour[3]);
  }
}

// Stores the colour without touching live beams: it shows at the next ApplyColour or RebuildBeams,
// and a change of effect file needs the rebuild. A preset outside 0 to 5 turns the alternate beam
// off but leaves the colour and m_Preset as they were.
void LaserPointer::SetColourPreset(int preset) {
  m_AlternateBeam = false;
  if (preset < 0 || preset >= static_cast<int>(std::size(laser::kPresets))) return;
  m_Colour[0] = laser::kPresets[preset].r;
  m_Colour[1] = laser::kPresets[preset].g;
  m_Colour[2] = laser::kPresets[preset].b;
  m_AlternateBeam = preset == kAlternatePreset;
  m_Preset = preset;
}

void LaserPointer::SetWidth(float width) {
  // The negated test turns away NaN along with zero and negative widths.
  if (!(width > 0.0f)) return;
  m_Width = width;
  UpdateBeamGeometry();
}

void LaserPointer::SetLength(float length) {
  if (!(length > 0.0f)) return;
  m_Length = length;
  UpdateBeamGeometry();
}

void LaserPointer::FinishPlacement(bool local) {
  if (local) ToLocal();
  RebuildBeams(local);
}

void LaserPointer::PointAt(const vec3& target, bool local) { SetStartEnd(GetWorldPosition(), target, local); }

void LaserPointer::SetDirection(const vec3& direction, bool local) {
  m_Direction = laser::Unit(direction);
  m_Start = GetWorldPosition();
  FinishPlacement(local);
}

void LaserPointer::SetStartAndDirection(const vec3& start, const vec3& direction, bool local) {
  m_Direction = laser::Unit(direction);
  m_Start = start;
  FinishPlacement(local);
}

void LaserPointer::SetAlongForward(float length, bool local) {
  m_Start = GetWorldPosition();
  m_Direction = GetForwardVector();
  if (length > 0.0f) m_Length = length;
  FinishPlacement(local);
}

void LaserPointer::SetStartEnd(const vec3& start, const vec3& end, bool local) {
  const vec3 along = end - start;
  const float length = along.Length();
  m_Start = start;
  m_Direction = along;
  m_Length = length;
  // A shorter span gives no usable direction and would divide by almost zero. An end 20 away along
  // z gives length 20 and direction (0,0,1).
  if (length < laser::kShortest) return;
  m_Direction = along * (1.0f / length);
  FinishPlacement(local);
}

// Converts in place, so it may run once per placement, on freshly stored world values.
// Renormalising keeps the direction acceptable to UpdateBeamGeometry.
void LaserPointer::ToLocal() {
  m_Start = PointWorldToLocal(m_Start);
  m_Direction = laser::Unit(VectorWorldToLocal(m_Direction));
}

void LaserPointer::RebuildBeams(bool attach) {
  DeleteBeams();
  const int definition = m_AlternateBeam ? m_AlternateBeamDef : m_BeamDef;
  if (definition == 0) return;
  for (int& beam : m_Beams) {
    beam = engine::FXManager().CreateEffect(definition, 0, 0, 0, -1);
    // The attach flag has to match the space of m_Start and m_Direction, which is why
    // FinishPlacement passes the same flag that chose ToLocal.
    if (beam != 0 && attach) engine::FXManager().AttachEffect(beam, GetID());
  }
  UpdateBeamGeometry();
  ApplyColour();
}

void LaserPointer::DescribeState(std::string& out) {
  const vec3 end = m_Start + m_Direction * m_Length;
  const IFXManager::SEffect* beam = engine::FXManager().FindEffect(m_Beams[0]);
  // Read from the live effect and not from m_AlternateBeam, since a preset may have changed that
  // flag after the last rebuild.
  const char* file = !beam ? "none" : beam->fileHandle == m_AlternateBeamDef ? laser::kAlternateBeamFile
                                                                             : laser::kBeamFile;
  char text[160];
  std::snprintf(text, sizeof text, "beam start=(%.1f,%.1f,%.1f) end=(%.1f,%.1f,%.1f) preset=%d %s",
                static_cast<double>(m_Start.x), static_cast<double>(m_Start.y), static_cast<double>(m_Start.z),
                static_cast<double>(end.x), static_cast<double>(end.y), static_cast<double>(end.z), m_Preset, file);
  out += text;
}

namespace laser {
namespace {
LaserPointer* CreateIn(ILevel* level) {
  if (!level) return nullptr;
  auto* pointer = dynamic_cast<LaserPointer*>(level->CreateObject(&LaserPointer::s_RTTI, true, ""));
  if (pointer) pointer->ActivateOnModule();
  return pointer;
}
}  // namespace
}  // namespace laser

// Width and length are merely stored here, since the pointer has no beams until a placement method
// runs.
LaserPointer* CreateLaserPointer(IGSObject* owner, float length) {
  ILevel* level = dynamic_cast<ILevel*>(owner);
  if (!level && owner) level = owner->GetLevel();
  LaserPointer* pointer = laser::CreateIn(level);
  if (!pointer) return nullptr;
  pointer->SetWidth(1.0f);
  pointer->SetLength(length);
  pointer->SetColourPreset(0);
  return pointer;
}

LaserPointer* CreateLaserPointerInLevel(ILevel* level, int preset) {
  LaserPointer* pointer = laser::CreateIn(level);
  if (pointer) pointer->SetColourPreset(preset);
  return pointer;
}
