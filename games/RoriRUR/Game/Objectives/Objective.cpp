/*
 * Holds an objective's live state and changes it through switches that share one pattern: leave
 * when there is no manager or nothing would change, write the field, stamp the time, tell the
 * manager. Register() must come first, since it supplies the manager and copies the designer's
 * fields. Replication and loading go through the same switches, so the manager hears of their
 * changes too, and both set the change time after them because the switches overwrite it. The
 * designer's base class keeps the linked locations' pointers back to their objective.
 */
#include "games/RoriRUR/Game/Objectives/Objective.h"

#include <cstdio>

#include "games/RoriRUR/Game/Objectives/ObjectivesManager.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/World/LevelLocations.h"

CRTTIGameScript<EditorObjective> EditorObjective::s_RTTI("EditorObjective", EditorObjective::kClassId,
                                                         &EditorObjective::RegisterFields, &GameObject::s_RTTI);
CRTTIGameScript<Objective> Objective::s_RTTI("Objective", Objective::kClassId, &Objective::RegisterFields,
                                             &EditorObjective::s_RTTI);

namespace {

// Objectives and locations share this mark of their class records.
constexpr uint32_t kObjectiveClassFlag = 0x10;

void ObjectiveFlag(RTTIFields<EditorObjective>& fields, bool EditorObjective::*member, const char* name,
                   const char* text) {
  fields.Value<CRTTIFieldBool>(member, name, (std::string("f:EDIT;e:CHECKBOX;c:EDITOROBJECTIVE;d:") + text + ";").c_str())
      .Compress<bool>(4, false, true, 2, "bool");
}

}  // namespace

const char* ObjectiveStateName(int state) {
  static const char* const kNames[] = {"Normal", "InUse", "Finishing", "Accomplished", "Failed"};
  // SetState() takes whatever number a script, a save or the server gives, so the range is checked
  // here; the 5 has to follow the table's length.
  return state >= 0 && state < 5 ? kNames[state] : "Unknown";
}

// ---- EditorObjective ------------------------------------------------------------------

void EditorObjective::RegisterFields() {
  RTTIFields<EditorObjective> fields(s_RTTI);
  fields.Interface(iact_EnableDisable::s_RTTI);
  fields.Interface(iact_Accomplish::s_RTTI);
  fields.Value<CRTTIFieldInt>(&EditorObjective::iObjectiveOrderNumber, "iObjectiveOrderNumber",
                              "f:EDIT;e:EDIT;c:EDITOROBJECTIVE;d:Objective ordering number;");
  fields.String<qrv::string, &EditorObjective::sTextID>(
      "sTextID", "f:EDIT;e:EDIT;c:EDITOROBJECTIVE;d:Objective description - identifier from localized strings;");
  fields.String<qrv::string, &EditorObjective::sShortTextID>(
      "sShortTextID",
      "f:EDIT;e:EDIT;c:EDITOROBJECTIVE;d:Objective description (short version)- identifier from localized strings;");
  fields.Pointer<EditorLocation>(&EditorObjective::cLocation, EditorLocation::s_RTTI, "cLocation",
                                 "f:EDIT;e:BROWSE_OBJECT|CONTEXT;c:EDITOROBJECTIVE;d:Location that this objective is "
                                 "connected to;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Pointers<qrv::vector<EditorLocation*>, EditorLocation>(
      &EditorObjective::m_Locations, EditorLocation::s_RTTI, "m_Locations",
      "f:EDIT;e:EXPANDABLE;c:EDITOROBJECTIVE;d:Locations that this objective is connected to;");
  ObjectiveFlag(fields, &EditorObjective::bEnableOnStart, "bEnableOnStart",
                "Should objective be enabled on mission start");
  ObjectiveFlag(fields, &EditorObjective::bNotifyPlayer, "bNotifyPlayer",
                "Should player be notified about objective status change");
  ObjectiveFlag(fields, &EditorObjective::bNotifyAccomplish, "bNotifyAccomplish",
                "Should player be notified when objective accomplishes");
  ObjectiveFlag(fields, &EditorObjective::bPauseGame, "bPauseGame", "Should game be stopped when objective enables");
  ObjectiveFlag(fields, &EditorObjective::bShowTip, "bShowTip",
                "Should tip 'Press O for objectives' be shown when objective enables");
}

// The result is a fresh list, so callers can loop over it while the locations react. A location
// named in both places is listed twice.
qrv::vector<EditorLocation*> EditorObjective::LinkedLocations() const {
  qrv::vector<EditorLocation*> linked;
  if (cLocation) linked.push_back(cLocation);
  for (EditorLocation* location : m_Locations) {
    if (location) linked.push_back(location);
  }
  return linked;
}

void EditorObjective::OnCreate() {
  GameObject::OnCreate();
  // A location has one owner: when two objectives link the same one, the later created takes it
  // over, which is why OnDestroy() clears the pointer only if it still leads to this objective.
  for (EditorLocation* location : LinkedLocations()) location->SetOwningObjective(this);
}

// A location outliving its objective must not point at it.
void EditorObjective::OnDestroy() {
  for (EditorLocation* location : LinkedLocations()) {
    if (location->GetOwningObjective() == this) location->SetOwningObjective(nullptr);
  }
  GameObject::OnDestroy();
}

// ---- Objective --------------------------------------------------------------------------

void Objective::RegisterFields() {
  RTTIFields<Objective> fields(s_RTTI);
  s_RTTI.SetFlags(kObjectiveClassFlag);
  fields.Interface(iactnet_Objective::s_RTTI);
  // The replicated copies are kept apart from the live fields, so that OnReplicateResolve() can
  // compare the two and see what changed.
  fields.Value<CRTTIFieldBool>(&Objective::repl_Enabled, "repl_Enabled", "f:S_REPLICATE;");
  fields.Value<CRTTIFieldBool>(&Objective::repl_Accomplished, "repl_Accomplished", "f:S_REPLICATE;");
  fields.Value<CRTTIFieldInt>(&Objective::repl_State, "repl_State", "f:S_REPLICATE;");
  fields.Value<CRTTIFieldFloat>(&Objective::repl_LastChangeStateTime, "repl_LastChangeStateTime", "f:S_REPLICATE;");
}

// Copies the designer's fields, so a later edit to them is not seen until the next Register(). The
// enabled and accomplished flags, the state and the change time are not touched, so registering
// again keeps them.
void Objective::Register(ObjectivesManager* manager) {
  if (!manager) return;
  m_Manager = manager;
  // The managers sort by this id, so Register() has to run before AddObjective().
  m_Id = iObjectiveOrderNumber;
  m_TextId = sTextID.c_str();
  // With sTextID "A" and an empty sShortTextID, both texts are "A".
  m_ShortTextId = sShortTextID.empty() ? m_TextId : std::string(sShortTextID.c_str());
  m_PauseGame = bPauseGame;
  m_EnableOnStart = bEnableOnStart;
  m_NotifyPlayer = bNotifyPlayer;
  m_NotifyAccomplish = bNotifyAccomplish;
  m_ShowTip = bShowTip;
}

void Objective::Unregister() { m_Manager = nullptr; }

// Does not tell the manager: both versions of Accomplish() do that after a true result. False
// means the objective was accomplished already.
bool Objective::MarkAccomplished() {
  if (m_Accomplished) return false;
  m_Accomplished = true;
  TouchChangeTime();
  return true;
}

void Objective::TouchChangeTime() {
  if (m_Manager) m_LastChangeTime = m_Manager->GetTime();
}

std::string Objective::GetDebugText() const {
  return "OBJECTIVE id: " + std::to_string(m_Id) + ", name: " + m_TextId + ", state: " + ObjectiveStateName(m_State);
}

void Objective::Enable() {
  // m_Enabled begins as true, so enabling a fresh objective returns here and the manager is not
  // told.
  if (!m_Manager || m_Enabled) return;
  m_Enabled = true;
  TouchChangeTime();
  m_Manager->OnObjectiveEnabled(this);
}

void Objective::Disable() {
  if (!m_Manager || !m_Enabled) return;
  m_Enabled = false;
  TouchChangeTime();
  m_Manager->OnObjectiveDisabled(this);
}

void Objective::Accomplish() {
  if (m_Manager && MarkAccomplished()) m_Manager->OnObjectiveAccomplished(this);
}

void Objective::Unaccomplish() {
  if (!m_Manager || !m_Accomplished) return;
  m_Accomplished = false;
  TouchChangeTime();
  m_Manager->OnObjectiveUnaccomplished(this);
}

void Objective::SetState(int state) {
  if (!m_Manager || m_State == state) return;
  // Stored before the manager is told, so a nested SetState() with the same value from a callback
  // ends at the test above.
  m_State = state;
  TouchChangeTime();
  m_Manager->OnObjectiveStateChanged(this);
}

// Objectives always go into saves.
void Objective::OnCreate() {
  SetMarks(SaveMarks::kSaveable);
  EditorObjective::OnCreate();
}

// An objective going before its level leaves no trace in the manager.
void Objective::OnDestroy() {
  if (m_Manager) m_Manager->RemoveObjective(this);
  m_Manager = nullptr;
  EditorObjective::OnDestroy();
}

void Objective::OnReplicatePrepare() {
  repl_Accomplished = m_Accomplished;
  repl_Enabled = m_Enabled;
  repl_LastChangeStateTime = m_LastChangeTime;
  repl_State = m_State;
}

// The client's manager hears of the server's changes through the same
// operations the server's level script used.
void Objective::OnReplicateResolve() {
  // Without a manager the switches do nothing, so the difference stays and the next resolve tries
  // again.
  if (repl_State != m_State) SetState(repl_State);
  if (repl_Accomplished != m_Accomplished) repl_Accomplished ? Accomplish() : Unaccomplish();
  if (repl_Enabled != m_Enabled) repl_Enabled ? Enable() : Disable();
  // Comes last, because the switches above stamp the client's own time: if the server's change was
  // at 12.0 and the client applies it at 12.4, 12.0 is what stays.
  if (repl_LastChangeStateTime != m_LastChangeTime) m_LastChangeTime = repl_LastChangeStateTime;
}

void Objective::Save(ISaveFile* file) {
  GameObject::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ISGChunk* out = chunk.GetChunk();
  // Load() reads these four in the same order and with the same types; changing one side alone
  // would misread existing saves.
  out->WriteBool(m_Enabled);
  out->WriteBool(m_Accomplished);
  out->WriteInt(m_State);
  out->WriteFloat(m_LastChangeTime);
}

void Objective::Load(ISaveFile* file) {
  GameObject::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  ISGChunk* in = chunk.GetChunk();
  // Filled as a local first, so a chunk that fails to read leaves m_Loaded as it was instead of
  // half filled.
  Loaded loaded;
  loaded.enabled = in->ReadBool();
  loaded.accomplished = in->ReadBool();
  loaded.state = in->ReadInt();
  loaded.changeTime = in->ReadFloat();
  loaded.valid = !in->Failed();
  if (loaded.valid) m_Loaded = loaded;
}

void Objective::PostLoad() {
  GameObject::PostLoad();
  // While this is set, the base manager's callbacks leave the linked locations alone.
  m_Loading = true;
  ApplyLoaded();
  m_Loading = false;
}

// The save's state comes back without a word to the player: the manager's
// notices stay off while it is applied.
void Objective::ApplyLoaded() {
  ObjectivesManager* manager = LevelObjectivesManager(this);
  // With no manager yet, the values stay valid and wait for a later PostLoad().
  if (!manager || !m_Loaded.valid) return;
  // Sets the manager pointer, without which the switches below would do nothing; it does not put
  // the objective on the manager's list.
  Register(manager);
  const bool notices = manager->GetNotificationsOn();
  manager->SetNotificationsOn(false);
  const bool wasAccomplished = IsAccomplished();
  m_Loaded.enabled ? Enable() : Disable();
  m_Loaded.accomplished ? Accomplish() : Unaccomplish();
  SetState(m_Loaded.state);
  if (IsAccomplished() != wasAccomplished) m_Loaded.enabled ? Enable() : Disable();
  m_LastChangeTime = m_Loaded.changeTime;
  // Puts back the earlier setting, which may have been off already.
  manager->SetNotificationsOn(notices);
  // The values are used up: another PostLoad() without a new Load() applies nothing.
  m_Loaded.valid = false;
}

void Objective::DescribeState(std::string& out) {
  char text[160];
  std::snprintf(text, sizeof text, "objective=%d state=%s enabled=%s accomplished=%s changed=%.2f", m_Id,
                ObjectiveStateName(m_State), m_Enabled ? "yes" : "no", m_Accomplished ? "yes" : "no",
                m_LastChangeTime);
  out += text;
  if (!m_Manager) out += " unmanaged";
}
