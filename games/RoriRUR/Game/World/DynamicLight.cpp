/*
 * Drives a flash light through two colour fades and a flame light through random colour steps.
 * Flash starts the first fade from black, and SetColorExe, seeing a fade finish, either starts the
 * second one back to black or calls SwitchOff. The flags m_On and m_FadingIn carry that state
 * between calls and are saved, so a loaded light knows which half it was in. The flame has no such
 * sequence: its frame handler calls Flicker, which decides from the game time whether a new colour
 * is due.
 */
#include "games/RoriRUR/Game/World/DynamicLight.h"

#include <cstdio>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/save/save_chunks.h"

CRTTIGameScript<DynamicLight> DynamicLight::s_RTTI("DynamicLight", DynamicLight::kClassId, &NoRTTIFields,
                                                   &LightObject::s_RTTI);
CRTTIGameScript<FireLightObject> FireLightObject::s_RTTI("FireLightObject", FireLightObject::kClassId,
                                                         &NoRTTIFields, &LightObject::s_RTTI);

namespace {

// Light type of a point light that lives only for its flash.
constexpr int kFlashLightType = 4;
// Short flashes need finer fade steps than a placed light's.
constexpr float kFlashTickPeriod = 0.0125f;
constexpr uint32_t kFlashControlFlag = 0x100000;
constexpr uint32_t kFireFrameHandlerMask = 0x200000;

}  // namespace

void DescribeLight(const ILightObject& light, std::string& out) {
  const vec3 colour = light.GetColor();
  char text[128];
  // The printed intensity is multiplied by the red component, so intensity 2 with red 0.5 reads
  // 1.000.
  std::snprintf(text, sizeof(text), "%s intensity=%.3f colour=(%.3f,%.3f,%.3f)",
                light.IsDynLightEnabled() ? "lit" : "unlit", light.GetIntensity() * colour.x, colour.x, colour.y,
                colour.z);
  out += text;
}

// ---- DynamicLight ----

void DynamicLight::OnCreate() {
  LightObject::OnCreate();
  SetMarks(SaveMarks::kSaveable);
  SetLightType(kFlashLightType);
  tickPeriod = kFlashTickPeriod;
  SetLocalScale(vec3(m_Range, m_Range, m_Range));
  EnableDynLight(false);
  SetFlag(kFlashControlFlag);
}

void DynamicLight::OnDestroy() {
  DetachFromParent();
  LightObject::OnDestroy();
}

// Scales by the ratio of new to old range, so any uneven scale keeps its proportions: going from
// 100 to 250 multiplies each axis by 2.5. An old range of zero gives no ratio, so only the number
// is stored.
void DynamicLight::SetRange(float range) {
  if (m_Range != 0.0f) {
    const vec3 scale = GetLocalScale();
    const float factor = range / m_Range;
    SetLocalScale(vec3(scale.x * factor, scale.y * factor, scale.z * factor));
  }
  m_Range = range;
}

void DynamicLight::Flash(const vec3& position, IControlObject* parent) {
  if (parent == GetParent()) {
    SetLocalPosition(parent ? parent->PointWorldToLocal(position) : position);
  } else {
    // The world position is set while the light has no parent, so the old parent's transform
    // cannot affect it.
    DetachFromParent();
    SetWorldPosition(position);
    if (parent) parent->AttachChild(this);
  }
  SetColor(vec3(0.0f, 0.0f, 0.0f));
  EnableDynLight(true);
  m_On = true;
  m_FadingIn = true;
  SetColorFade(m_Colour, m_FadeInTime);
}

void DynamicLight::SetColorExe() {
  LightObject::SetColorExe();
  // A colour change outside a flash must not switch the light off, hence the m_On test. A progress
  // of 1 means the current fade has ended.
  if (!m_On || colorProgress != 1.0f) return;
  if (m_FadingIn) {
    m_FadingIn = false;
    SetColorFade(vec3(0.0f, 0.0f, 0.0f), m_FadeOutTime);
    return;
  }
  SwitchOff();
}

void DynamicLight::SwitchOff() {
  EnableDynLight(false);
  m_On = false;
  SetColor(vec3(0.0f, 0.0f, 0.0f));
}

void DynamicLight::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  LightObject::Save(&chunk);
  chunk.GetChunk()->WriteBool(m_On);
  chunk.GetChunk()->WriteBool(m_FadingIn);
}

void DynamicLight::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // On another chunk id the flash state stays as it was. The reads below must keep the order of
  // the writes in Save.
  if (chunk.GetID() != kSaveChunkId) return;
  LightObject::Load(&chunk);
  m_On = chunk.GetChunk()->ReadBool();
  m_FadingIn = chunk.GetChunk()->ReadBool();
}

void DynamicLight::DescribeState(std::string& out) {
  DescribeLight(*this, out);
  if (m_On) out += m_FadingIn ? " flash=in" : " flash=out";
}

// ---- FireLightObject ----

void FireLightObject::OnActivateOnModule() {
  LightObject::OnActivateOnModule();
  RegisterFrameHandler(kFireFrameHandlerMask);
}

void FireLightObject::Flicker() {
  const float now = static_cast<float>(GetTime());
  // The starting values, -1 for the last time and 0 for the interval, let the first frame pick a
  // colour at once.
  if (now - m_LastFlickerTime < m_FlickerInterval) return;
  m_LastFlickerTime = now;
  m_FlickerInterval = RandomFloatInRange(0.02f, 0.04f);
  const float a = RandomFloatInRange(0.7f, 1.0f);
  // Green follows red at 0.3, so only the brightness varies: 0.8 gives (0.8, 0.24, 0).
  SetColor(vec3(a, 0.3f * a, 0.0f));
}

void FireLightObject::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  LightObject::Save(&chunk);
  chunk.GetChunk()->WriteFloat(m_LastFlickerTime);
  chunk.GetChunk()->WriteFloat(m_FlickerInterval);
}

void FireLightObject::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  LightObject::Load(&chunk);
  m_LastFlickerTime = chunk.GetChunk()->ReadFloat();
  m_FlickerInterval = chunk.GetChunk()->ReadFloat();
}

void FireLightObject::DescribeState(std::string& out) { DescribeLight(*this, out); }
