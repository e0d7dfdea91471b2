/*
 * Passes script commands on to a list of AI characters and folds their answers into one. Commands
 * and questions mostly run through ForEachMember, which skips empty entries, while the list itself
 * keeps those entries so that positions and counts stay put. OnCreate gives the members a pointer
 * back to the group, and OnDestroy takes it away again. Deaths come in through OnMemberDied, which
 * runs the designer's action lists and sets a saved flag once nobody is left alive.
 */
#include "games/RoriRUR/Game/AI/Groups/AIGroup.h"

#include <cstdint>
#include <cstdio>

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/Object/EditorLinks.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/core/rtti_field.h"
#include "platform/engine/level/control_object.h"
#include "scripting/LevelScript/Action.h"
#include "scripting/LevelScript/Vehicles/VehicleFaces.h"

CRTTIInterface IGroup::s_RTTI("IGroup");
CRTTIGameScript<AIGroup> AIGroup::s_RTTI("AIGroup", AIGroup::kClassId, &AIGroup::RegisterFields,
                                         &EditorRenderableObject::s_RTTI);

namespace {

// The faces scripts look the group up by, in the group's order.
constexpr const char* kAIGroupFaces[] = {"IGroup", "IFreezable", "iact_Freeze", "IObjCount",
                                         "iact_EnableDisable", "IDestroyTarget",   "iact_ChangeWaypoint",
                                         "ipar_DamageThreshold", "ipar_DisableTeleport", "IAIGroup"};

// Adapter from the script system's plain object pointer to the group; an object of another class
// is ignored.
void AIGroupDisappearScript(CRTTIObject* object) {
  if (auto* group = dynamic_cast<AIGroup*>(object)) group->Disappear();
}

}  // namespace

const CRTTIVoidMethod g_AIGroupDisappearMethod(&AIGroup::s_RTTI, "Disappear", &AIGroupDisappearScript);

void AIGroup::RegisterFields() {
  using G = AIGroup;
  RTTIFields<G> f(s_RTTI);
  for (const char* name : kAIGroupFaces) {
    // A face that is not registered under its name is skipped without an error, so a misspelt
    // entry in the list shows up only as a failed lookup later.
    if (CRTTI* face = engine::rtti::FindClassByName(name)) f.Interface(*face);
  }
  f.Pointers<qrv::vector<NewAI*>, NewAI>(&G::aMembers, NewAI::s_RTTI, "aMembers",
                                         "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT|CONTEXT;c:MEMBERS;");
  f.Pointer<IWaypoint>(&G::cWaypoint, IWaypoint::s_RTTI, "cWaypoint",
                       "f:EDIT;e:BROWSE_OBJECT|CONTEXT;c:AIGROUP;d:Reference to first group Waypoint. If not null, "
                       "overwrites AIs cWaypoint;")
      .Compress<int>(1, -1, 1000, 0, "int");
  f.Value<CRTTIFieldBool>(&G::bDisappearOnStart, "bDisappearOnStart", "f:EDIT;c:AIGROUP;")
      .Compress<bool>(4, false, true, 2, "bool");
  f.Pointers<ActionList, Action>(&G::aOnDie, Action::s_RTTI, "aOnDie",
                                 "f:EDIT;e:EXPANDABLE;c:AIGROUP;d:Actions preformed when all members of group die;");
  f.Pointers<ActionList, Action>(&G::aOnSingleMemberDie, Action::s_RTTI, "aOnSingleMemberDie",
                                 "f:EDIT;e:EXPANDABLE;c:AIGROUP;d:Actions preformed when a single member of group "
                                 "dies;");
  DeclareEditorLink(s_RTTI, "cWaypoint", 0, vec3(1.0f, 1.0f, 1.0f), 0);
  DeclareEditorLink(s_RTTI, "aMembers", 0, vec3(0.0f, 1.0f, 1.0f), 0);
}

AIGroup::AIGroup() { editorMeshName = qrv::string("AIGroup.msh"); }

void AIGroup::OnCreate() {
  EditorRenderableObject::OnCreate();
  // The members need this pointer before play starts, and OnDestroy relies on it to tell which
  // members still belong here.
  ForEachMember([this](NewAI& member) { member.SetAIGroup(this); });
  SetFlag(kCreatedFlag);
  // The all-dead flag changes in play: the group is saved with the level's
  // objects.
  SetMarks(SaveMarks::kSaveable);
}

void AIGroup::OnPostCreate() {
  EditorRenderableObject::OnPostCreate();
  if (!aMembers.empty()) {
    CenterOnMembers();
    if (cWaypoint) {
      ForEachMember([this](NewAI& member) {
        // The group's waypoint only fills a gap: a member with a current or a home waypoint keeps
        // its own.
        if (!member.GetCurrentWaypoint() && !member.GetHomeWaypoint()) member.OverwriteWaypoint(cWaypoint);
      });
    }
  }
  // Runs even for a group without members, and goes through the registered method rather than a
  // direct call.
  if (bDisappearOnStart) CallMethodIn(&g_AIGroupDisappearMethod, 0.0f);
}

void AIGroup::OnDestroy() {
  // Members outliving the group (a level's teardown order) must not report
  // to it.
  ForEachMember([this](NewAI& member) {
    // A member that has since been given to another group keeps that group's pointer.
    if (member.GetAIGroup() == this) member.SetAIGroup(nullptr);
  });
  EditorRenderableObject::OnDestroy();
}

// Moves the group to the mean position of its members. With members at x = 2 and x = 4 and one
// empty entry, count is 2, share is 0.5 and the group lands at x = 3.
void AIGroup::CenterOnMembers() {
  vec3 sum(0.0f, 0.0f, 0.0f);
  int count = 0;
  ForEachMember([&sum, &count](NewAI& member) {
    sum = sum + member.GetWorldPosition();
    ++count;
  });
  // Without this return, a list holding only empty entries would divide by zero.
  if (count == 0) return;
  const float share = 1.0f / static_cast<float>(count);
  SetWorldPosition(vec3(sum.x * share, sum.y * share, sum.z * share));
}

// One pass finds out both whether the reporter is in the list and whether anybody still lives. The
// reporter must already answer IsDead with true when it calls, or the group does not count as all
// dead. When the last of three members dies, aOnSingleMemberDie runs first and aOnDie after it;
// the two earlier deaths run only the first list.
void AIGroup::OnMemberDied(NewAI* member) {
  if (m_AllDead || aMembers.empty()) return;
  bool isMember = false;
  bool allDead = true;
  for (NewAI* entry : aMembers) {
    if (!entry) continue;
    if (entry == member) isMember = true;
    if (!entry->IsDead()) allDead = false;
  }
  if (!isMember) return;
  RunActionChain(aOnSingleMemberDie);
  if (!allDead) return;
  // Set before the actions run, so a death reported from inside aOnDie returns at the top and
  // cannot start the list again.
  m_AllDead = true;
  RunActionChain(aOnDie);
}

void AIGroup::OnSpawnedCopy(NewAI* copy) {
  if (!copy) return;
  // A copy already listed must not go in twice: it would be counted twice and pull the group's
  // centre toward itself.
  for (NewAI* entry : aMembers)
    if (entry == copy) return;
  aMembers.push_back(copy);
  copy->SetAIGroup(this);
}

void AIGroup::RemoveMember(const NewAI* member) {
  if (!member) return;
  // The index stays put after a removal because the next entry has slid into its place. The
  // member's own pointer to the group is left untouched.
  for (uint32_t i = 0; i < aMembers.size();) {
    if (aMembers[i] == member)
      aMembers.remove_at(i);
    else
      ++i;
  }
}

// ---- iact_Appear ----

void AIGroup::Appear(IGSObject* reference) {
  ForEachMember([reference](NewAI& member) { member.Appear(reference); });
}

void AIGroup::Disappear(IGSObject* reference) {
  ForEachMember([reference](NewAI& member) { member.Disappear(reference); });
}

// ---- IGroup ----

bool AIGroup::GetMembers(qrv::vector<IControlObject*>* list) {
  if (!list) return false;
  list->clear();
  // Empty entries are passed on as null, so an index into this list means the same member as in
  // GetMember.
  for (NewAI* member : aMembers) list->push_back(member ? static_cast<IControlObject*>(member) : nullptr);
  return true;
}

// ---- IFreezable ----

void AIGroup::Freeze() {
  ForEachMember([](NewAI& member) { member.Freeze(); });
}

void AIGroup::Unfreeze() {
  ForEachMember([](NewAI& member) { member.Unfreeze(); });
}

void AIGroup::FreezePhysicsOnly() {
  ForEachMember([](NewAI& member) { member.FreezePhysicsOnly(); });
}

void AIGroup::UnfreezePhysicsOnly() {
  ForEachMember([](NewAI& member) { member.UnfreezePhysicsOnly(); });
}

bool AIGroup::IsFrozen() const {
  // The any flag keeps a group without members from counting as frozen, since all alone would stay
  // true for it. IsEnabled and IsDestroyed use the same pair for the same reason.
  bool any = false;
  bool all = true;
  ForEachMember([&any, &all](NewAI& member) {
    any = true;
    all = all && member.IsFrozen();
  });
  return any && all;
}

void AIGroup::Kill() {
  ForEachMember([](NewAI& member) { member.Die(); });
}

// ---- IObjCount ----

int AIGroup::GetDeadCount() const {
  int dead = 0;
  // Adds up what the members report rather than one for each dead member, so the total follows
  // their own way of counting.
  ForEachMember([&dead](NewAI& member) { dead += member.GetDeadCount(); });
  return dead;
}

// ---- iact_EnableDisable ----

void AIGroup::Enable() {
  ForEachMember([](NewAI& member) { member.Enable(); });
}

void AIGroup::Disable() {
  ForEachMember([](NewAI& member) { member.Disable(); });
}

bool AIGroup::IsEnabled() const {
  bool any = false;
  bool all = true;
  ForEachMember([&any, &all](NewAI& member) {
    any = true;
    all = all && member.IsEnabled();
  });
  return any && all;
}

// ---- IDestroyTarget ----

bool AIGroup::IsDestroyed() const {
  // Asks the members afresh on each call, unlike m_AllDead, which is set by a reported death or a
  // load. IsDead gives this same answer.
  bool any = false;
  bool all = true;
  ForEachMember([&any, &all](NewAI& member) {
    any = true;
    all = all && member.IsDestroyed();
  });
  return any && all;
}

bool AIGroup::GetTargets(qrv::vector<IDestroyTarget*>* list) {
  if (!list) return false;
  list->clear();
  ForEachMember([list](NewAI& member) {
    // Only targets still standing are listed, so the list can be empty while the call returns
    // true; false means no list was given.
    if (!member.IsDestroyed()) list->push_back(&member);
  });
  return true;
}

// ---- iact_ChangeWaypoint ----

void AIGroup::SetWaypoint(IWaypoint* waypoint, bool stopActivity, bool instant) {
  ForEachMember([=](NewAI& member) {
    // Each member decides for itself, so one call may move part of the group and leave the rest on
    // their way.
    if (member.AcceptsWaypointChange()) member.SetWaypoint(waypoint, stopActivity, instant);
  });
}

void AIGroup::OverwriteWaypoint(IWaypoint* waypoint) {
  ForEachMember([waypoint](NewAI& member) {
    if (member.AcceptsWaypointChange()) member.OverwriteWaypoint(waypoint);
  });
}

bool AIGroup::IsActivated() const {
  bool any = false;
  // One activated member is enough here, while the frozen, enabled and destroyed questions need
  // every member to agree.
  ForEachMember([&any](NewAI& member) { any = any || member.IsActivated(); });
  return any;
}

// ---- parameters ----

void AIGroup::SetDamageThreshold(float value) {
  ForEachMember([value](NewAI& member) { member.SetDamageThreshold(value); });
}

void AIGroup::SetTeleportDisabled(bool value) {
  ForEachMember([value](NewAI& member) { member.SetTeleportDisabled(value); });
}

IGSObject* AIGroup::GetMember(int index) const {
  if (index < 0 || index >= static_cast<int>(aMembers.size())) return nullptr;
  return aMembers[index];
}

// ---- save ----

void AIGroup::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ControlObject::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  // Load reads in this same order: the flag, the count, then one reference per entry. Empty
  // entries are written too, so the count matches what follows it.
  out->WriteBool(m_AllDead);
  out->WriteInt(static_cast<int>(aMembers.size()));
  for (NewAI* member : aMembers) SgSaveObjectRef(&chunk, member);
}

void AIGroup::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another id leaves the group as it was, its member list included.
  if (chunk.GetID() != kSaveChunkId) return;
  ControlObject::Load(&chunk);
  ISGChunk* in = chunk.GetChunk();
  m_AllDead = in->ReadBool();
  const int count = in->ReadCount(ESGValue::Bool);
  aMembers.clear();
  // Stops at the first failed read, so a damaged chunk cannot keep filling the list.
  for (int i = 0; i < count && !in->Failed(); ++i) {
    // A reference that is not a NewAI becomes an empty entry and still holds its place in the
    // order.
    auto* member = dynamic_cast<NewAI*>(SgLoadObjectRef(&chunk));
    aMembers.push_back(member);
    if (member) member->SetAIGroup(this);
  }
}

// Builds one line such as "members 3 [a,-,b] dead 1", where the dash stands for an empty entry or
// a member without a name. The names are added straight to the string and not through the fixed
// buffer, so a long list is not cut off.
void AIGroup::DescribeState(std::string& out) {
  std::string names;
  for (NewAI* member : aMembers) {
    if (!names.empty()) names += ",";
    names += member && *member->GetName() ? member->GetName() : "-";
  }
  char text[160];
  std::snprintf(text, sizeof text, "members %d [", GetCount());
  out += text;
  out += names;
  std::snprintf(text, sizeof text, "] dead %d", GetDeadCount());
  out += text;
  if (IsFrozen()) out += ", frozen";
  if (m_AllDead) out += ", all dead";
}
