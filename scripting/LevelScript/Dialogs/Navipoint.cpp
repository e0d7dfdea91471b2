/*
 * Keeps a graph of route points that the editor builds, the save file carries and a level script
 * can send a vehicle to. The two editor callbacks make the links through AddNeighbour, which
 * refuses null and repeated points, and mark the changed lists for saving. Save and Load mirror
 * each other field by field, and Load replaces the point's own data only after the whole record
 * has been read. Outside the editor a point is deactivated at creation and comes back into the
 * module while debug visualisation is on. The script action holds no route logic and hands the
 * chosen point to its target.
 */
#include "scripting/LevelScript/Dialogs/Navipoint.h"

#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/Game.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"

CRTTIGameScript<Navipoint> Navipoint::s_RTTI("Navipoint", Navipoint::kClassId, &Navipoint::RegisterFields,
                                             &EditorRenderableObject::s_RTTI);
CRTTIInterface iact_ChangeNavipoint::s_RTTI("iact_ChangeNavipoint");
CRTTIInterface iact_ChangeAINode::s_RTTI("iact_ChangeAINode");
CRTTIGameScript<act_ChangeNavipoint> act_ChangeNavipoint::s_RTTI("act_ChangeNavipoint",
                                                                 act_ChangeNavipoint::kClassId,
                                                                 &act_ChangeNavipoint::RegisterFields,
                                                                 &Action::s_RTTI);

namespace {
// With no game object this is false, so callers then take the path of a running level.
bool InEditor() { return g_pGame && g_pGame->IsGameInEditor(); }
constexpr uint32_t kFlagNotInFrames = 1;
constexpr uint32_t kFlagsClearedAtCreation = 0x100000 | 0x10000000;
}  // namespace

void Navipoint::RegisterFields() {
  RTTIFields<Navipoint> fields(s_RTTI);
  fields.Pointers<qrv::vector<Navipoint*>, Navipoint>(&Navipoint::aNeighbours, s_RTTI, "aNeighbours",
                                                      "f:EDIT;e:EXPANDABLE|CONTEXT;c:NAVIPOINT;d:Next navipoints on path;");
  // The numbers must match ETransport, because the field stores the number. _ANY is a value of its
  // own, 4, and not the 3 that combining helicopter (1) and boat (2) would give.
  fields.EnumValue<ETransport>(&Navipoint::eTransport, "eTransport",
                               "f:EDIT;e:COMBO;c:NAVIPOINT;d:Type of transport for which this path is designed;",
                               {{2, "ETransport::_BOAT", ""}, {1, "ETransport::_HELICOPTER", ""}, {4, "ETransport::_ANY", ""}});
  fields.EnumValue<ENavipointAction>(&Navipoint::eAction, "eAction",
                                     "f:EDIT;e:COMBO|ADVANCED;c:NAVIPOINT;d:Action in navipoint;",
                                     {{0, "ENavipointAction::_NONE", ""},
                                      {1, "ENavipointAction::_LAND", ""},
                                      {2, "ENavipointAction::_TAKEOFF", ""}});
  fields.EnumValue<ENavipointLead>(
      &Navipoint::eLead, "eLead",
      "f:EDIT;e:COMBO;c:NAVIPOINT;d:Is navipoint part of route leading in or out of the mission;",
      {{0, "ENavipointLead::_UNDEFINED", ""},
       {1, "ENavipointLead::_LEAD_IN", ""},
       {2, "ENavipointLead::_LEAD_OUT", ""},
       {3, "ENavipointLead::_LEAD_IN_OUT", ""}});
  fields.Value<CRTTIFieldBool>(&Navipoint::bIsFirst, "bIsFirst",
                               "f:EDIT;e:CHECKBOX;c:NAVIPOINT;d:Is it first navipoint on route;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.Value<CRTTIFieldBool>(&Navipoint::bIsLast, "bIsLast",
                               "f:EDIT;e:CHECKBOX;c:NAVIPOINT;d:Is it last navipoint on route;")
      .Compress<bool>(4, false, true, 2, "bool");
}

void act_ChangeNavipoint::RegisterFields() {
  RTTIFields<act_ChangeNavipoint> fields(s_RTTI);
  fields.Pointer<iact_ChangeNavipoint>(&act_ChangeNavipoint::cTarget, iact_ChangeNavipoint::s_RTTI, "cTarget",
                                       "f:EDIT;e:BROWSE_OBJECT;d:Object to change its navipoint;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Pointer<Navipoint>(&act_ChangeNavipoint::cNewNavipoint, Navipoint::s_RTTI, "cNewNavipoint",
                            "f:EDIT;e:BROWSE_OBJECT;d:Navipoint to set;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Value<CRTTIFieldBool>(&act_ChangeNavipoint::bSetInNavipoint, "bSetInNavipoint",
                               "f:EDIT;e:CHECKBOX|ADVANCED;d:Shall vehicle be instatly set in new navipoint;")
      .Compress<bool>(4, false, true, 2, "bool");
}

// Links one way: the other point needs its own call to point back. A second call with the same
// point changes nothing, so callers need not check first. The point itself is not refused here;
// both editor callbacks rule that out before calling.
void Navipoint::AddNeighbour(Navipoint* navipoint) {
  if (!navipoint) return;
  for (const Navipoint* listed : aNeighbours) {
    if (listed == navipoint) return;
  }
  aNeighbours.push_back(navipoint);
}

// The game-wide switch is set even in the editor, where the method then stops and leaves the
// point's activation alone.
void Navipoint::SetDebugVisible(bool show) {
  if (g_pGame) g_pGame->SetRenderDebugVis(show);
  if (InEditor()) return;
  if (!show) {
    DeactivateOnModule();
    return;
  }
  ActivateOnModule();
  ClearFlag(kFlagNotInFrames);
}

void Navipoint::OnCreate() {
  EditorRenderableObject::OnCreate();
  SetMarks(SaveMarks::kSaveable);
  ClearFlag(kFlagsClearedAtCreation);
  if (!InEditor()) DeactivateOnModule();
  // This has to come after the deactivation above: if debug visualisation is already on when the
  // point is created, SetDebugVisible activates it again.
  auto* game = dynamic_cast<Game*>(g_pGame);
  if (game && game->IsDebugVisualisation()) SetDebugVisible(true);
}

// If A is told that B was added, B gets A and A gets B. Should B be told of A as well, the
// duplicate check keeps one link on each side. Both lists are marked, since saving one end alone
// would leave a one-way link in the level.
void Navipoint::OnEditorObjectAdd(IGSObject* added, bool flag) {
  if (flag) return;
  auto* navipoint = dynamic_cast<Navipoint*>(added);
  if (!navipoint || navipoint == this) return;
  navipoint->AddNeighbour(this);
  AddNeighbour(navipoint);
  navipoint->EditorMarkAttributeToSave("aNeighbours");
  EditorMarkAttributeToSave("aNeighbours");
}

// Told to the copy and to its source; only the copy links itself.
void Navipoint::OnEditorObjectClone(IGSObject* source, IGSObject* copy, bool keepLinks) {
  if (copy != static_cast<IGSObject*>(this)) return;
  if (auto* from = dynamic_cast<Navipoint*>(source); from && from != this) {
    // Without keepLinks the copy drops the neighbours it arrived with. A copy of B from the route
    // A-B-C is then linked to B alone; with keepLinks it has A and C too.
    if (!keepLinks) aNeighbours.clear();
    AddNeighbour(from);
    EditorMarkAttributeToSave("aNeighbours");
    // A copy of an end point must not claim to be an end itself, or the route would have two first
    // or two last points.
    bIsFirst = false;
    bIsLast = false;
  }
}

void Navipoint::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ControlObject::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  // Enums go out as plain integers, so their numeric values and the order of these writes are part
  // of the save format. Any change here needs the same change in Load.
  out->WriteInt(static_cast<int>(eTransport));
  out->WriteInt(static_cast<int>(eAction));
  out->WriteInt(static_cast<int>(eLead));
  out->WriteBool(bIsFirst);
  out->WriteBool(bIsLast);
  // The count goes before the references because Load sizes its loop by it.
  out->WriteInt(static_cast<int>(aNeighbours.size()));
  for (Navipoint* neighbour : aNeighbours) SgSaveObjectRef(&chunk, neighbour);
}

void Navipoint::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another id is left unread and the point keeps the values it has.
  if (chunk.GetID() != kSaveChunkId) return;
  ControlObject::Load(&chunk);
  ISGChunk* in = chunk.GetChunk();
  const int transport = in->ReadInt();
  const int action = in->ReadInt();
  const int lead = in->ReadInt();
  const bool first = in->ReadBool();
  const bool last = in->ReadBool();
  const int count = in->ReadInt();
  // Each reference takes at least one byte: a count past what is left is damage.
  if (in->Failed() || count < 0 || count > in->DataRemaining()) {
    // With a count of 500 and 12 bytes left, the loop below never starts: the rest of the chunk is
    // skipped and the fields declared in this class stay as they were.
    in->SkipToEnd();
    return;
  }
  qrv::vector<Navipoint*> neighbours;
  // A reference to something that is not a Navipoint becomes a null entry, so the list keeps its
  // saved length and its readers must expect nulls.
  for (int i = 0; i < count; ++i) neighbours.push_back(dynamic_cast<Navipoint*>(SgLoadObjectRef(&chunk)));
  if (in->Failed()) return;
  // From here on nothing can fail, so a record that breaks off halfway never leaves a mix of old
  // and loaded values in these six fields.
  eTransport = static_cast<ETransport>(transport);
  eAction = static_cast<ENavipointAction>(action);
  eLead = static_cast<ENavipointLead>(lead);
  bIsFirst = first;
  bIsLast = last;
  aNeighbours = neighbours;
}

// A null cNewNavipoint is passed on as it is; the target decides what that means.
void act_ChangeNavipoint::InvokeAction() {
  if (cTarget) cTarget->ChangeNavipoint(cNewNavipoint, bSetInNavipoint);
}

// A change without a vehicle to change is a level-data error.
int act_ChangeNavipoint::GetStatusEditor(const char* fieldName) {
  int status = Action::GetStatusEditor(fieldName);
  const bool whole = !fieldName;
  // A null fieldName asks about the whole action. Testing it first also keeps std::string from
  // being built from a null pointer. Status 2 replaces whatever the base class reported.
  if ((whole || std::string(fieldName) == "cTarget") && !cTarget) status = 2;
  return status;
}
