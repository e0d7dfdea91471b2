#include "games/RoriRUR/Game/LevelScript.h"

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/GameObject.h"
#include "platform/engine/rtti_field.h"

CRTTIInterface iact_EnableDisable::s_RTTI("iact_EnableDisable");

CRTTI* FindActionClass() { return g_pClassLookup ? g_pClassLookup->FindClass("Action") : nullptr; }

namespace {

void LevelScriptLinkNext(GameObject* action, GameObject* next) {
  CRTTI* record = action->GetRTTI();
  auto* field = dynamic_cast<CRTTIFieldPtr*>(record ? record->FindField("m_Next") : nullptr);
  if (field) field->SetObject(action, next);
}

}  // namespace

bool RunActionChain(const ActionList& actions) {
  GameObject* first = nullptr;
  GameObject* previous = nullptr;
  for (uint32_t i = 0; i < actions.size(); ++i) {
    GameObject* action = actions[i];
    if (!action) continue;
    if (previous) LevelScriptLinkNext(previous, action);
    if (!first) first = action;
    previous = action;
  }
  if (!first) return false;
  LevelScriptLinkNext(previous, nullptr);
  const CRTTIVoidMethod* invoke = first->FindMethod("Invoke");
  if (!invoke) return false;
  invoke->Invoke(first);
  return true;
}
