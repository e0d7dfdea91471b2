/*
 * Runs lists of small script steps and deletes them together with the action that owns them.
 * act_InstantActions gives each step the instigator of its own run, executes it and goes on to the
 * next. A set of live instants, kept up to date by the base constructor and destructor, tells
 * DeleteOwned whether an owned pointer still leads to an object. InstantHint is one such step and
 * drives the hint of the level module.
 */
#include "scripting/LevelScript/InstantAction.h"

#include <string>
#include <unordered_set>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Modules/ModuleHints.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/object_manager.h"

CRTTIAbstract<InstantAction> InstantAction::s_RTTI("InstantAction", InstantAction::kClassId,
                                                   &InstantAction::RegisterFields, &GameObject::s_RTTI);

void InstantAction::RegisterFields() { s_RTTI.SetFlags(Action::kBaseClassFlag); }

namespace {
// Being a local static, the set is built on first use, so it is ready for the first instant
// whatever the order of static initialisation. It holds addresses for comparison and owns nothing.
std::unordered_set<const InstantAction*>& LiveInstants() {
  static std::unordered_set<const InstantAction*> live;
  return live;
}
}  // namespace

InstantAction::InstantAction() { LiveInstants().insert(this); }
InstantAction::~InstantAction() { LiveInstants().erase(this); }

// The caller's pointer is cleared before anything is deleted, so a second call with it does
// nothing.
void InstantAction::DeleteOwned(InstantAction*& owned) {
  InstantAction* instant = owned;
  owned = nullptr;
  // The lookup compares addresses and does not touch the object, which matters because the instant
  // may already be gone; calling a method on it to find out would read freed memory.
  if (instant && LiveInstants().count(instant) != 0 && g_pObjectManager) g_pObjectManager->DeleteObject(instant);
}

// ---- act_InstantActions ----

CRTTIGameScript<act_InstantActions> act_InstantActions::s_RTTI("act_InstantActions", act_InstantActions::kClassId,
                                                               &act_InstantActions::RegisterFields, &Action::s_RTTI);

void act_InstantActions::RegisterFields() {
  RTTIFields<act_InstantActions> fields(s_RTTI);
  fields.Pointers<qrv::vector<InstantAction*>, InstantAction>(&act_InstantActions::aInstantActions,
                                                              InstantAction::s_RTTI, "aInstantActions",
                                                              "f:EDIT;e:EXPANDABLE;d:Instant actions to invoke;");
}

void act_InstantActions::InvokeAction() {
  // By index: an instant may change the list it sits in.
  for (uint32_t i = 0; i < aInstantActions.size(); ++i) {
    InstantAction* instant = aInstantActions[i];
    if (!instant) continue;
    // Set before each Execute, because the instant may use it during the run and may still hold
    // the one from an earlier run.
    instant->SetInstigator(GetInstigator());
    instant->Execute();
  }
}

void act_InstantActions::OnDestroy() {
  // Iterating by reference lets DeleteOwned clear the slots in the list itself, so no dangling
  // pointers remain when the base class does its own cleanup.
  for (InstantAction*& instant : aInstantActions) InstantAction::DeleteOwned(instant);
  Action::OnDestroy();
}

// ---- InstantHint ----

CRTTIGameScript<InstantHint> InstantHint::s_RTTI("InstantHint", InstantHint::kClassId, &InstantHint::RegisterFields,
                                                 &InstantAction::s_RTTI);

void InstantHint::RegisterFields() {
  RTTIFields<InstantHint> fields(s_RTTI);
  fields.EnumValue<EInstantHint>(&InstantHint::m_Action, "m_Action", "f:EDIT;d:action to invoke;",
                                 {{0, "EInstantHint::Show", ""}, {1, "EInstantHint::Hide", ""},
                                  {2, "EInstantHint::None", ""}});
  fields.String<qrv::string, &InstantHint::m_HintText>("m_HintText", "f:EDIT;d:Hint text to show;");
  fields.Value<CRTTIFieldFloat>(&InstantHint::m_HintTime, "m_HintTime",
                                "f:EDIT;e:EDIT;d:Hint time (if el 0 time is unlimited);");
  fields.EnumValue<EHintPos>(&InstantHint::m_Pos, "m_Pos", "f:EDIT;d:position of the hint on the screen;",
                             {{0, "EHintPos::Default", ""}, {1, "EHintPos::LeftUp", ""}, {2, "EHintPos::RightUp", ""},
                              {3, "EHintPos::LeftDown", ""}, {4, "EHintPos::RightDown", ""},
                              {5, "EHintPos::RightUpLower", ""}});
}

// Hide with an empty text clears whatever hint is up; with a text it clears that hint alone. If
// "a" was shown and then replaced by "b", Hide with "a" leaves "b" in place.
void InstantHint::Execute() {
  // None is the default, so an instant whose action was never chosen has no effect.
  if (m_Action == EInstantHint::None) return;
  auto* hints = dynamic_cast<IModuleHints*>(GetLevel());
  if (!hints) return;
  const std::string text = m_HintText.c_str();
  if (m_Action == EInstantHint::Show) {
    hints->ShowHint(text, m_HintTime, static_cast<int>(m_Pos), nullptr);
    return;
  }
  // A hint another source showed in the meantime stays on screen.
  if (text.empty() || text == hints->GetHintText()) hints->ClearHint();
}
