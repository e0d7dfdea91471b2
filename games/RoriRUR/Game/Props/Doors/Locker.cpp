/*
 * Runs a locker whose doors open and close by animation and whose shelves are filled at random
 * when it is created. Creation collects the door elements of the mesh by name prefix, pairs each
 * with a handle the player can use, then draws an item or nothing for each placeholder. Use and
 * the open-close interface start a door's animation, and the end of that animation settles its
 * state. While a door moves, the object's extents are refitted after each update until a timed
 * call stops it. Door records and interaction elements share one index, so the two lists must be
 * built together and in the same order.
 */
#include "games/RoriRUR/Game/Props/Doors/Locker.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/Actors/ActorSinglePhysics.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Props/Doors/RandomItemizer.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/ode_physics_bind.h"

CRTTIGameScript<Locker> Locker::s_RTTI("Locker", Locker::kClassId, &Locker::RegisterFields, &TriggerObject::s_RTTI);

const CRTTIVoidMethod g_LockerEndAdjustingExtentsMethod(&Locker::s_RTTI, "EndAdjustingExtents",
                                                        &ScriptMethod<Locker, &Locker::EndAdjustingExtents>);

namespace {

constexpr const char* kItemSeparators = " ,%";
// An AI body, which a locker lets fall out once dead, is looked up by name:
// the AI characters are built apart from the props.
constexpr const char* kAIHumanClass = "NewAIHuman";
// Items lie on their shelf within this much of the placeholder, across and deep.
constexpr float kItemSpreadX = 15.0f;
constexpr float kItemSpreadZ = 7.0f;

// The zero character is ruled out first because strchr also finds the terminator of the separator
// string.
bool IsItemSeparator(char c) { return c != '\0' && std::strchr(kItemSeparators, c) != nullptr; }

// Maximal runs of separators and of other characters, both kept.
std::vector<std::string> ItemRuns(const std::string& list) {
  // "A%30,B%70" gives the seven runs A, %, 30, a comma, B, % and 70. Neighbouring separators stay
  // together in a single run.
  std::vector<std::string> runs;
  for (size_t i = 0; i < list.size();) {
    const bool separator = IsItemSeparator(list[i]);
    size_t end = i;
    while (end < list.size() && IsItemSeparator(list[end]) == separator) ++end;
    runs.push_back(list.substr(i, end - i));
    i = end;
  }
  return runs;
}

void AddIfRegistered(RandomItemizer& itemizer, const std::string& name, int weight) {
  // A name without a registered class never enters the draw, so it takes no share of the chances
  // from the others.
  if (!name.empty() && engine::rtti::FindClassByName(name.c_str())) itemizer.Add(name, weight);
}

// The number at the end of an element's name (its longest run of trailing
// digits); -1 without one.
int TrailingNumber(const char* name) {
  // "door07" gives 7 and "door" gives -1. A null name counts as empty, and the cast to unsigned
  // char is needed because isdigit is undefined for negative values.
  const size_t length = name ? std::strlen(name) : 0;
  size_t start = length;
  while (start > 0 && std::isdigit(static_cast<unsigned char>(name[start - 1]))) --start;
  return start == length ? -1 : std::atoi(name + start);
}

}  // namespace

void Locker::RegisterFields() {
  RTTIFields<Locker> fields(s_RTTI);
  fields.Interface(iact_OpenClose::s_RTTI);
  fields.String<qrv::string, &Locker::sDoorElementMask>(
      "sDoorElementMask", "f:EDIT;c:LOCKER;d:Prefix of doors element name (postfix must be '00' - '99');");
  fields.String<qrv::string, &Locker::sHandleElementMask>(
      "sHandleElementMask",
      "f:EDIT;c:LOCKER;d:Prefix of handle to open/close door element name (postfix must be '00' - '99');");
  fields.String<qrv::string, &Locker::sPlaceholdersMask>(
      "sPlaceholdersMask", "f:EDIT;c:LOCKER;d:Prefix of dummies with positions of items inside;");
  fields.String<qrv::string, &Locker::sOpenSound>("sOpenSound", "f:EDIT;e:BROWSE_SOUND;c:LOCKER;");
  fields.String<qrv::string, &Locker::sCloseSound>("sCloseSound", "f:EDIT;e:BROWSE_SOUND;c:LOCKER;");
  fields.String<qrv::string, &Locker::sDefaultItems>("sDefaultItems", "f:EDIT;c:LOCKER;");
  fields.Value<CRTTIFieldInt>(&Locker::nItemsChance, "nItemsChance",
                              "f:EDIT;c:LOCKER;d:Chance to find item on single shelf [%];");
}

void Locker::OnCreate() {
  TriggerObject::OnCreate();
  SetGSOFlags(1);
  SetFlag(0x102029);
  ClearFlag(0x4);
  SetCollType(1);
  SetTraceCollType(5);
  // A negative chance stands for "not set on this locker" and takes the level's value. A chance of
  // 0 is a real setting and stays, which leaves the shelves empty.
  if (auto* single = dynamic_cast<BrimelModuleSingle*>(GetLevel()); single && nItemsChance < 0) {
    nItemsChance = single->nLockerItemsChance;
  }
  BuildDoors();
  FillWithItems();
}

void Locker::OnActivateOnModule() {
  TriggerObject::OnActivateOnModule();
  // The locker may be activated more than once, and the flag keeps it from registering a second
  // frame handler.
  if (m_bFrameHandler) return;
  RegisterFrameHandler(kFrameHandlerKind);
  m_bFrameHandler = true;
}

void Locker::BuildDoors() {
  ClearInteractionElements();
  m_Doors.clear();
  // The cached pair refers to the lists just cleared and would otherwise answer with an old index.
  m_CachedElement = m_CachedDoor = -1;
  std::vector<int> doors;
  FindElementsByPrefix(sDoorElementMask.c_str(), doors, this);
  for (const int element : doors) {
    const char* name = GetElementName(element);
    const int number = TrailingNumber(name);
    int handle = element;
    // A door finds its handle by number, written with at least two digits: door 7 looks for the
    // handle mask followed by "07", door 12 for "12". A door without a number or without a
    // matching handle element is used by its own element.
    if (number >= 0 && !sHandleElementMask.empty()) {
      char suffix[16];
      std::snprintf(suffix, sizeof suffix, number < 10 ? "0%d" : "%d", number);
      const int found = GetElementID((std::string(sHandleElementMask.c_str()) + suffix).c_str());
      if (found >= 0) handle = found;
    }
    // One interaction element is added for each door record, in the same pass. GetDoorIndex
    // returns the position in the element list as the door's index, so skipping either one would
    // make handles work the wrong doors.
    AddInteractionElement(handle, kHandleDistance);
    Door door;
    door.openAnim = GetAnimID(element, "open");
    door.closeAnim = GetAnimID(element, "close");
    SetAnimMorphTime(element, 0.1f, true, 0);
    SetAnimMorphTime(element, 0.1f, true, 0);
    m_Doors.push_back(door);
  }
}

// Remembers the last element found, as the use, icon and reason queries all ask for the active
// one. An element that is no handle gives -1 and is not remembered.
int Locker::GetDoorIndex(int element) {
  if (element == m_CachedElement) return m_CachedDoor;
  const std::vector<int>& listed = GetListedElements();
  for (size_t i = 0; i < listed.size(); ++i) {
    if (listed[i] != element) continue;
    m_CachedElement = element;
    m_CachedDoor = static_cast<int>(i);
    return m_CachedDoor;
  }
  return -1;
}

void Locker::StartDoorMove(int door, int animation, const qrv::string& sound, int state) {
  ModelPlayAnimLooped(this, 1, animation);
  if (!sound.empty()) PlaySound3DAt(sound.c_str(), false, 1.0f, -1.0f, vec3(), 1.0f);
  m_Doors[door].state = state;
  m_bAdjustingExtents = true;
  // Cancels the stop still pending from an earlier move, which would otherwise end the refitting
  // in the middle of this one.
  DisableCallMethod(&g_LockerEndAdjustingExtentsMethod);
  // The refitting outlasts the animation by a second: a move of 1.5 seconds is followed for 2.5.
  // Without an animation the length counts as 0 and one second remains.
  const float length = animation >= 0 ? GetAnimLength(animation) : 0.0f;
  CallMethodIn(&g_LockerEndAdjustingExtentsMethod, (length > 0.0f ? length : 0.0f) + 1.0f);
  if (HasPhysicsBind()) OdePhysicsBind()->Wake();
  ReleaseDeadBodies();
}

// Takes a door that is closed or still closing, so a direct call can turn a moving door round.
// Use, Open and Toggle pass only doors at rest. An index out of range is ignored.
void Locker::OpenDoor(int door) {
  if (door < 0 || door >= static_cast<int>(m_Doors.size())) return;
  const int state = m_Doors[door].state;
  if (state == DOOR_OPENED || state == DOOR_OPENING) return;
  StartDoorMove(door, m_Doors[door].openAnim, sOpenSound, DOOR_OPENING);
}

void Locker::CloseDoor(int door) {
  if (door < 0 || door >= static_cast<int>(m_Doors.size())) return;
  const int state = m_Doors[door].state;
  if (state == DOOR_CLOSED || state == DOOR_CLOSING) return;
  StartDoorMove(door, m_Doors[door].closeAnim, sCloseSound, DOOR_CLOSING);
}

// A dead AI body shut in the locker falls out when a door moves.
void Locker::ReleaseDeadBodies() {
  const CRTTI* aiHuman = engine::rtti::FindClassByName(kAIHumanClass);
  if (!aiHuman) return;
  // Works on a copy of the list, because detaching a child changes the parent's children while the
  // loop is running.
  const std::vector<IControlObject*> children = GetChildren();
  for (IControlObject* child : children) {
    auto* pawn = dynamic_cast<Pawn*>(child);
    if (!pawn || !pawn->GetRTTI()->FromClass(aiHuman) || !pawn->IsDead()) continue;
    const int physics = pawn->GetWorkingPhysicsType();
    // Only a body with no physics of its own is let go.
    if (physics != 0) continue;
    pawn->EnableRendering(false);
    pawn->DetachFromParent();
  }
}

void Locker::EndAdjustingExtents() { m_bAdjustingExtents = false; }

void Locker::OnPostUpdate() {
  TriggerObject::OnPostUpdate();
  // The base update runs first, so the extents are fitted to the elements as they stand after it.
  if (m_bAdjustingExtents) AdjustExtentsToAllElements(true, true);
}

void Locker::OnAnimEnd(const char* animation) {
  TriggerObject::OnAnimEnd(animation);
  const int id = animation ? GetAnimID(animation) : -1;
  // An unknown animation gives -1, which would otherwise match a door that lacks the animation and
  // carries -1 itself.
  if (id < 0) return;
  for (Door& door : m_Doors) {
    // State and animation must both match. The end of a closing animation therefore cannot mark a
    // door as settled that has since begun to open.
    if (door.state == DOOR_OPENING && door.openAnim == id) door.state = DOOR_OPENED;
    if (door.state == DOOR_CLOSING && door.closeAnim == id) door.state = DOOR_CLOSED;
  }
}

// A door in motion ignores the use, but the call still returns the type it was given, or 1 where
// none was given.
int Locker::Use(IUsingActor* player, int type) {
  (void)player;
  const int door = GetDoorIndex(GetActiveElement());
  if (door >= 0) {
    if (m_Doors[door].state == DOOR_CLOSED) {
      OpenDoor(door);
    } else if (m_Doors[door].state == DOOR_OPENED) {
      CloseDoor(door);
    }
  }
  return type == kUseTypeNone ? 1 : type;
}

int Locker::GetIconUse(IUsingActor* player) {
  (void)player;
  const int door = GetDoorIndex(GetActiveElement());
  if (door < 0) return -1;
  if (m_Doors[door].state == DOOR_CLOSED) return static_cast<int>(EIconUse::OPEN);
  if (m_Doors[door].state == DOOR_OPENED) return static_cast<int>(EIconUse::CLOSE);
  return -1;
}

// Answers 1 for a handle whose door is at rest and 2 for a moving door or an element that is no
// handle, the same cases in which GetIconUse has an icon or none.
int Locker::GetCantUseReason(IUsingActor* player) {
  (void)player;
  const int door = GetDoorIndex(GetActiveElement());
  const bool still = door >= 0 && (m_Doors[door].state == DOOR_CLOSED || m_Doors[door].state == DOOR_OPENED);
  return still ? 1 : 2;
}

void Locker::Open(EOpenDirection direction) {
  (void)direction;
  for (size_t i = 0; i < m_Doors.size(); ++i) {
    if (m_Doors[i].state == DOOR_CLOSED) OpenDoor(static_cast<int>(i));
  }
}

void Locker::Close(EOpenDirection direction) {
  (void)direction;
  for (size_t i = 0; i < m_Doors.size(); ++i) {
    if (m_Doors[i].state == DOOR_OPENED) CloseDoor(static_cast<int>(i));
  }
}

// Each door turns over by its own state, so a locker with one door open and one closed swaps them.
// Doors in motion are passed over.
void Locker::Toggle(EOpenDirection direction) {
  (void)direction;
  for (size_t i = 0; i < m_Doors.size(); ++i) {
    if (m_Doors[i].state == DOOR_CLOSED) {
      OpenDoor(static_cast<int>(i));
    } else if (m_Doors[i].state == DOOR_OPENED) {
      CloseDoor(static_cast<int>(i));
    }
  }
}

bool Locker::IsOpened() const {
  // One door that is closed or still moving makes the answer false. A locker without doors counts
  // as opened.
  for (const Door& door : m_Doors) {
    if (door.state != DOOR_OPENED) return false;
  }
  return true;
}

// Each entry is a class name, a percent sign and a weight, with commas between entries. The weight
// carries over to the next entry: in "A%30,B" both get 30. False means that a percent sign ended
// the list with no weight after it.
bool Locker::ReadItemList(const std::string& list, RandomItemizer& itemizer) {
  const std::vector<std::string> runs = ItemRuns(list);
  std::string name;
  int weight = 0;
  for (size_t i = 0; i < runs.size(); ++i) {
    const std::string& run = runs[i];
    if (run == "%") {
      if (i + 1 == runs.size()) return false;
      weight = std::atoi(runs[++i].c_str());
    } else if (run == " ") {
      continue;
    } else if (run == ",") {
      AddIfRegistered(itemizer, name, weight);
    } else {
      name = run;
    }
  }
  // No comma follows the last entry, so it is added here. For an empty list the name is empty too
  // and nothing is added.
  AddIfRegistered(itemizer, name, weight);
  return true;
}

void Locker::FillWithItems() {
  m_PlacedItems.clear();
  if (sDefaultItems.empty()) return;
  RandomItemizer itemizer;
  // A list that fails to parse leaves the whole locker empty, even if its first entries were read,
  // since they went into a local itemizer that is dropped here.
  if (!ReadItemList(sDefaultItems.c_str(), itemizer)) return;
  itemizer.Finish();
  std::vector<int> placeholders;
  FindElementsByPrefix(sPlaceholdersMask.c_str(), placeholders, this);
  for (const int placeholder : placeholders) {
    // The props' stream: two runs of a level fill their lockers alike, and
    // no race draw moves.
    const std::string picked = PropRandom([&] { return RandomInt(100) < nItemsChance ? itemizer.Pick() : std::string(); });
    if (!picked.empty()) PlaceItem(placeholder, picked);
  }
}

// An item name no class answers to places nothing.
void Locker::PlaceItem(int placeholder, const std::string& className) {
  CRTTI* record = engine::rtti::FindClassByName(className.c_str());
  if (!record) return;
  // An item draws as it is made, on the props' stream like its shelf. It is
  // named after its locker and shelf, so the dump tells whose it is.
  const std::string name = std::string(GetName()) + ":" + GetElementName(placeholder);
  IGSObject* created = PropRandom([&] { return CreateObject(record, true, name.c_str()); });
  auto* item = dynamic_cast<ControlObject*>(created);
  if (!item) return;
  if (!item->IsInvObject()) return;
  const vec3 at = PropRandom([] {
    // x is drawn in a statement of its own because C++ leaves the order of evaluating arguments
    // open, and the stream must give x and z the same draws every time.
    const float x = RandomFloatInRange(-kItemSpreadX, kItemSpreadX);
    return vec3(x, 0.0f, RandomFloatInRange(-kItemSpreadZ, kItemSpreadZ));
  });
  item->SetLocalMatrix(mtx43());
  mtx43 local;
  local.SetRow(3, at);
  item->SetLocalMatrix(local);
  // Only an item that was really attached is recorded, and by ID, so the list holds no pointer
  // that could outlive the item.
  if (AttachChildToMeshElement(item, placeholder, false)) m_PlacedItems.push_back(item->GetID());
}

void Locker::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  resources.push_back(sOpenSound);
  resources.push_back(sCloseSound);
}

// The base object's data goes first, then the number of doors and their states, and Load must read
// in that order. Animation numbers are not written, as BuildDoors looks them up from the mesh.
void Locker::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  TriggerObject::Save(&chunk);
  ISGChunk* c = chunk.GetChunk();
  c->WriteInt(static_cast<int>(m_Doors.size()));
  for (const Door& door : m_Doors) c->WriteInt(door.state);
}

void Locker::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  TriggerObject::Load(&chunk);
  ISGChunk* c = chunk.GetChunk();
  const int count = c->ReadCount(ESGValue::Int);
  // A bad count leaves the doors as they were built, though the base object has been loaded by
  // then.
  if (count < 0 || c->Failed()) return;
  // Doors already built keep their animation numbers through the resize, and the loop replaces
  // only their states.
  m_Doors.resize(static_cast<size_t>(count));
  for (Door& door : m_Doors) {
    const int state = c->ReadInt();
    // A state outside the known range becomes closed, so a damaged value cannot leave a door in a
    // state that no method handles.
    door.state = state >= DOOR_CLOSED && state <= DOOR_CLOSING ? state : DOOR_CLOSED;
  }
}

void Locker::DescribeState(std::string& out) {
  TriggerObject::DescribeState(out);
  int open = 0;
  for (const Door& door : m_Doors) open += door.state == DOOR_OPENED ? 1 : 0;
  char text[96];
  std::snprintf(text, sizeof text, " doors=%zu open=%d items=%zu [", m_Doors.size(), open, m_PlacedItems.size());
  out += text;
  for (size_t i = 0; i < m_PlacedItems.size(); ++i) {
    // An item that no longer exists in the level is written as "-", so the list still shows as
    // many entries as the count before it.
    const IGSObject* item = GetLevel() ? GetLevel()->GetObjectByID(m_PlacedItems[i]) : nullptr;
    if (i) out += ",";
    out += item ? item->GetClassNameA() : "-";
  }
  out += "]";
}
