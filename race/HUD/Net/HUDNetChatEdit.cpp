/*
 * Opens and closes the chat line and ties it to the game mode's chat input. A request activates
 * the widget, activation opens the line, and the edit box's closing message sends the text and
 * deactivates it again. Starting the edit and giving the input back to the mode are put off to the
 * frame's end through registered script methods. StartEditing and StopEditing are the one pair
 * that sets up and clears the elements, whichever path leads there.
 */
#include "race/HUD/Net/HUDNetChatEdit.h"

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/ui/ui_classes.h"
#include "ui/Widgets/Controls/UIEditBox.h"

CRTTIGameScript<HUDNetChatEdit> HUDNetChatEdit::s_RTTI("HUDNetChatEdit", HUDNetChatEdit::kClassId, &NoRTTIFields,
                                                       &HUDComponent::s_RTTI);

namespace {
// The static lives once per instantiation, so each method pointer has a single registered object.
template <void (HUDNetChatEdit::*Method)()>
const CRTTIVoidMethod* EditMethod(const char* name) {
  static const CRTTIVoidMethod method(&HUDNetChatEdit::s_RTTI, name, &ScriptMethod<HUDNetChatEdit, Method>);
  return &method;
}
[[maybe_unused]] const CRTTIVoidMethod* const g_StartEditing = EditMethod<&HUDNetChatEdit::StartEditing>("StartEditing");
const CRTTIVoidMethod* const g_StartEditingDelayed =
    EditMethod<&HUDNetChatEdit::StartEditingDelayed>("StartEditingDelayed");
[[maybe_unused]] const CRTTIVoidMethod* const g_StopEditing = EditMethod<&HUDNetChatEdit::StopEditing>("StopEditing");
const CRTTIVoidMethod* const g_StopEditingDelayed = EditMethod<&HUDNetChatEdit::StopEditingDelayed>("StopEditingDelayed");

// With no game object to queue on, the method runs at once.
void AtFrameEnd(HUDNetChatEdit* edit, const CRTTIVoidMethod* method) {
  if (g_pGame) {
    g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(edit, method));
  } else {
    method->Invoke(edit);
  }
}

constexpr float kTitleGap = 5.0f;
constexpr float kRightMargin = 4.0f;
}  // namespace

void HUDNetChatEdit::OnInit() {
  m_Edit = BindElement<UIEditBox>("E_Text");
  m_Title = BindElement<IUIText>("T_Title");
  m_Background = FindElement("I_Background", true);
  HUDComponent::OnInit();
  // Hidden until the game mode opens it.
  HUDComponent::Hide();
  StopEditing();
}

void HUDNetChatEdit::Hide() {
  HUDComponent::Hide();
  StopEditing();
}

// The mode is stored before StartEditing, which picks the title from it.
void HUDNetChatEdit::Open(int mode) {
  if (!IsVisible()) ShowComponent();
  m_ChatMode = mode;
  StartEditing();
}

void HUDNetChatEdit::RequestOpen(int mode) {
  // CanActivate refuses without this flag, so it is set before Activate.
  m_OpenRequested = true;
  if (IsActive()) {
    Open(mode);
    return;
  }
  Activate();
  // OnActivate opens the line for all players, so a team request has to open it a second time in
  // its own mode.
  if (IsActive() && mode != kModeAll) Open(mode);
}

void HUDNetChatEdit::OnActivate() {
  Open(kModeAll);
  StartEditing();
}

void HUDNetChatEdit::OnDeactivate() {
  // Dropping the request keeps a later general activation from opening the line.
  m_OpenRequested = false;
  Hide();
  StopEditing();
}

void HUDNetChatEdit::StartEditing() {
  if (m_Title) {
    m_Title->SetText(m_ChatMode == kModeAll    ? "&NetMsg_EnterMessage&"
                     : m_ChatMode == kModeTeam ? "&NetMsg_EnterTeamMessage&"
                                               : "");
    // The title is resized to its text first, because the edit box is placed from the title's
    // width.
    float width = 0.0f, height = 0.0f;
    m_Title->GetTextExtent(width, height);
    m_Title->SetSizeX(width);
    m_Title->SetVisible(true);
  }
  if (m_Background) m_Background->SetVisible(true);
  if (m_Edit) {
    // The line starts right of its title and runs to the widget's edge.
    const float x = m_Title ? m_Title->GetRelativePos().x + m_Title->GetSizeX() + kTitleGap : 0.0f;
    m_Edit->SetRelativePos(x, m_Edit->GetRelativePos().y);
    m_Edit->SetSizeX(GetSizeX() - x - kRightMargin);
    m_Edit->Clear();
    m_Edit->SetVisible(true);
    m_Edit->SetEnable(true);
    // Every key goes to the line while it is open: none fires or uses.
    m_Edit->CaptureKeyboard();
  }
  // The game mode takes the level's input while the player writes; opened
  // by the mode, it has done so already.
  if (GameMode* mode = CurrentGameMode(); mode && !mode->IsChatInputOpen()) mode->OpenChatInput();
  AtFrameEnd(this, g_StartEditingDelayed);
}

void HUDNetChatEdit::StartEditingDelayed() {
  // Checked again at the frame's end, since the line may have been closed meanwhile or may already
  // be editing.
  if (m_Edit && m_Edit->IsVisible() && !m_Edit->IsEditing()) m_Edit->StartEditing(true, -1);
}

void HUDNetChatEdit::StopEditing() {
  if (m_Edit) {
    if (m_Edit->IsEditing()) m_Edit->StopEditingSilently();
    m_Edit->ClearCaptureKeyboard();
    m_Edit->SetVisible(false);
    m_Edit->SetEnable(false);
    m_Edit->Clear();
  }
  if (m_Title) m_Title->SetVisible(false);
  if (m_Background) m_Background->SetVisible(false);
  AtFrameEnd(this, g_StopEditingDelayed);
}

void HUDNetChatEdit::StopEditingDelayed() {
  // One close can queue this more than once, as both Hide and OnDeactivate stop the editing; the
  // check also spares a mode whose chat input was not open.
  if (GameMode* mode = CurrentGameMode(); mode && mode->IsChatInputOpen()) mode->CloseChatInput();
}

bool HUDNetChatEdit::HandleUIMessage(const EUIMessage::SUIMessage* message) {
  if (!message || !IsActive()) return false;
  if (message->type == UIEditBox::kMsgClosed) {
    // The text is copied before Deactivate, whose StopEditing clears the edit box.
    const std::wstring text = m_Edit ? m_Edit->GetEditText() : std::wstring();
    if (text.empty()) {
      // Nothing written: the line stays open for the player.
      AtFrameEnd(this, g_StartEditingDelayed);
      return true;
    }
    if (GameMode* mode = CurrentGameMode()) mode->SendChat(text, m_ChatMode == kModeTeam);
    Deactivate();
    return true;
  }
  // Cancelling leaves by the same way but sends nothing.
  if (message->type == UIEditBox::kMsgCancelled) {
    Deactivate();
    return true;
  }
  return false;
}
