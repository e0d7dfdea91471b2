/*
 * Runs a light's colour and scale fades and saves their progress. Starting a fade stores its step
 * and arms a periodic script method, and each tick advances the progress until it reaches 1 and
 * the method disarms itself. Progress below 1 therefore means that a timer is running, which is
 * how a new fade knows to cancel the old one first. Colour ticks measure elapsed time, while scale
 * ticks each count as one fixed period.
 */
#include "games/RoriRUR/Game/Object/LightObject.h"

#include <algorithm>

namespace {

// "m_MaxDistance" hands every new value to the engine's light as well.
class LightMaxDistanceField final : public CRTTIFieldFloat {
 public:
  float GetValue(const CRTTIObject* object) const override {
    const auto* light = dynamic_cast<const LightObject*>(object);
    return light ? light->GetMaxDistanceField() : 0.0f;
  }
  void SetValue(CRTTIObject* object, const float& value) const override {
    if (auto* light = dynamic_cast<LightObject*>(object)) light->SetMaxDistanceField(value);
  }
};

vec3 ClampColour(const vec3& colour) {
  return vec3(std::clamp(colour.x, 0.0f, 1.0f), std::clamp(colour.y, 0.0f, 1.0f), std::clamp(colour.z, 0.0f, 1.0f));
}

// Zero maps to zero, so an axis scaled to nothing does not cause a division by zero.
float LightReciprocal(float value) { return value != 0.0f ? 1.0f / value : 0.0f; }

}  // namespace


CRTTIGameScript<LightObject> LightObject::s_RTTI("LightObject", LightObject::kClassId, &LightObject::RegisterFields,
                                                 &EditorRenderableObject::s_RTTI, ILightObject::GetNativeClass());
void LightObject::RegisterFields() {
  RTTIFields<LightObject> fields(s_RTTI);
  fields.Interface(iact_EnableDisable::s_RTTI);
  rtti_registration::AddField(s_RTTI, new LightMaxDistanceField, "m_MaxDistance",
                              "F:EDIT;E:SHOW_DESCRIPTION;D:Max distance;");
}
const CRTTIVoidMethod g_LightObjectSetColorExeMethod(&LightObject::s_RTTI, "SetColorExe",
                                                     &ScriptMethod<LightObject, &LightObject::SetColorExe>);
const CRTTIVoidMethod g_LightObjectSetScaleExeMethod(&LightObject::s_RTTI, "SetScaleExe",
                                                     &ScriptMethod<LightObject, &LightObject::SetScaleExe>);

LightObject::LightObject() {
  editorMeshName = "dynamiclight_omni.msh";
  // Hands the default to the engine's light, so that the field and the light agree before any
  // level data arrives.
  SetMaxDistance(m_MaxDistance);
}

void LightObject::SetMaxDistanceField(float distance) {
  m_MaxDistance = distance;
  SetMaxDistance(distance);
}

// Replaces a running fade, starting from the colour the light has at this moment rather than from
// the old target.
void LightObject::SetColorFade(const vec3& target, float time) {
  if (colorProgress < 1.0f) DisableCallMethod(&g_LightObjectSetColorExeMethod);
  targetColor = target;
  lastColorTickTime = static_cast<float>(GetTime());
  // Written as a negated comparison so that a NaN time also takes the immediate path.
  if (!(time > 0.0f)) {
    // With progress already at 1, the direct call below takes the finishing branch and sets the
    // target without arming a timer.
    colorProgress = 1.0f;
    SetColorExe();
    return;
  }
  colorProgress = 0.0f;
  colorFadeTime = time;
  // The whole colour difference is kept here; SetColorExe scales it by the share of the fade that
  // has passed.
  colorStep = target - GetColor();
  CallMethodEvery(&g_LightObjectSetColorExeMethod, tickPeriod, 0.0f);
}

void LightObject::SetColorExe() {
  const float now = static_cast<float>(GetTime());
  // The share of the fade since the last tick. In a 2 second fade, a tick after 0.05 s gives
  // 0.025, and one delayed to 0.1 s gives 0.05, so late ticks catch up.
  const float step = (now - lastColorTickTime) / colorFadeTime;
  lastColorTickTime = now;
  colorProgress += step;
  vec3 colour;
  if (colorProgress >= 1.0f) {
    colorProgress = 1.0f;
    // The last tick takes the target itself, so rounding from the many small additions does not
    // remain in the final colour.
    colour = targetColor;
    DisableCallMethod(&g_LightObjectSetColorExeMethod);
  } else {
    colour = GetColor() + colorStep * step;
  }
  SetColor(ClampColour(colour));
}

void LightObject::SetScaleFade(float target, float time) {
  if (scaleProgress < 1.0f) DisableCallMethod(&g_LightObjectSetScaleExeMethod);
  // A fade without a length finishes on its first tick instead of dividing by zero.
  if (!(time > 0.0f)) time = tickPeriod;
  scaleProgress = 0.0f;
  scaleFadeTime = time;
  scaleVector = GetLocalScale();
  // Unlike colorStep, this is the change for a single tick: from scale 1 to 3 in 1 second, each
  // axis gains 2 * 0.05 = 0.1 per tick.
  scaleStep = (vec3(target, target, target) - scaleVector) * (tickPeriod / time);
  CallMethodEvery(&g_LightObjectSetScaleExeMethod, tickPeriod, 0.0f);
}

// Without a positive duration this applies the scale at once and leaves no timer behind, whereas
// SetScaleFade would wait for a tick.
void LightObject::FadeToScale(float scale, float seconds) {
  if (seconds > 0.0f) {
    SetScaleFade(scale, seconds);
    return;
  }
  if (scaleProgress < 1.0f) DisableCallMethod(&g_LightObjectSetScaleExeMethod);
  // Marks the fade as finished, so a later call does not try to cancel a timer that is no longer
  // armed.
  scaleProgress = 1.0f;
  scaleStep = vec3();
  scaleVector = vec3(scale, scale, scale);
  SetLocalScale(scaleVector);
}

void LightObject::SetScaleExe() {
  scaleProgress = std::min(scaleProgress + tickPeriod / scaleFadeTime, 1.0f);
  SetLocalScale(vec3(LightReciprocal(scaleVector.x), LightReciprocal(scaleVector.y), LightReciprocal(scaleVector.z)));
  scaleVector += scaleStep;
  SetLocalScale(scaleVector);
  if (scaleProgress >= 1.0f) DisableCallMethod(&g_LightObjectSetScaleExeMethod);
}

// The order of the writes is the format; Load must read the same values in the same sequence.
void LightObject::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ControlObject::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  out->WriteVec3(colorStep);
  out->WriteFloat(colorFadeTime);
  out->WriteFloat(colorProgress);
  out->WriteVec3(targetColor);
  out->WriteFloat(lastColorTickTime);
  out->WriteVec3(scaleStep);
  out->WriteVec3(scaleVector);
  out->WriteFloat(scaleFadeTime);
  out->WriteFloat(scaleProgress);
  out->WriteBool(IsDynLightEnabled());
}

void LightObject::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  ControlObject::Load(&chunk);
  ISGChunk* in = chunk.GetChunk();
  colorStep = in->ReadVec3();
  colorFadeTime = in->ReadFloat();
  colorProgress = in->ReadFloat();
  targetColor = in->ReadVec3();
  lastColorTickTime = in->ReadFloat();
  scaleStep = in->ReadVec3();
  scaleVector = in->ReadVec3();
  scaleFadeTime = in->ReadFloat();
  scaleProgress = in->ReadFloat();
  // The switch goes through the engine call rather than a field, so the light itself is turned on
  // or off.
  EnableDynLight(in->ReadBool());
}
