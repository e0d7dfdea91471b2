/*
 * Keeps the state of map locations and reports its changes to the objectives manager. A location
 * gets its manager through registration, and until then the calls that enable it, accomplish it or
 * set its state do nothing. Its place is either fixed or copied from a tracked object, once or by
 * a repeating call. Replication and loading do not write the live state directly: they go through
 * the same setters, so the manager hears of the differences. The derived object location takes
 * icon and activity from an attached object, and on clients retries until that object can be
 * linked.
 */
#include "games/RoriRUR/Game/Objectives/Location.h"

#include <cstdio>
#include <iterator>

#include "foundation/ConfigScriptParser.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Objectives/NetObjectives.h"
#include "games/RoriRUR/Game/Objectives/Objective.h"
#include "games/RoriRUR/Game/Objectives/ObjectivesManager.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/services/tools.h"

CRTTIInterface IObjectLocation::s_RTTI("IObjectLocation");
CRTTIGameScript<Location> Location::s_RTTI("Location", Location::kClassId, &Location::RegisterFields,
                                           &EditorLocation::s_RTTI);
CRTTIGameScript<ObjectLocation> ObjectLocation::s_RTTI("ObjectLocation", ObjectLocation::kClassId,
                                                       &ObjectLocation::RegisterFields, &Location::s_RTTI);

const CRTTIVoidMethod g_LocationUpdateObjectPosMethod(&Location::s_RTTI, "UpdateObjectPos",
                                                      &ScriptMethod<Location, &Location::UpdatePosition>);
// Lets a client call the resolve step again later while it waits for its object.
const CRTTIVoidMethod g_ObjectLocationResolveMethod(&ObjectLocation::s_RTTI, "OnReplicateResolve",
                                                    &ScriptMethod<ObjectLocation, &ObjectLocation::OnReplicateResolve>);

namespace {

constexpr uint32_t kLocationClassFlag = 0x10;
// An AI's head mark sits this far above the head before the correction.
constexpr float kHeadRaise = 40.0f;

}  // namespace

// The position in the table is the icon number, so entries must not be reordered, and new ones
// belong before the last. With 35 entries, -1 and 35 both fall back to entry 34.
const char* LocationIconBaseName(int icon) {
  static const char* const kNames[] = {
      "hud_icons_friendly", "hud_icons_friendly", "hud_icons_friendly", "hud_icons_friendly",
      "hud_icons_friendly", "hud_icons_gold", "hud_icons_flag_red", "hud_icons_flag_blue",
      "hud_icons_horse", "hud_icons_friendly", "hud_icons_friendly", "hud_arrow",
      "hud_arrow", "hud_icons_friendly", "hud_icons_dynamite", "hud_icons_friendly",
      "hud_icons_gold", "hud_icons_guns", "hud_icons_hat", "hud_icons_keys",
      "hud_icons_spawn", "hud_icons_star_gold", "hud_icons_star_silver", "hud_icons_hat",
      "hud_icons_horse", "hud_icons_lasso", "hud_mp_star_gold", "hud_mp_star_silver",
      "hud_icons_friendly", "hud_icons_friendly", "hud_icons_shield", "hud_icons_guns",
      "objective_done", "objective_failed", ""};
  constexpr int kLast = static_cast<int>(std::size(kNames)) - 1;
  return kNames[icon < 0 || icon > kLast ? kLast : icon];
}

// ---- Location --------------------------------------------------------------------------

void Location::RegisterFields() {
  RTTIFields<Location> fields(s_RTTI);
  s_RTTI.SetFlags(kLocationClassFlag);
  fields.Interface(iactnet_Objective::s_RTTI);
  // These fields are copies for the network; the live values sit in private members, so that a
  // received change has to pass through the setters.
  fields.Value<CRTTIFieldBool>(&Location::repl_Enabled, "repl_Enabled", "f:S_REPLICATE;");
  fields.Value<CRTTIFieldBool>(&Location::repl_Accomplished, "repl_Accomplished", "f:S_REPLICATE;");
  // Packed for states 0 to 5; a higher state would need a wider range here.
  fields.Value<CRTTIFieldInt>(&Location::repl_State, "repl_State", "f:S_REPLICATE;").Compress<int>(1, 0, 5, 0, "int");
}

// Locations always go into saves.
Location::Location() { SetMarks(SaveMarks::kSaveable); }

// Takes the settings placed in the level. A tracked object wins over the location's own pose, and
// a number of -1 is replaced by a fresh one. The start flag is merely stored: nothing is enabled
// here.
void Location::Register(ObjectivesManager* manager) {
  if (!manager) return;
  m_Manager = manager;
  if (GetLocationNumber() == -1) SetLocationNumber(TakePlacedObjectNumber());
  const int icon = static_cast<int>(eColor);
  if (cTrackedObject) {
    SetupTracked(GetLocationNumber(), sTipID.c_str(), icon, cTrackedObject, bTrackDynamic, bEnableOnStart);
  } else {
    SetupStatic(GetLocationNumber(), sTipID.c_str(), icon, GetWorldPosition(), GetForwardVector(), bEnableOnStart);
  }
}

void Location::Unregister() {
  if (!m_Manager) return;
  ObjectivesManager* manager = m_Manager;
  // Cleared before the manager is called, so if removal leads back here the second call returns at
  // once.
  m_Manager = nullptr;
  manager->RemoveLocation(this);
}

void Location::SetInfo(int id, const std::string& tipId, int icon, bool enableOnStart) {
  m_Id = id;
  m_TipId = tipId;
  m_Icon = icon;
  m_EnableOnStart = enableOnStart;
}

void Location::SetupTracked(int id, const std::string& tipId, int icon, ControlObject* object, bool dynamic,
                            bool enableOnStart) {
  SetInfo(id, tipId, icon, enableOnStart);
  SetTrackedObject(object, dynamic);
}

void Location::SetupStatic(int id, const std::string& tipId, int icon, const vec3& position, const vec3& direction,
                           bool enableOnStart) {
  SetInfo(id, tipId, icon, enableOnStart);
  SetStaticPose(position, direction);
}

void Location::SetTrackedObject(ControlObject* object, bool dynamic) {
  m_Tracked = object;
  // Has to be set before tracking starts, which reads it to decide between one update and a
  // repeating one.
  m_TrackDynamic = dynamic;
  SetTracking(true);
}

void Location::SetStaticPose(const vec3& position, const vec3& direction) {
  m_Position = position;
  m_Direction = direction;
}

vec3 Location::GetTrackedDirection() const {
  const ControlObject* tracked = m_Tracked.Get();
  return tracked ? tracked->GetForwardVector() : vec3(0.0f, 0.0f, 1.0f);
}

vec3 Location::GetTrackedPosition() const {
  const ControlObject* tracked = m_Tracked.Get();
  if (!tracked) return vec3(0.0f, 0.0f, 0.0f);
  if (tracked->IsNewAI()) {
    const auto* body = dynamic_cast<const IAIHeadPosition*>(tracked);
    vec3 head = body ? body->GetHeadPosition() : vec3(0.0f, 0.0f, 0.0f);
    // A head at exactly zero on all three axes means there is none yet, and the world position is
    // used instead.
    if (head.x != 0.0f || head.y != 0.0f || head.z != 0.0f) {
      // The correction is taken off here because UpdatePosition adds it again. With the head at
      // 170 and a correction of 10 this gives 200, stored as 210, which is 40 above the head
      // whatever the correction is.
      head.y += kHeadRaise - m_TrackedPosYCorrection;
      return head;
    }
  }
  return tracked->GetWorldPosition();
}

void Location::SetLayer(int layer) {
  if (!m_Manager || layer == static_cast<int>(m_Layer)) return;
  m_Layer = static_cast<ELocationLayer>(layer);
  m_Manager->OnLocationLayerChanged(this);
}

void Location::UpdatePosition() {
  // Once the tracked object is gone, the last position and direction stay as they were.
  if (!m_Tracked.Get()) return;
  const vec3 position = GetTrackedPosition();
  vec3 stored = position;
  stored.y += m_TrackedPosYCorrection;
  // Compared before the correction, as the tracked object reports it.
  vec3 reported = m_Position;
  // With an object at height 200 and a correction of 10 the stored height is 210; taking 10 off
  // gives 200 again, so an object at rest raises no change. Comparing 200 with 210 would report a
  // move on each call.
  reported.y -= m_TrackedPosYCorrection;
  if (position != reported) {
    m_Position = stored;
    OnPositionChanged();
  }
  const vec3 direction = GetTrackedDirection();
  if (direction != m_Direction) {
    m_Direction = direction;
    OnDirectionChanged();
  }
}

void Location::SetTracking(bool on) {
  if (!m_Tracked.Get()) return;
  // Any running repeat is dropped first, so switching tracking on twice does not leave two of
  // them.
  DisableCallMethod(&g_LocationUpdateObjectPosMethod);
  if (!on) return;
  UpdatePosition();
  // At 0.02 seconds this follows the object fifty times a second; an object not marked dynamic is
  // read just once, by the call above.
  if (m_TrackDynamic) CallMethodEvery(&g_LocationUpdateObjectPosMethod, kTrackingPeriod, kTrackingPeriod);
}

std::string Location::GetDebugText() const { return "LOC id:" + std::to_string(m_Id); }

// The tip in the player's language, led by the objective's number counted
// from 1 when the location shows it.
std::string Location::GetDisplayText() const {
  std::wstring text = g_pTools ? std::wstring(g_pTools->TranslateText(m_TipId.c_str()).c_str()) : std::wstring();
  const int number = GetNetObjectiveNumber();
  if (bShowObjectiveId && number >= 0) {
    const std::wstring lead = std::to_wstring(number + 1);
    // Index 2 leads the text with "3. "; without a translation the bare "3" is returned. Locations
    // outside a net objective report -1 and get no number.
    text = text.empty() ? lead : lead + L". " + text;
  }
  return ScriptWideToAnsi(text);
}

void Location::Enable() {
  if (!m_Manager) return;
  // Done before the early return, so enabling an enabled location still clears its displayed bit,
  // though the manager gets no second notice. Disable and Accomplish follow the same order.
  ClearDisplayed();
  if (m_Enabled) return;
  // Changed before the manager is told, so its handler already reads the new value.
  m_Enabled = true;
  m_Manager->OnLocationEnabled(this);
}

void Location::Disable() {
  if (!m_Manager) return;
  ClearDisplayed();
  if (!m_Enabled) return;
  m_Enabled = false;
  m_Manager->OnLocationDisabled(this);
}

void Location::Accomplish() {
  if (!m_Manager) return;
  ClearDisplayed();
  if (m_Accomplished) return;
  m_Accomplished = true;
  m_Manager->OnLocationAccomplished(this);
}

void Location::Unaccomplish() {
  // Unlike the three calls above, this leaves the displayed bit alone.
  if (!m_Manager || !m_Accomplished) return;
  m_Accomplished = false;
  m_Manager->OnLocationUnaccomplished(this);
}

void Location::SetState(int state) {
  if (!m_Manager || state == m_State) return;
  m_State = state;
  m_Manager->OnLocationStateChanged(this);
}

Objective* Location::GetObjective() const { return dynamic_cast<Objective*>(GetOwningObjective()); }

int Location::GetNetObjectiveTeam() const {
  const auto* net = dynamic_cast<const NetObjective*>(GetObjective());
  // -1 stands both for no objective and for one that is not a net objective.
  return net ? static_cast<int>(net->m_Team) : -1;
}

int Location::GetNetObjectiveNumber() const {
  auto* net = dynamic_cast<NetObjective*>(GetObjective());
  return net && m_Manager ? m_Manager->GetObjectiveIndex(net, true) : -1;
}

std::string Location::GetIconTextureSuffix() const { return ObjectiveStateName(m_State); }

qrv::string Location::GetDebugName() const {
  const std::string text = GetDebugText() + ", " + GetDisplayText() + ", icon: " + LocationIconBaseName(m_Icon) +
                           ", state: " + ObjectiveStateName(m_State);
  return qrv::string(text.c_str());
}

void Location::OnDestroy() {
  // Leaves the manager before the base class tears the object down, so the manager can still use
  // it during removal.
  Unregister();
  EditorLocation::OnDestroy();
}

void Location::OnReplicatePrepare() {
  repl_Accomplished = m_Accomplished;
  repl_Enabled = m_Enabled;
  repl_State = m_State;
}

void Location::OnReplicateResolve() {
  // Each setter does nothing without a manager, so the difference remains and is tried again at
  // the next resolve.
  if (repl_Accomplished != m_Accomplished) repl_Accomplished ? Accomplish() : Unaccomplish();
  if (repl_Enabled != m_Enabled) repl_Enabled ? Enable() : Disable();
  if (repl_State != m_State) SetState(repl_State);
}

void Location::Save(ISaveFile* file) {
  EditorLocation::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ISGChunk* out = chunk.GetChunk();
  // Load reads these three values in the same order and with the same types; change both together.
  out->WriteBool(m_Enabled);
  out->WriteBool(m_Accomplished);
  out->WriteInt(m_State);
}

void Location::Load(ISaveFile* file) {
  EditorLocation::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  ISGChunk* in = chunk.GetChunk();
  // Read into a holding copy, since the setters need a manager and that is looked up in PostLoad.
  // A failed read discards all three values rather than applying some of them.
  Loaded loaded;
  loaded.enabled = in->ReadBool();
  loaded.accomplished = in->ReadBool();
  loaded.state = in->ReadInt();
  loaded.valid = !in->Failed();
  if (loaded.valid) m_Loaded = loaded;
}

void Location::PostLoad() {
  EditorLocation::PostLoad();
  ObjectivesManager* manager = LevelObjectivesManager(this);
  if (!manager || !m_Loaded.valid) return;
  // Registration has to come before the setters below, which ignore calls without a manager.
  if (m_Manager != manager) Register(manager);
  // Restoring a save should not announce old events as new, so notices are muted and then put back
  // to their earlier setting, which may have been off.
  const bool notices = manager->GetNotificationsOn();
  manager->SetNotificationsOn(false);
  m_Loaded.enabled ? Enable() : Disable();
  m_Loaded.accomplished ? Accomplish() : Unaccomplish();
  SetState(m_Loaded.state);
  manager->SetNotificationsOn(notices);
  // Used up, so a later PostLoad without a new load does not bring back the old state.
  m_Loaded.valid = false;
}

void Location::DescribeState(std::string& out) {
  EditorLocation::DescribeState(out);
  const ControlObject* tracked = m_Tracked.Get();
  char text[200];
  std::snprintf(text, sizeof text, " id=%d icon=%d accomplished=%s state=%s tracked=%s", m_Id, m_Icon,
                m_Accomplished ? "yes" : "no", ObjectiveStateName(m_State), tracked ? tracked->GetName() : "none");
  out += text;
  if (!m_Manager) out += " unmanaged";
}

// ---- ObjectLocation ----------------------------------------------------------------------

void ObjectLocation::RegisterFields() {
  RTTIFields<ObjectLocation> fields(s_RTTI);
  fields.Pointer<IObjectLocation>(&ObjectLocation::repl_Object, IObjectLocation::s_RTTI, "repl_Object",
                                  "f:S_REPLICATE;")
      .Compress<int>(1, -1, 1000, 0, "int");
}

IObjectLocation* ObjectLocation::GetAttached() const {
  return dynamic_cast<IObjectLocation*>(m_Attached.Get());
}

// Held as the game object behind the interface, so the reference can follow its lifetime. Null, or
// something that is no game object, leaves the location unattached.
void ObjectLocation::Attach(IObjectLocation* object) { m_Attached = dynamic_cast<IGSObject*>(object); }

void ObjectLocation::Detach() { m_Attached = nullptr; }

bool ObjectLocation::UpdateFromObject() {
  IObjectLocation* object = GetAttached();
  if (!object) return false;
  bool changed = false;
  const bool active = object->IsLocationActive();
  // The icon is updated before the location is enabled, so the manager's handler sees the new one.
  // An inactive object is not asked, and its last icon stays.
  if (active && object->GetLocationIcon() != m_Icon) {
    m_Icon = object->GetLocationIcon();
    changed = true;
  }
  if (active != IsEnabled()) {
    active ? Enable() : Disable();
    changed = true;
  }
  return changed;
}

std::string ObjectLocation::GetDebugText() const { return "OBJLOC"; }

std::string ObjectLocation::GetDisplayText() const {
  const IObjectLocation* object = GetAttached();
  return object ? object->GetLocationName() + "_location" : std::string();
}

void ObjectLocation::OnReplicatePrepare() {
  Location::OnReplicatePrepare();
  // Written on the server alone; a client keeps the value it received.
  if (g_pGame && g_pGame->IsServer()) repl_Object = GetAttached();
}

// A client links the location to its object once the object knows it has
// one; until then it asks again. An object gone meanwhile ends the wait.
void ObjectLocation::OnReplicateResolve() {
  // Runs again on each retry, which is harmless because it acts on differences only.
  Location::OnReplicateResolve();
  if (g_pGame && g_pGame->IsServer()) return;
  DisableCallMethod(&g_ObjectLocationResolveMethod);
  // The field still names the awaited object, which has been deleted since.
  if (m_Awaited.IsLost() && repl_Object == m_AwaitedFace) repl_Object = nullptr;
  m_Awaited = nullptr;
  m_AwaitedFace = nullptr;
  if (!repl_Object || repl_Object == GetAttached()) return;
  // An object that has its location is handed to the manager for linking; otherwise it is
  // remembered and this method is called again after 0.1 seconds.
  if (repl_Object->GetObjectLocation()) {
    if (ObjectivesManager* manager = LevelObjectivesManager(this)) manager->AdoptObjectLocation(this, repl_Object);
    return;
  }
  m_Awaited = dynamic_cast<IGSObject*>(repl_Object);
  m_AwaitedFace = repl_Object;
  CallMethodIn(&g_ObjectLocationResolveMethod, kResolveRetry);
}
