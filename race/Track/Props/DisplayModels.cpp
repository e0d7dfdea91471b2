/*
 * Runs track decorations that react to the view camera or carry a text. AudienceModel and
 * FXEmitterKelvo work from repeating timers: a check measures the distance to the camera, and
 * animations or the effect go on or off by it. LabelledModelObject holds a text effect and the
 * template it was made from, builds both from its fields, and builds them anew after a load
 * because their ids are not saved. Its setters act on a live effect, so CreateText has to come
 * first. The classes that write a chunk of their own read it back in the order of writing.
 */
#include "race/Track/Props/DisplayModels.h"

#include <cmath>
#include <cstring>
#include <string>

#include "foundation/Random.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/level/level.h"
#include "platform/engine/media/fx_manager.h"
#include "race/Quad/Rider/RaceCarDriver.h"

namespace {

// The camera the player looks through.
IBaseCamera* ViewCamera(const IGSObject& object) {
  // Gives null when the object has no level, so both callers test the camera before they measure
  // anything.
  ILevel* level = object.GetLevel();
  return level ? level->GetViewCamera(0) : nullptr;
}

float Distance(const vec3& a, const vec3& b) {
  const vec3 d(a.x - b.x, a.y - b.y, a.z - b.z);
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

}  // namespace

// ---- AudienceModel ----

CRTTIGameScript<AudienceModel> AudienceModel::s_RTTI("AudienceModel", AudienceModel::kClassId,
                                                     &AudienceModel::RegisterFields, &ModelObject::s_RTTI);

void AudienceModel::RegisterFields() {
  RTTIFields<AudienceModel> fields(s_RTTI);
  fields.String<qrv::string, &AudienceModel::m_Idleanim>("m_Idleanim",
                                                         "f:EDIT;d:Name of the idle animation sequence;");
  fields.String<qrv::string, &AudienceModel::m_Actionanim>("m_Actionanim",
                                                           "f:EDIT;d:Name of the action animation sequence;");
  fields.Value<CRTTIFieldFloat>(&AudienceModel::m_ActionInterval, "m_ActionInterval",
                                "f:EDIT;d: Name of the action animation sequence; ");
  fields.Value<CRTTIFieldFloat>(&AudienceModel::m_Distance, "m_Distance",
                                "f:EDIT;d:Name of the action animation sequence;  ");
}

const CRTTIVoidMethod g_AudiencePlayAnimIdleMethod(&AudienceModel::s_RTTI, "PlayAnimIdle",
                                                   &ScriptMethod<AudienceModel, &AudienceModel::PlayAnimIdle>);
const CRTTIVoidMethod g_AudiencePlayAnimActionMethod(&AudienceModel::s_RTTI, "PlayAnimAction",
                                                     &ScriptMethod<AudienceModel, &AudienceModel::PlayAnimAction>);
const CRTTIVoidMethod g_AudiencePreparePlayAnimActionMethod(
    &AudienceModel::s_RTTI, "PreparePlayAnimAction", &ScriptMethod<AudienceModel, &AudienceModel::PreparePlayAnimAction>);
// CheckDistance returns a bool, so the timer is bound to the void wrapper, which drops the result
// and keeps the side effects.
const CRTTIVoidMethod g_AudienceCheckDistanceMethod(&AudienceModel::s_RTTI, "CheckDistance",
                                                    &ScriptMethod<AudienceModel, &AudienceModel::CheckDistanceMethod>);

// A cheer never overlaps the next: the interval outlasts the animation. The
// model's creation loads the mesh that knows the animation's length.
void AudienceModel::OnCreate() {
  ModelObject::OnCreate();
  const float actionLength = GetAnimLength(m_Actionanim.c_str());
  // With the default interval of 5 s, a 4 s clip changes nothing, while a 6 s clip raises the
  // interval to 9.5 s. The margin of 3.5 s is more than the 2 s by which two random delays can
  // differ, so a raised interval still leaves a pause between cheers.
  if (actionLength > m_ActionInterval) m_ActionInterval = actionLength + kActionIntervalMargin;
  CallMethodIn(&g_AudiencePlayAnimIdleMethod, 0.0f);
  CallMethodEvery(&g_AudiencePreparePlayAnimActionMethod, m_ActionInterval, 0.0f);
  CallMethodEvery(&g_AudienceCheckDistanceMethod, kDistanceCheckInterval, 0.0f);
}

// More than a test: it also stops the animations of a far crowd and wakes one that has come near
// again. Without a camera it returns false and leaves the flag and the animations as they are.
bool AudienceModel::CheckDistance() {
  const IBaseCamera* camera = ViewCamera(*this);
  if (!camera) return false;
  const float d = Distance(camera->GetPosition(), GetWorldPosition());
  if (d > m_Distance) {
    m_Far = true;
    // Repeated at each check while the crowd is far, not just when the limit is crossed.
    StopAllAnim(-1, true);
  } else {
    // Scheduled instead of called, because PlayAnimIdle itself calls CheckDistance: with m_Far
    // still true here, a direct call would come back to this line without end.
    if (m_Far) CallMethodIn(&g_AudiencePlayAnimIdleMethod, 0.0f);
    m_Far = false;
  }
  return d < m_Distance;
}

void AudienceModel::PlayAnimIdle() {
  if (CheckDistance()) ModelPlayAnimByName(this, m_Idleanim.c_str(), nullptr);
}

// A cheer that falls due while the camera is far is dropped, not put off. The repeating timer
// plans the next one regardless.
void AudienceModel::PlayAnimAction() {
  if (CheckDistance()) PlayAnim(m_Actionanim.c_str(), "", false, 0.0f);
}

// Seeded from the level's clock as written, so crowds placed alike cheer
// alike; on a stream of the crowd's own, so the race's shared stream (the AI
// riders' draws) never learns that a crowd stands by the track.
void AudienceModel::PreparePlayAnimAction() {
  const ILevel* level = GetLevel();
  // The tick count is cut to 32 bits before it becomes the seed; without a level the seed is 0.
  const int64_t ticks = level ? static_cast<int32_t>(level->GetAbsoluteTickCount()) : 0;
  // The delay lies within a second of the interval: 5 s gives 4 to 6 s. An interval of 0.4 s would
  // give a low end of -0.6 s, which is raised to 0.
  const float low = std::max(m_ActionInterval - 1.0f, 0.0f);
  const float high = m_ActionInterval + 1.0f;
  const float delay = m_Cheers.Run([ticks, low, high] {
    RandomSetSeed(ticks);
    return RandomFloatInRange(low, high);
  });
  CallMethodIn(&g_AudiencePlayAnimActionMethod, delay);
}

// ---- LabelledModelObject ----

CRTTIGameScript<LabelledModelObject> LabelledModelObject::s_RTTI("LabelledModelObject", LabelledModelObject::kClassId,
                                                                 &LabelledModelObject::RegisterFields,
                                                                 &ModelObject::s_RTTI);

void LabelledModelObject::RegisterFields() {
  RTTIFields<LabelledModelObject> fields(s_RTTI);
  fields.String<qrv::string, &LabelledModelObject::m_FXName>("m_FXName",
                                                             "f:EDIT;d:Name of the fx with text style definition;");
  fields.String<qrv::string, &LabelledModelObject::m_DefaultText>("m_DefaultText", "f:EDIT;d:Default text;");
  fields.Value<CRTTIFieldVec3>(&LabelledModelObject::m_Direction, "m_Direction", "f:EDIT;d:Up direction of the text;");
  fields.Value<CRTTIFieldVec3>(&LabelledModelObject::m_OffsetDirection, "m_OffsetDirection",
                               "f:EDIT;d:Offset direction;");
  fields.Value<CRTTIFieldFloat>(&LabelledModelObject::m_PerLetterOffset, "m_PerLetterOffset",
                                "f:EDIT;d:Offset per letter;");
  fields.Value<CRTTIFieldVec4>(&LabelledModelObject::m_DefaultColor, "m_DefaultColor", "f:EDIT;d:Color of the text;");
  fields.Value<CRTTIFieldBool>(&LabelledModelObject::m_Test, "m_Test", "f:EDIT;d:Test fx;")
      .Compress<bool>(4, false, true, 2, "bool");
}

const CRTTIVoidMethod g_LabelledModelObjectReloadTextMethod(
    &LabelledModelObject::s_RTTI, "ReloadText", &ScriptMethod<LabelledModelObject, &LabelledModelObject::ReloadText>);

// Row 3 of the matrix holds the element's translation. A mesh without the text element is allowed
// and gives a default vector.
vec3 LabelledModelObject::GetTextAnchor() const {
  const int element = GetElementID(kTextElement);
  return element >= 0 ? GetElementLocalMatrix(element).GetRow(3) : vec3();
}

// Does not remove an earlier label, so its callers here run DestroyText first; otherwise the old
// ids would be overwritten and could no longer be released.
void LabelledModelObject::CreateText() {
  // Read before SetText runs below, which places the label relative to this anchor.
  m_TextAnchor = GetTextAnchor();
  IFXManager& fx = engine::FXManager();
  m_TextDefinition = fx.LoadTemplate(m_FXName.c_str());
  // An id below 1 means there is no template. The effect id then stays 0, and the setters do
  // nothing.
  if (m_TextDefinition < 1) return;
  m_TextEffect = fx.CreateEffect(m_TextDefinition, 0, 0, -1, 0);
  fx.AttachEffect(m_TextEffect, GetID());
  SetTextDirection(m_Direction);
  SetText(m_DefaultText.c_str());
  SetTextColor(m_DefaultColor.x, m_DefaultColor.y, m_DefaultColor.z, m_DefaultColor.w);
}

// Can be called at any time, also twice or before a label exists: ids of 0 are skipped, and both
// are zeroed at the end. The effect goes before the template it was made from.
void LabelledModelObject::DestroyText() {
  IFXManager& fx = engine::FXManager();
  if (m_TextEffect > 0) fx.RemoveEffect(m_TextEffect);
  if (m_TextDefinition > 0) fx.ReleaseTemplate(m_TextDefinition);
  m_TextEffect = 0;
  m_TextDefinition = 0;
}

void LabelledModelObject::SetTextDirection(const vec3& up) {
  // Without a live effect the new direction is not even stored, so a call made before CreateText
  // is lost. The text and colour setters do the same.
  if (m_TextEffect <= 0) return;
  m_Direction = up;
  engine::FXManager().SetUpDirection(m_TextEffect, up);
}

// The label moves along its offset direction as it grows, so a longer text
// stays centred where the artist meant it.
void LabelledModelObject::SetText(const char* text) {
  if (m_TextEffect <= 0) return;
  // The copy must come before m_DefaultText is assigned: CreateText and ReloadText pass that
  // string's own buffer, which the assignment may free. A null text becomes an empty one.
  const std::string shown = text ? text : "";
  m_DefaultText = qrv::string(shown.c_str());
  // With an offset of 2 per letter and the default direction (-1, 0, 0), a text of 6 letters moves
  // 12 units along negative x. At the default offset of 0 the label stays on its anchor.
  const float shift = m_PerLetterOffset * static_cast<float>(shown.size());
  const vec3 at(m_TextAnchor.x + m_OffsetDirection.x * shift, m_TextAnchor.y + m_OffsetDirection.y * shift,
                m_TextAnchor.z + m_OffsetDirection.z * shift);
  IFXManager& fx = engine::FXManager();
  fx.SetPosition(m_TextEffect, at, 0, 0);
  // Widens byte by byte without decoding, so the label gets as many letters as the shift above
  // counted.
  const std::wstring wide(shown.begin(), shown.end());
  fx.SetText(m_TextEffect, wide.c_str());
}

void LabelledModelObject::SetTextColor(float r, float g, float b, float a) {
  if (m_TextEffect <= 0) return;
  m_DefaultColor = vec4(r, g, b, a);
  engine::FXManager().SetColour(m_TextEffect, r, g, b, a);
}

// Pushes the current fields to the existing effect. A changed m_FXName has no effect here, since
// the template is loaded only in CreateText.
void LabelledModelObject::ReloadText() {
  SetTextDirection(m_Direction);
  SetText(m_DefaultText.c_str());
  SetTextColor(m_DefaultColor.x, m_DefaultColor.y, m_DefaultColor.z, m_DefaultColor.w);
}

void LabelledModelObject::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  resources.push_back(m_FXName);
}

void LabelledModelObject::OnCreate() {
  // The model's creation comes first because the anchor is looked up on an element of its mesh.
  ModelObject::OnCreate();
  DestroyText();
  CreateText();
  SetMarks(SaveMarks::kSaveable);
}

// In the editor the label shows only with m_Test set. The old one is removed either way, so
// building again with the switch off clears it.
void LabelledModelObject::OnCreateEditor() {
  EnableHierarchySerialization(false);
  DestroyText();
  if (m_Test) CreateText();
}

// The values carry no names in the chunk, so their order is the format: a change here needs the
// same change in Load.
void LabelledModelObject::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ModelObject::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  out->WriteVec3(m_TextAnchor);
  out->WriteBool(m_Test);
  out->WriteString(m_FXName.c_str());
  out->WriteString(m_DefaultText.c_str());
  out->WriteVec3(m_Direction);
  out->WriteVec3(m_OffsetDirection);
  out->WriteFloat(m_PerLetterOffset);
}

void LabelledModelObject::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another id is left before anything is read, and the fields keep their present
  // values.
  if (chunk.GetID() != kSaveChunkId) return;
  ModelObject::Load(&chunk);
  ISGChunk* in = chunk.GetChunk();
  m_TextAnchor = in->ReadVec3();
  m_Test = in->ReadBool();
  m_FXName = qrv::string(in->ReadString().c_str());
  m_DefaultText = qrv::string(in->ReadString().c_str());
  m_Direction = in->ReadVec3();
  m_OffsetDirection = in->ReadVec3();
  m_PerLetterOffset = in->ReadFloat();
}

// The effect and template ids still belong to the label from before the load, so that one is
// removed and a new one is built from the loaded fields.
void LabelledModelObject::PostLoad() {
  ModelObject::PostLoad();
  DestroyText();
  CreateText();
}

// ---- FXEmitterKelvo ----

CRTTIGameScript<FXEmitterKelvo> FXEmitterKelvo::s_RTTI("FXEmitterKelvo", FXEmitterKelvo::kClassId,
                                                       &FXEmitterKelvo::RegisterFields, &FXEmitter::s_RTTI);

void FXEmitterKelvo::RegisterFields() {
  RTTIFields<FXEmitterKelvo> fields(s_RTTI);
  fields.Value<CRTTIFieldFloat>(&FXEmitterKelvo::m_Distance, "m_Distance", "f:EDIT;e:EDIT;");
}

const CRTTIVoidMethod g_FXEmitterKelvoCheckMethod(&FXEmitterKelvo::s_RTTI, "Check",
                                                  &ScriptMethod<FXEmitterKelvo, &FXEmitterKelvo::Check>);

void FXEmitterKelvo::OnActivateOnModule() {
  FXEmitter::OnActivateOnModule();
  CallMethodEvery(&g_FXEmitterKelvoCheckMethod, kCheckInterval, 0.0f);
}

// Stopping for distance keeps the running flag: the script's start stands.
void FXEmitterKelvo::Check() {
  const IBaseCamera* camera = ViewCamera(*this);
  if (!camera) return;
  const float d = Distance(GetWorldPosition(), camera->GetPosition());
  // A false flag means the effect was not started or a script stopped it; coming near must not
  // start it then.
  if (!m_Running) return;
  if (d < m_Distance) {
    // Called at each check within the distance, not only on the way in.
    Start();
    return;
  }
  Stop();
  // Set again after Stop, because a false flag would make the next check return early and the
  // effect would stay off when the camera comes back.
  m_Running = true;
}

// ---- ModelObjectKelvo ----

CRTTIGameScript<ModelObjectKelvo> ModelObjectKelvo::s_RTTI("ModelObjectKelvo", ModelObjectKelvo::kClassId,
                                                           &NoRTTIFields, &ModelObject::s_RTTI);

// ---- Parachute ----

CRTTIGameScript<Parachute> Parachute::s_RTTI("Parachute", Parachute::kClassId, &NoRTTIFields, &ModelObject::s_RTTI);

void Parachute::OnCreate() {
  ModelObject::OnCreate();
  SetMarks(SaveMarks::kSaveable);
}

void Parachute::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  resources.push_back("parachute_war.MSH;skins=default");
  resources.push_back("Parachute_Open.wav");
  resources.push_back("Parachute_Flying.wav");
}

void Parachute::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ModelObject::Save(&chunk);
  // The rider is written as a reference to another object, not as part of the parachute.
  SgSaveObjectRef(&chunk, m_Driver);
  chunk.GetChunk()->WriteInt(m_State);
  chunk.GetChunk()->WriteFloat(m_Value);
}

void Parachute::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  ModelObject::Load(&chunk);
  // The cast leaves the rider null when the reference is empty or leads to an object of another
  // class.
  m_Driver = dynamic_cast<RaceCarDriver*>(SgLoadObjectRef(&chunk));
  m_State = chunk.GetChunk()->ReadInt();
  m_Value = chunk.GetChunk()->ReadFloat();
}
