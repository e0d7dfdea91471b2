/*
 * Joins a controlled being to the game input controller: listens from creation to destruction and
 * hands an action on while IsInputActive allows it.
 */
#include "games/RoriRUR/Game/Being/BeingController.h"

#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"

CRTTIGameScript<BeingController> BeingController::s_RTTI("BeingController", BeingController::kClassId,
                                                         &BeingController::RegisterFields, &GameObject::s_RTTI);

void BeingController::RegisterFields() { RTTIFields<BeingController>(s_RTTI).Interface(IInputTarget::s_RTTI); }

// Without a BrimelModule as level, the being and the enabled flag alone decide.
bool BeingController::IsInputActive() {
  if (!m_Being || !m_Enabled) return false;
  return !m_Module || m_Module->IsInputAllowed();
}

// A block does not stop the action here; CanControl is the test that takes it into account.
void BeingController::OnInputAction(int action, float value) {
  if (IsInputActive()) HandleInputAction(action, value);
}

bool BeingController::CanControl() { return !IsInputBlocked() && IsInputActive(); }

void BeingController::OnCreate() {
  GameObject::OnCreate();
  ActivateOnModule();
  m_Module = dynamic_cast<BrimelModule*>(GetLevel());
  if (g_pGameInputController) g_pGameInputController->AddListener(this);
}

void BeingController::OnDestroy() {
  // Goes through the virtual SetBeing first, so an override can let the being go while the module
  // is still set.
  SetBeing(nullptr);
  if (g_pGameInputController) g_pGameInputController->RemoveListener(this);
  m_Module = nullptr;
  GameObject::OnDestroy();
}

void BeingController::DescribeState(std::string& out) {
  out += "being=";
  out += m_Being ? m_Being->GetName() : "none";
  out += m_Enabled ? " enabled" : " disabled";
  if (m_InputBlocked) out += " blocked";
}
