/*
 * Carries a message box from its filling to its answer. Setup turns text keys into texts for
 * SetupExplicit, which stores them and prepares the buttons of the chosen set; Show then silences
 * the owner screen and registers the dialog's own key requests, which OnHide drops. Buttons, keys
 * and pad codes lead to OnYes, OnNo or OnCancel, which stop the countdown and hand the type code
 * to the owner. The pad-dialog mark and the serial of the answering event are shared by all
 * dialogs.
 */
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"

#include "platform/engine/services/devices.h"

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Input/GameInputsConverter.h"
#include "games/RoriRUR/Game/Menu/Modules/MenuModule.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/level_module_services.h"
#include "platform/engine/services/tools.h"
#include "ui/Widgets/Controls/UIButton.h"

CRTTIGameScript<MenuYesNoDialog> MenuYesNoDialog::s_RTTI("MenuYesNoDialog", MenuYesNoDialog::kClassId, &NoRTTIFields,
                                                         &UIMenuScreen::s_RTTI);
// Lets the scheduler call Countdown. StartCountdown registers the repeated call with this object
// and StopCountdown ends it with the same one.
const CRTTIVoidMethod g_MenuYesNoDialogCountdownMethod(&MenuYesNoDialog::s_RTTI, "Countdown",
                                                       &ScriptMethod<MenuYesNoDialog, &MenuYesNoDialog::Countdown>);
const CRTTIVoidMethod g_MenuYesNoDialogUpdateButtonsPositionsMethod(
    &MenuYesNoDialog::s_RTTI, "UpdateButtonsPositions",
    &ScriptMethod<MenuYesNoDialog, &MenuYesNoDialog::UpdateButtonsPositions>);

namespace {

// Set while a dialog is being filled, not when it appears, and cleared by HideScreen.
bool g_padDialogShown = false;

// The yes button's gap to the no button, as a share of the screen's width.
constexpr float kButtonGap = 7.0f / 128.0f;
constexpr int kDialogKeyPriority = 1;

std::wstring DialogText(const std::string& key) {
  // Without the tools service the key itself is shown, so the box is not left blank.
  return g_pTools ? std::wstring(g_pTools->TranslateText(key.c_str()).c_str()) : engine::texts::WidenUtf8(key);
}

// The width assumed without a game, 1280, is above the low-resolution limit and selects the normal
// texts.
int ScreenWidth() { return g_pGame ? g_pGame->GetScreenWidth() : 1280; }

bool IsLowResolution() { return ScreenWidth() <= MenuYesNoDialog::kLowResolutionWidth; }

void JumpTo(IUIElement* element, const char* frame) {
  if (element) element->JumpToNamedFrame(element->GetNFIdByName(frame), 0.0);
}

// Which buttons a set shows: yes, no, OK, cancel.
struct SButtonSet {
  const char* frame;
  bool yes, no, ok, cancel;
};
// The cancel-only set has no frame name, which leaves its button on the frame it is in. An unknown
// number gives the same result as the set without buttons.
SButtonSet ButtonSet(int buttons) {
  switch (buttons) {
    case MenuYesNoDialogInfo::kOneButton: return {"OneButton", false, false, true, false};
    case MenuYesNoDialogInfo::kTwoButtons: return {"TwoButtons", true, true, false, false};
    case MenuYesNoDialogInfo::kThreeButtons: return {"ThreeButtons", true, true, false, true};
    case MenuYesNoDialogInfo::kCancelOnly: return {nullptr, false, false, false, true};
    default: return {nullptr, false, false, false, false};
  }
}

}  // namespace

// ---- the info record ------------------------------------------------------------------------

MenuYesNoDialogInfo::MenuYesNoDialogInfo(const MenuYesNoDialog& dialog)
    : m_nType(dialog.m_nType),
      m_nButtons(dialog.m_nButtons),
      m_Title(dialog.m_Title),
      m_Question(dialog.m_Question),
      m_YesText(dialog.m_YesText),
      m_NoText(dialog.m_NoText),
      m_pOwner(dialog.m_pOwner),
      m_nOwnerId(dialog.m_pOwner ? dialog.m_pOwner->GetScreenId() : -1),
      m_nPreviousOwnerId(0),
      m_nShowMode(dialog.m_nShowMode),
      m_nPriority(dialog.m_nPriority) {}

// The owner is left null and the button texts empty, so a dialog filled from this record falls
// back on its default button texts.
MenuYesNoDialogInfo::MenuYesNoDialogInfo(int buttons, const std::wstring& title, const std::wstring& question)
    : m_nType(kUrgentType), m_nButtons(buttons), m_Title(title), m_Question(question) {}

// ---- the dialog -------------------------------------------------------------------------------

MenuYesNoDialog::MenuYesNoDialog() = default;

bool MenuYesNoDialog::IsPadDialogShown() { return g_padDialogShown; }
void MenuYesNoDialog::SetPadDialogShown(bool shown) { g_padDialogShown = shown; }

// A null or empty key becomes an empty text. For a button this means its default text; an empty
// title or question stays empty.
void MenuYesNoDialog::Setup(int typeCode, int buttons, const char* titleKey, const char* questionKey,
                            const char* yesKey, const char* noKey, const char* cancelKey) {
  const auto text = [](const char* key) { return key && *key ? DialogText(key) : std::wstring(); };
  SetupExplicit(typeCode, buttons, text(titleKey), text(questionKey), text(yesKey), text(noKey), text(cancelKey));
}

void MenuYesNoDialog::SetupExplicit(int typeCode, int buttons, const std::wstring& title,
                                    const std::wstring& question, const std::wstring& yesText,
                                    const std::wstring& noText, const std::wstring& cancelText) {
  m_nType = typeCode;
  m_nButtons = buttons;
  m_Title = title;
  m_Question = question;
  // These two keep the caller's texts even when empty, while the members below hold what the
  // buttons show. A MenuYesNoDialogInfo made from the dialog copies these, so defaults are chosen
  // afresh when it is shown again.
  m_YesText = yesText;
  m_NoText = noText;
  m_YesButtonText = yesText.empty() ? DialogText(m_YesKey) : yesText;
  m_NoButtonText = noText.empty() ? DialogText(m_NoKey) : noText;
  m_CancelText = cancelText.empty() ? DialogText(m_CancelKey) : cancelText;
  // The OK button borrows the yes text. With "Retry" as yesText both read "Retry"; with an empty
  // one they fall back on separate keys, m_YesKey and m_OkKey.
  m_OkText = yesText.empty() ? DialogText(m_OkKey) : yesText;
  const SButtonSet set = ButtonSet(buttons);
  // A set without a frame name gives -1, which SetupButton takes as a sign not to move the
  // button's animation.
  const int frame = set.frame ? GetNFIdByName(set.frame) : -1;
  SetupButton(m_pButtonYes, m_YesButtonText, set.yes, false, frame);
  SetupButton(m_pButtonNo, m_NoButtonText, set.no, false, frame);
  SetupButton(m_pButtonOk, m_OkText, set.ok, false, frame);
  SetupButton(m_pButtonCancel, m_CancelText, set.cancel, false, frame);
  UpdateTexts();
  UpdateButtonTexts();
  if (typeCode == kPadDisconnectedType) SetPadDialogShown(true);
}

void MenuYesNoDialog::SetupButton(IUIElementControl* button, const std::wstring& text, bool visible, bool disabled,
                                  int frame) {
  if (!button) return;
  button->SetObjectProperty("AutoAdjustWidth", "true");
  button->SetTextExplicit(text.c_str());
  button->SetVisible(visible);
  // A button outside the set is disabled as well as hidden, whatever the disabled argument says.
  button->SetEnable(visible && !disabled);
  if (frame >= 0) button->JumpToNamedFrame(frame, 0.0);
}

// Both elements of the pair must exist: if one is missing, null is returned and neither visibility
// changes. A screen 800 wide takes the low variant, one 801 wide the normal one.
IUIText* MenuYesNoDialog::PickVariant(const char* normal, const char* low) const {
  auto* self = const_cast<MenuYesNoDialog*>(this);
  auto* high = dynamic_cast<IUIText*>(self->FindElement(normal, true));
  auto* small = dynamic_cast<IUIText*>(self->FindElement(low, true));
  if (!high || !small) return nullptr;
  const bool lowResolution = IsLowResolution();
  small->SetVisible(lowResolution);
  high->SetVisible(!lowResolution);
  return lowResolution ? small : high;
}

// Serves several layouts: each element is looked up separately and skipped where the layout lacks
// it. The T_ pair shows a general heading and puts the dialog's own title on the first line of the
// main text, while TextTitle and TextQuestion take title and question apart.
void MenuYesNoDialog::UpdateTexts() {
  if (IUIText* title = PickVariant("T_TextTitle", "T_TextTitle_2")) {
    // Only these three sets change the heading; with no buttons or cancel alone it keeps its last
    // text.
    if (m_nButtons == kOneButton) title->SetText("&MenuDlg_InfoTitle&");
    if (m_nButtons == kTwoButtons || m_nButtons == kThreeButtons) title->SetText("&MenuDlg_WarningTitle&");
  }
  if (IUIText* main = PickVariant("T_TextMain", "T_TextMain_2")) {
    main->SetTextExplicit((m_Title + L"\n" + m_Question).c_str());
  }
  if (auto* title = dynamic_cast<IUIText*>(m_pTextTitle)) title->SetTextExplicit(m_Title.c_str());
  auto* question = dynamic_cast<IUIText*>(m_pTextQuestion);
  auto* small = dynamic_cast<IUIText*>(m_pTextQuestionSmall);
  if (question) {
    question->SetTextExplicit(m_Question.c_str());
    float width = 0.0f;
    float height = 0.0f;
    question->GetTextExtentReal(width, height);
    // The text has to be set before it is measured. A question 90 high in an element 60 high moves
    // to the small variant; without that variant it stays in the normal element however tall it
    // is.
    const bool tooTall = small && height > question->GetHeight();
    if (small) {
      small->SetTextExplicit(m_Question.c_str());
      small->SetVisible(tooTall);
    }
    question->SetVisible(!tooTall);
  }
  UpdateButtonTexts();
  // The no button's place depends on the width of the yes button's shown text, which the line
  // above may have changed, so the move is queued for the end of the frame.
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_MenuYesNoDialogUpdateButtonsPositionsMethod));
}

void MenuYesNoDialog::UpdateButtonTexts() {
  if (m_pButtonYes) m_pButtonYes->SetTextExplicit(m_YesButtonText.c_str());
  if (m_pButtonNo) m_pButtonNo->SetTextExplicit(m_NoButtonText.c_str());
  if (m_pButtonOk) m_pButtonOk->SetTextExplicit(m_OkText.c_str());
  if (m_pButtonCancel) m_pButtonCancel->SetTextExplicit(m_CancelText.c_str());
}

// Places No to the right of Yes. The width of Yes is found by writing the texts of its presenters
// 0 and 2 into two text elements of the dialog and adding their extents. With widths 30 and 70 on
// a 1280 wide screen the gap is 1280 * 7 / 128 = 70, so No lands 170 to the right of Yes.
void MenuYesNoDialog::UpdateButtonsPositions() {
  auto* hint = dynamic_cast<IUIText*>(FindElement("T_NaviHintText", true));
  auto* medium = dynamic_cast<IUIText*>(FindElement("T_MenuTextMedium", true));
  // With OK alone there is no pair to arrange, and without both measuring elements no width can be
  // had, so the buttons stay where they are.
  if (!hint || !medium || m_nButtons == kOneButton || !m_pButtonYes || !m_pButtonNo) return;
  IUIText* first = m_pButtonYes->FindTextPresenter(0, true);
  IUIText* second = m_pButtonYes->FindTextPresenter(2, true);
  float width = 0.0f;
  float unused = 0.0f;
  float part = 0.0f;
  hint->SetTextExplicit(first ? first->GetShownText().c_str() : L"");
  hint->GetTextExtentReal(part, unused);
  width += part;
  medium->SetTextExplicit(second ? second->GetShownText().c_str() : L"");
  medium->GetTextExtentReal(part, unused);
  width += part;
  m_pButtonNo->SetRelativePos(m_pButtonYes->GetX() + width + static_cast<float>(ScreenWidth()) * kButtonGap,
                              m_pButtonYes->GetY());
}

void MenuYesNoDialog::ResetWindow() { JumpTo(FindElement("DialogWindow", true), "Idle"); }

namespace {
// The input event that answered the last dialog (0: none, or an answer given
// outside the input stage).
unsigned long long g_AnsweringEvent = 0;
void NoteAnsweringEvent() { g_AnsweringEvent = engine::input::DeliveringEventSerial(); }
}  // namespace

bool MenuYesNoDialog::IsAnswerOfThisInput() {
  // The test for 0 keeps an answer given outside the input stage from counting: it stores 0, and a
  // later question asked outside that stage would otherwise compare 0 with 0 and find a match.
  return g_AnsweringEvent != 0 && g_AnsweringEvent == engine::input::DeliveringEventSerial();
}

// The event is noted and the countdown stopped before the owner is told, because the owner may put
// its next question into this same dialog from the callback. Stopping afterwards would end a
// countdown started there.
void MenuYesNoDialog::OnYes() {
  NoteAnsweringEvent();
  StopCountdown();
  if (m_pOwner) m_pOwner->OnYesNoDialogYes(m_nType, this);
  ResetWindow();
}

void MenuYesNoDialog::OnNo() {
  NoteAnsweringEvent();
  StopCountdown();
  if (m_pOwner) m_pOwner->OnYesNoDialogNo(m_nType, this);
  ResetWindow();
}

void MenuYesNoDialog::OnCancel() {
  NoteAnsweringEvent();
  StopCountdown();
  if (m_pOwner) m_pOwner->OnYesNoDialogCancel(m_nType, this);
  ResetWindow();
}

// Leaves m_nButtons as it is, so keys still answer by the same button set after the buttons are
// gone.
void MenuYesNoDialog::HideButtons() {
  for (IUIElementControl* button : {m_pButtonYes, m_pButtonNo, m_pButtonOk, m_pButtonCancel}) {
    if (button) button->Hide();
  }
}

// ---- countdown --------------------------------------------------------------------------------

void MenuYesNoDialog::StartCountdown(int seconds, const CRTTIVoidFunctor& functor, bool closeAll) {
  // Clears the timer and functor of an earlier countdown, so a restart does not run two.
  StopCountdown();
  m_OnCountdownEnd = functor;
  m_bCloseAllOnCountdownEnd = closeAll;
  // One more than asked, because the direct call below takes one off at once. For 10 seconds the
  // field starts at 11, the text shows 10 immediately, and the first repeated call shows 9.
  m_nCountdown = seconds + 1;
  Countdown();
  CallMethodEvery(&g_MenuYesNoDialogCountdownMethod, 1.0f, 1.0f);
}

void MenuYesNoDialog::Countdown() {
  --m_nCountdown;
  if (auto* main = dynamic_cast<IUIText*>(FindElement("T_TextMain", true))) {
    // The number is put straight behind the question with no space, so a question such as "Closing
    // in " has to bring its own.
    main->SetTextExplicit((m_Title + L"\n" + m_Question + std::to_wstring(m_nCountdown)).c_str());
  }
  if (m_nCountdown > 0) return;
  if (m_bCloseAllOnCountdownEnd && m_pOwner) m_pOwner->CloseAllYesNoDialogs(false);
  // The functor must be queued before StopCountdown, which empties the member. Without a valid
  // functor or a game the countdown simply ends.
  if (m_OnCountdownEnd.IsValid() && g_pGame) g_pGame->CallOnFrameEnd(m_OnCountdownEnd);
  StopCountdown();
}

// Also runs when nothing is counting, since each of the base answers and every new start calls it.
void MenuYesNoDialog::StopCountdown() {
  m_OnCountdownEnd = CRTTIVoidFunctor();
  m_nCountdown = 0;
  DisableCallMethod(&g_MenuYesNoDialogCountdownMethod);
}

// ---- binding and the screen's life ------------------------------------------------------------

void MenuYesNoDialog::BindButton(const char* name) {
  // A button the layout lacks, or one of another type, binds null, which is why the other methods
  // test each pointer. A name outside the four binds nothing.
  auto* button = dynamic_cast<IUIElementControl*>(FindElement(name, true));
  const std::string which = name ? name : "";
  if (which == kButtonYes) m_pButtonYes = button;
  if (which == kButtonNo) m_pButtonNo = button;
  if (which == kButtonCancel) m_pButtonCancel = button;
  if (which == kButtonOk) m_pButtonOk = button;
}

IUIElementControl* MenuYesNoDialog::GetButton(const char* name) const {
  const std::string which = name ? name : "";
  if (which == kButtonYes) return m_pButtonYes;
  if (which == kButtonNo) return m_pButtonNo;
  if (which == kButtonCancel) return m_pButtonCancel;
  if (which == kButtonOk) return m_pButtonOk;
  return nullptr;
}

// Every name other than yes, no and cancel, a null one included, gives the OK text.
const std::wstring& MenuYesNoDialog::GetButtonText(const char* name) const {
  const std::string which = name ? name : "";
  if (which == kButtonYes) return m_YesButtonText;
  if (which == kButtonNo) return m_NoButtonText;
  if (which == kButtonCancel) return m_CancelText;
  return m_OkText;
}

void MenuYesNoDialog::OnInit() {
  UIMenuScreen::OnInit();
  for (const char* name : {kButtonYes, kButtonNo, kButtonOk, kButtonCancel}) BindButton(name);
  m_pTextTitle = FindElement("TextTitle", true);
  m_pTextQuestion = FindElement("TextQuestion", true);
  m_pTextQuestionSmall = FindElement("TextQuestionSmall", true);
  m_pBackground = dynamic_cast<IUIElementView*>(FindElement("Background", true));
  // Taken once, as the layout has it, because Show puts this value back each time the dialog
  // appears.
  if (m_pBackground) m_fBackgroundAlpha = m_pBackground->GetAlpha();
  m_pSpecialBackground = FindElement("I_SpecialBackground", true);
  ProcessKb(true, true);
  ProcessMouse(true, true);
  ProcessJoy(true, true);
}

void MenuYesNoDialog::SetButtonsCanFocus() {
  // Depends on m_nButtons, so the dialog has to be filled before Show calls this.
  const SButtonSet set = ButtonSet(m_nButtons);
  // With a pad the buttons are chosen by their glyphs, not by the focus.
  const bool keyboard = !g_DeveloperOptions.ForceGamepadInput &&
                        (!g_pGameInputController || g_pGameInputController->UsesKeyboardLayout());
  const std::pair<IUIElementControl*, bool> buttons[] = {
      {m_pButtonYes, set.yes}, {m_pButtonNo, set.no}, {m_pButtonOk, set.ok}, {m_pButtonCancel, set.cancel}};
  for (const auto& [button, inSet] : buttons) {
    // With the pad layout every visible button loses the focus, and with the keyboard only those
    // of the set may take it. Hidden buttons keep their earlier setting.
    if (button && button->IsVisible()) button->SetCanFocus(keyboard && inSet);
  }
}

void MenuYesNoDialog::Show(void* data) {
  engine::Refresh();
  RunTransIn();
  if (m_pBackground) m_pBackground->SetAlpha(m_fBackgroundAlpha);
  if (m_pSpecialBackground) m_pSpecialBackground->SetVisible(false);
  SetButtonsCanFocus();
  MenuModule* module = GetMenuModule();
  if (module) module->RequestYesNoDialogReorder();
  if (m_pOwner) {
    // The owner is silenced both directly and through the module before the dialog is shown, so
    // that a key meant for the question does not also work the menu beneath it.
    m_pOwner->ProcessInputs(false);
    if (module) module->SetScreenInputProcessing(m_pOwner, false);
  }
  UIMenuScreen::Show(data);
  // The keys its focused button leaves (Escape, the pad's back) come to the
  // dialog through a request of its own, ahead of its owner's.
  RegisterKeyRequest(kDialogKeyPriority);
  RegisterJoyButtonRequest(kDialogKeyPriority);
  const char* frame = IsLowResolution() ? "Low_Resolution" : "High_Resolution";
  auto* group = dynamic_cast<IUIGroup*>(FindElement("GROUP_BKG", true));
  IUIElement* window = FindElement("DialogWindow", true);
  if (group && window) {
    for (IUIElement* element : {static_cast<IUIElement*>(group), window}) {
      JumpTo(element, frame);
      // The frame is used as a still picture of the layout for this resolution; left running, the
      // animation would move on from it.
      element->StopAnimation();
    }
  }
}

void MenuYesNoDialog::HideScreen(bool immediate) {
  UIMenuScreen::HideScreen(immediate);
  MenuModule* module = GetMenuModule();
  // The owner gets its input back only with its last dialog. With two in its list another question
  // is still open above it, so its input stays off.
  if (m_pOwner && module && m_pOwner->GetYesNoDialogs().size() <= 1) module->SetScreenInputProcessing(m_pOwner, true);
  if (m_nType == kPadDisconnectedType) SetPadDialogShown(false);
}

void MenuYesNoDialog::OnHide() {
  // Counterpart of the two registrations in Show; left in place, the requests would go on bringing
  // keys to a closed dialog.
  UnregisterKeyRequest();
  UnregisterJoyButtonRequest();
  UIMenuScreen::OnHide();
}

void MenuYesNoDialog::OnTransInStart() {
  UIMenuScreen::OnTransInStart();
  JumpTo(FindElement("GROUP_BKG", true), "TransIn");
}

void MenuYesNoDialog::OnTransInEnd() {
  UIMenuScreen::OnTransInEnd();
  // The owner hears that the dialog is shown only once the opening transition has ended, not at
  // Show.
  if (m_pOwner) m_pOwner->OnYesNoDialogShown(this);
}

void MenuYesNoDialog::OnTransOutStart() {
  UIMenuScreen::OnTransOutStart();
  JumpTo(FindElement("GROUP_BKG", true), "TransOut");
}

void MenuYesNoDialog::OnTransOutEnd() {
  UIMenuScreen::OnTransOutEnd();
  // Drops the key requests when the closing transition ends.
  OnHide();
}

void MenuYesNoDialog::OnButtonPressed(UIButton* button, int parameter) {
  (void)parameter;
  const std::string name = button ? button->GetName() : "";
  // The owner has no separate callback for OK: it arrives as a yes.
  if (name == kButtonOk || name == kButtonYes) {
    OnYes();
  } else if (name == kButtonNo) {
    OnNo();
  } else if (name == kButtonCancel) {
    OnCancel();
  }
}

// Returns false even for a key that answered the dialog, so the key travels on; later screens can
// ask IsAnswerOfThisInput to leave it alone.
bool MenuYesNoDialog::OnKeyPressed(int key, wchar_t character) {
  (void)character;
  if (!IsActuallyVisible()) return false;
  switch (key) {
    case 0xF00:
    case 28: OnPadAccept(); break;
    case 0xF01: OnPadBack(); break;
    case 0xF02: OnKeyHookA(); break;
    case 0xF03:
      // This code does nothing unless the set has both No and Cancel, where it reaches Cancel
      // directly.
      if (m_nButtons == kThreeButtons) OnCancel();
      break;
    case 1: OnKeyEscape(); break;
    default: break;
  }
  return false;
}

bool MenuYesNoDialog::OnInputJoyButton(int pad, int code, bool pressed) {
  (void)pad;
  // While the menu's converter runs, the press comes again as its key: read
  // here as well, it would answer once and leave its key to press whatever
  // holds the focus after the dialog (the menu under it, or the next
  // question in this same dialog).
  const GameInputsConverter* converter = GameInputsConverter::GetMenuConverter();
  if (converter && converter->IsEnabled()) return false;
  // Releases are ignored. A press goes through the same switch as a key, so the codes handled
  // there serve both paths.
  return pressed && OnKeyPressed(code, 0);
}

// Accept means yes whichever button holds the focus; only a dialog without buttons passes it on as
// Enter.
void MenuYesNoDialog::OnPadAccept() {
  if (m_nButtons == kNoButtons) {
    OnKeyEnter();
    return;
  }
  OnYes();
}

void MenuYesNoDialog::OnPadBack() {
  if (m_nButtons == kTwoButtons || m_nButtons == kThreeButtons) OnNo();
  if (GetYesNoDialogs().empty()) OnKeyEscape();
}

// Escape picks the answer that declines: No of two buttons, Cancel of three. Every other set
// answers yes, so a plain notice is closed as if by its OK.
void MenuYesNoDialog::OnKeyEscape() {
  if (m_nButtons == kTwoButtons) {
    OnNo();
  } else if (m_nButtons == kThreeButtons) {
    OnCancel();
  } else {
    OnYes();
  }
}

std::string MenuYesNoDialog::GetDebugStateText() const {
  return UIMenuScreen::GetDebugStateText() + " type " + std::to_string(m_nType) + " buttons " +
         std::to_string(m_nButtons) + " owner " + std::to_string(m_pOwner ? m_pOwner->GetScreenId() : -1);
}
