// The AI's home and return waypoints: generated where the AI stands, so a
// brain always has a place to go back to once a fight or a script's errand
// is over. The motion and behaviour classes belong to the AI's activities;
// they are looked up by name, and a waypoint is made without them until
// they are in the game.
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "platform/engine/core/rtti_field.h"
#include "scripting/LevelScript/Condition.h"
#include "scripting/LevelScript/Control/AIConditions.h"

namespace {

// A private part of `owner` of a class the game may not have yet.
GameObject* CreatePrivatePart(IGSObject* owner, const char* className) {
  CRTTI* record = FindGameClass(className);
  auto* part = record ? dynamic_cast<GameObject*>(owner->CreateObject(record, false, nullptr)) : nullptr;
  if (part) part->MakePrivate(owner);
  return part;
}

void SetReference(IGSObject* owner, const char* field, IGSObject* value) {
  auto* reference = owner ? dynamic_cast<CRTTIFieldPtr*>(owner->GetRTTI()->FindField(field)) : nullptr;
  if (reference) reference->SetObject(owner, value);
}

// The attack behaviour a generated waypoint carries, started by `condition`.
void AddEditorAttack(Waypoint* waypoint, IGSObject* condition) {
  GameObject* attack = CreatePrivatePart(waypoint, "bhv_EditorAttack");
  if (!attack) return;
  SetReference(attack, "cCondition", condition);
  attack->ActivateOnModule();
  waypoint->aBehaviors.push_back(attack);
}

}  // namespace

Waypoint* NewAI::CreateGeneratedWaypoint() {
  auto* waypoint = dynamic_cast<Waypoint*>(CreateObject(&Waypoint::s_RTTI, false, nullptr));
  if (!waypoint) return nullptr;
  waypoint->MakePrivate(this);
  waypoint->SetWorldPosition(GetWorldPosition());
  waypoint->cMotion = CreatePrivatePart(waypoint, "mt_None");
  if (waypoint->cMotion) waypoint->cMotion->ActivateOnModule();
  return waypoint;
}

void NewAI::CreateHomeWaypoint() {
  if (cWaypoint || m_HomeWaypoint) return;
  Waypoint* home = CreateGeneratedWaypoint();
  if (!home) return;
  SetCurrentWaypoint(home);
  m_ReturnWaypoint = home;
  // It never attacks on its own: the brain only goes back to it.
  auto* never = home->CreateObject(&cnd_FALSE::s_RTTI, false, nullptr);
  if (never) {
    never->MakePrivate(home);
    never->ActivateOnModule();
  }
  AddEditorAttack(home, never);
  home->ActivateOnModule();
  m_HomeWaypoint = home;
  SetCurrentWaypoint(nullptr);
}

void NewAI::CreateReturnWaypoint() {
  if (m_ReturnWaypoint && cWaypoint == m_ReturnWaypoint) return;
  IWaypoint* former = cWaypoint;
  Waypoint* back = CreateGeneratedWaypoint();
  if (!back) return;
  m_ReturnWaypoint = back;
  SetCurrentWaypoint(back);
  back->cNext = dynamic_cast<Waypoint*>(former);
  if (IControlObject* parent = GetParent()) parent->AttachChild(back);
  // Back to the fight while an enemy is about; home once none is.
  auto* calm = dynamic_cast<cnd_HasNoActiveEnemy*>(back->CreateObject(&cnd_HasNoActiveEnemy::s_RTTI, false, nullptr));
  if (calm) {
    calm->MakePrivate(back);
    calm->cTarget = this;
    calm->ActivateOnModule();
  }
  AddEditorAttack(back, calm);
  back->ActivateOnModule();
  m_HomeWaypoint = back;
  SetCurrentWaypoint(nullptr);
}
