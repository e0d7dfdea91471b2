/*
 * Links waypoints into paths, each holding a list of commands, a terrain type and a waiting time.
 * Creation puts a waypoint that has a successor into a shared registry, and destruction takes it
 * out again, so the registry holds the starting point of each link. Outside the editor, waypoints
 * are deactivated unless debug display is on. The editor callbacks extend a path by changing the
 * successor and marking that field to be saved.
 */
#include "games/RoriRUR/Game/World/DSMWaypoint.h"

#include <algorithm>
#include <cstdio>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/Game.h"
#include "scripting/LevelScript/Action.h"

CRTTIAbstract<DSMCommandParameters> DSMCommandParameters::s_RTTI("DSMCommandParameters", DSMCommandParameters::kClassId,
                                                                 &NoRTTIFields, &GameObject::s_RTTI);
CRTTIAbstract<DSMCommand> DSMCommand::s_RTTI("DSMCommand", DSMCommand::kClassId, &DSMCommand::RegisterFields,
                                             &GameObject::s_RTTI);
CRTTIGameScript<DSMCommandAI> DSMCommandAI::s_RTTI("DSMCommandAI", DSMCommandAI::kClassId,
                                                   &DSMCommandAI::RegisterFields, &DSMCommand::s_RTTI);
CRTTIGameScript<DSMWaypoint> DSMWaypoint::s_RTTI("DSMWaypoint", DSMWaypoint::kClassId, &DSMWaypoint::RegisterFields,
                                                 &EditorRenderableObject::s_RTTI);

namespace {
// GetCommandName returns a reference, so the empty answer needs a string that outlives the call.
const std::string& EmptyCommandName() {
  static const std::string empty;
  return empty;
}

std::vector<ControlObject*>& Registry() {
  // Allocated once and not deleted, so waypoints destroyed during program exit can still reach the
  // registry whatever the order of static destruction.
  static auto* registry = new std::vector<ControlObject*>;
  return *registry;
}
}  // namespace

// ---- commands ---------------------------------------------------------------------

void DSMCommand::RegisterFields() { s_RTTI.SetFlags(Action::kBaseClassFlag); }

const std::string& DSMCommand::GetCommandName() const { return EmptyCommandName(); }

// m_CommandIndex is a position in this list: 0 is "UpsetBeh" and 2 is "MoveTo". Reordering the
// names would change the meaning of stored indices. The list is static, so the character pointers
// RegisterFields takes from it stay valid.
const std::vector<std::string>& DSMCommandAI::CommandNames() {
  static const std::vector<std::string> names = {"UpsetBeh", "LoiterBeh", "MoveTo"};
  return names;
}

void DSMCommandAI::RegisterFields() {
  RTTIFields<DSMCommandAI> fields(s_RTTI);
  std::vector<RTTIEnumValue> values;
  const std::vector<std::string>& names = CommandNames();
  for (size_t i = 0; i < names.size(); ++i) values.push_back({static_cast<int>(i), names[i].c_str(), ""});
  fields.EnumValue(&DSMCommandAI::m_CommandIndex, "m_CommandIndex", "f:EDIT;e:COMBO;", values);
}

const std::string& DSMCommandAI::GetCommandName() const {
  const std::vector<std::string>& names = CommandNames();
  // An index outside 0 to 2 gives the empty name. The negative test runs first because the cast
  // would make such an index very large.
  if (m_CommandIndex < 0 || static_cast<size_t>(m_CommandIndex) >= names.size()) return EmptyCommandName();
  return names[static_cast<size_t>(m_CommandIndex)];
}

// ---- waypoints --------------------------------------------------------------------

void DSMWaypoint::RegisterFields() {
  using W = DSMWaypoint;
  RTTIFields<W> f(s_RTTI);
  f.Pointers<qrv::vector<DSMCommand*>, DSMCommand>(&W::m_Commands, DSMCommand::s_RTTI, "m_Commands",
                                                   "f:EDIT;e:EXPANDABLE;");
  f.Pointer(&W::m_Next, s_RTTI, "m_Next",
            "f:EDIT;e:BROWSE_OBJECT|CONTEXT;c:DSM_WAYPOINT;d:Next waypoint on path;")
      .Compress<int>(1, -1, 1000, 0, "int");
  f.EnumValue(&W::m_TerrainType, "m_TerrainType", "f:EDIT;c:TERRAIN TYPE;d:Terrain type;",
              {{0, "EOffroadTerrainType::DUST", ""},
               {1, "EOffroadTerrainType::WATER", ""},
               {2, "EOffroadTerrainType::MIRE", ""}});
  f.Value<CRTTIFieldFloat>(&W::m_WaitTime, "m_WaitTime", "f:EDIT;d:Waiting time for the AI after reaching this waypoint;");
}

DSMWaypoint::DSMWaypoint() { editorMeshName = qrv::string("DSMWaypoint.msh"); }

const std::vector<ControlObject*>& DSMWaypoint::PathRegistry() { return Registry(); }

void DSMWaypoint::OnCreate() {
  EditorRenderableObject::OnCreate();
  ClearFlag(kCreateClearedFlags);
  // With no game object at all the waypoint is deactivated too. This comes before the debug check,
  // since ShowDebug(true) activates it again.
  if (!(g_pGame && g_pGame->IsGameInEditor())) DeactivateOnModule();
  const auto* game = dynamic_cast<const Game*>(g_pGame);
  if (game && game->IsDebugVisualisation()) ShowDebug(true);
  // The last waypoint of a path has no successor and is left out. The link is tested once, at
  // creation.
  if (m_Next) Registry().push_back(this);
}

void DSMWaypoint::OnDestroy() {
  std::vector<ControlObject*>& registry = Registry();
  // A waypoint that was not registered matches nothing, and erasing the empty range does no harm.
  // Removal comes before the base class's destruction, so the list does not keep a pointer to a
  // destroyed object.
  registry.erase(std::remove(registry.begin(), registry.end(), static_cast<ControlObject*>(this)), registry.end());
  EditorRenderableObject::OnDestroy();
}

void DSMWaypoint::ShowDebug(bool show) {
  // The game's debug switch is set even in the editor; the return below then leaves the waypoint's
  // own activation alone there.
  if (g_pGame) g_pGame->SetRenderDebugVis(show);
  if (g_pGame && g_pGame->IsGameInEditor()) return;
  if (!show) {
    DeactivateOnModule();
    return;
  }
  ActivateOnModule();
  // A waypoint shown for debugging is there to be seen, so its collision flag is dropped once it
  // is active.
  ClearFlag(kControlFlagCollision);
}

DSMCommand* DSMWaypoint::GetCommand(int index) const {
  // An index out of range gives null. A slot within range may be null as well, as DescribeState
  // allows for, so callers must test the result either way.
  if (index < 0 || static_cast<size_t>(index) >= m_Commands.size()) return nullptr;
  return m_Commands[static_cast<size_t>(index)];
}

void DSMWaypoint::OnEditorObjectAdd(IGSObject* added, bool flag) {
  (void)flag;
  // Objects of other types leave the link as it was. A newly added waypoint becomes the successor,
  // which grows the path from this one.
  auto* next = dynamic_cast<DSMWaypoint*>(added);
  if (!next) return;
  m_Next = next;
  EditorMarkAttributeToSave("m_Next");
}

void DSMWaypoint::OnEditorObjectClone(IGSObject* source, IGSObject* copy, bool flag) {
  // The flag decides whether the source's successor is taken over or the link is cleared. If the
  // copy is a waypoint, the second step then overrides that result, whatever the flag says.
  if (auto* from = dynamic_cast<DSMWaypoint*>(source)) {
    m_Next = flag ? from->m_Next : nullptr;
    EditorMarkAttributeToSave("m_Next");
  }
  if (auto* clone = dynamic_cast<DSMWaypoint*>(copy)) {
    m_Next = clone;
    EditorMarkAttributeToSave("m_Next");
  }
}

void DSMWaypoint::DescribeState(std::string& out) {
  std::string commands;
  for (DSMCommand* command : m_Commands) {
    // The comma goes in front of an entry once there is text before it, so a MoveTo command
    // followed by an empty slot reads "MoveTo,none".
    if (!commands.empty()) commands += ",";
    commands += command ? command->GetCommandName() : std::string("none");
  }
  char text[200];
  // The command list can be of any length, so the size limit of snprintf is what holds the text to
  // 199 characters.
  std::snprintf(text, sizeof text, "next=%s commands=[%s] terrain=%d wait=%.2fs", m_Next ? m_Next->GetName() : "none",
                commands.c_str(), static_cast<int>(m_TerrainType), m_WaitTime);
  out += text;
}
