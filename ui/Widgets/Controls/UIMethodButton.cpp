/*
 * Takes a method name from the layout and, on a press, looks it up on the button's screen and
 * queues it for the end of the frame; the name is saved and loaded with the button's other fields.
 */
#include "ui/Widgets/Controls/UIMethodButton.h"

#include <cstring>

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/scheduler.h"

CRTTIGameScript<UIMethodButton> UIMethodButton::s_RTTI("UIMethodButton", UIMethodButton::kClassId, &NoRTTIFields,
                                                       &UIButton::s_RTTI);

bool UIMethodButton::SetObjectProperty(const char* name, const char* value) {
  if (name && std::strcmp(name, "PressMethod") == 0) {
    m_sPressMethod = value ? value : "";
    return true;
  }
  return UIButton::SetObjectProperty(name, value);
}

void UIMethodButton::PerformPress(int kind) {
  if (IsDisabled()) return;
  UIButton::PerformPress(kind);
  // Only a method the screen's class registered runs: a layout names no
  // other code.
  auto* screen = dynamic_cast<CRTTIObject*>(GetScreen());
  const CRTTIVoidMethod* method = screen && !m_sPressMethod.empty() ? screen->FindMethod(m_sPressMethod.c_str()) : nullptr;
  // Queuing lets the press finish before the screen's method runs. An empty name, or one the
  // screen does not know, leaves just the base press.
  if (method && g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(screen, method));
}

void UIMethodButton::SaveObjectFields(IUIBinaryStream& stream) const {
  UIButton::SaveObjectFields(stream);
  stream.SaveString("m_sPressMethod", m_sPressMethod.c_str());
}

void UIMethodButton::LoadObjectFields(IUIBinaryStream& stream) {
  // The base fields are read first, matching the order in which SaveObjectFields writes them.
  UIButton::LoadObjectFields(stream);
  m_sPressMethod = stream.LoadString(m_sPressMethod.c_str());
}
