/*
 * Provides the shared behaviour of the menus shown over a stopped level, and a variant that
 * displays a scrolling list. Closing takes two steps: keys and the back button queue OnBack for
 * the end of the frame, and OnBack queues the active module's "HideInGameBreakMenu", so the module
 * does the hiding. A pending flag lets only one such request through per showing. The list variant
 * asks GetListEntries for its contents and changes only the rows that differ. Ownership of an
 * entry passes to the row that takes it, while the rest stay in m_Entries until the next fill or
 * the destructor.
 */
#include "games/RoriRUR/Game/Menu/InGame/MenuBreakGameBase.h"

#include <cstring>

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Input/InputActions.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "platform/engine/level/level.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/engine/ui/ui_element.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/Lists/UIListBox.h"

CRTTIGameScript<MenuBreakGameBase> MenuBreakGameBase::s_RTTI("MenuBreakGameBase", MenuBreakGameBase::kClassId,
                                                             &NoRTTIFields, &UIMainMenuScreen::s_RTTI);
CRTTIGameScript<MenuBreakGameWithListBase> MenuBreakGameWithListBase::s_RTTI("MenuBreakGameWithListBase",
                                                                             MenuBreakGameWithListBase::kClassId,
                                                                             &NoRTTIFields, &MenuBreakGameBase::s_RTTI);
const CRTTIVoidMethod g_MenuBreakGameBaseOnBackMethod(&MenuBreakGameBase::s_RTTI, "OnBack",
                                                      &ScriptMethod<MenuBreakGameBase, &MenuBreakGameBase::OnBack>);
const CRTTIVoidMethod g_MenuBreakGameWithListBaseOnFrameEndFillListMethod(
    &MenuBreakGameWithListBase::s_RTTI, "OnFrameEndFillList",
    &ScriptMethod<MenuBreakGameWithListBase, &MenuBreakGameWithListBase::OnFrameEndFillList>);

namespace {

constexpr int kBreakKeyUp = 200;
constexpr int kBreakKeyDown = 208;
constexpr int kBreakKeyPageUp = 201;
constexpr int kBreakKeyPageDown = 209;
constexpr int kBreakPadUp = 0xF0A;
constexpr int kBreakPadDown = 0xF0B;
constexpr int kBreakPadPageUp = 0xF11;
constexpr int kBreakPadPageDown = 0xF10;

}  // namespace

MenuBreakGameBase::MenuBreakGameBase() {
  // Over the stopped level: neither the menus' background nor their cursor.
  m_aModuleFlags[0] = false;
  // Only a default: a derived constructor runs later and can turn the cursor back on, as
  // MenuActions does.
  m_bShowCursor = false;
  m_aModuleFlags[4] = false;
  m_bScreenOption = false;
}

// Null without an input controller; ActionMatchesKey accepts that and reports no match.
InputAction* MenuBreakGameBase::GameAction(int index) {
  return g_pGameInputController ? g_pGameInputController->GetAction(index) : nullptr;
}

// Null text gives an empty string. Without the tools service the text is returned untranslated,
// widened char by char.
std::wstring MenuBreakGameBase::Translated(const char* text) {
  if (!text) return std::wstring();
  if (!g_pTools) return std::wstring(text, text + std::char_traits<char>::length(text));
  const qrv::wstring translated = g_pTools->TranslateText(text);
  // Building a std::wstring from a null pointer is undefined, so a null result becomes an empty
  // string.
  return translated.c_str() ? translated.c_str() : L"";
}

bool MenuBreakGameBase::ActionMatchesKey(const InputAction* action, int key) {
  if (!action) return false;
  // One match among the three kinds is enough.
  for (int kind : {-1, 0, 1}) {
    if (action->MatchesKey(kind, key, true)) return true;
  }
  return false;
}

// Kept apart from Show so that derived menus can run these steps and then add their own input
// settings. Those have to come afterwards, since this sets the keyboard, pad and request modes
// itself.
void MenuBreakGameBase::ShowBreakScreen(void* data) {
  // OnBack does nothing while this is set, so a flag left from the last closing would keep the
  // reopened menu from closing.
  m_HidePending = false;
  MoveTop();
  ProcessKb(true, false);
  ProcessJoy(true, false);
  UIMainMenuScreen::Show(data);
  SetInputRequests(true, false);
}

void MenuBreakGameBase::HideBreakScreen(bool immediate) {
  m_HidePending = false;
  ProcessKb(false, false);
  UIMainMenuScreen::HideScreen(immediate);
  SetInputRequests(false, false);
}

void MenuBreakGameBase::Show(void* data) { ShowBreakScreen(data); }

void MenuBreakGameBase::HideScreen(bool immediate) { HideBreakScreen(immediate); }

void MenuBreakGameBase::ScheduleBack() {
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_MenuBreakGameBaseOnBackMethod));
}

void MenuBreakGameBase::OnButtonPressed(UIButton* button, int parameter) {
  if (!button) return;
  if (std::strcmp(button->GetName(), "ButtonBack") == 0) {
    ScheduleBack();
    return;
  }
  UIMainMenuScreen::OnButtonPressed(button, parameter);
}

bool MenuBreakGameBase::OnKeyPressed(int key, wchar_t) {
  // A dialog over this menu answered by this very key has closed already.
  if (MenuYesNoDialog::IsAnswerOfThisInput()) return false;
  // A key that is both Escape and the close action queues OnBack twice. The first call sets
  // m_HidePending and the second returns at once, so the module is asked to hide only once.
  if (key == kKeyEscape || key == kPadBack) ScheduleBack();
  if (m_CloseAction && ActionMatchesKey(m_CloseAction, key)) ScheduleBack();
  // Reported as unhandled even when a close was queued.
  return false;
}

void MenuBreakGameBase::OnKeyEscape() {
  // While a modal dialog is up, Escape must not close the menu underneath it.
  if (!HasModalDialog()) OnBack();
}

void MenuBreakGameBase::OnBack() {
  // Covers calls that arrive late or twice: a hidden menu, or one whose hiding is already queued,
  // is left alone.
  if (!IsActuallyVisible() || m_HidePending) return;
  auto* module = dynamic_cast<IGSObject*>(g_BrimelGameState.activeGameModule);
  if (!module || !g_pGame) return;
  if (const CRTTIVoidMethod* hide = module->GetRTTI()->FindMethod("HideInGameBreakMenu")) {
    // Set only once the hide method has been found, so a failed attempt does not block a later
    // one.
    m_HidePending = true;
    g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(module, hide));
  }
}

// ---- the list ------------------------------------------------------------------------------

MenuBreakGameWithListBase::MenuBreakGameWithListBase() = default;

// A place whose entry went to a row holds null, and deleting null does nothing, so no entry is
// freed twice.
MenuBreakGameWithListBase::~MenuBreakGameWithListBase() {
  // Entries no row took are still ours.
  for (SpriteTextInfo* entry : m_Entries) delete entry;
  m_Entries.clear();
}

void MenuBreakGameWithListBase::OnInit() {
  UIMainMenuScreen::OnInit();
  m_ListBox = dynamic_cast<UIListBox*>(FindElement(kListName, true));
  if (!m_ListBox) return;
  if (auto* dummy = dynamic_cast<UIButton*>(m_ListBox->FindElement(kRowTemplate, true))) {
    vec3 size = dummy->GetSize();
    // Halved before the fit and the row count below, which are meant to work from the final row
    // height: a template 40 high becomes 20. If the template is not found as a button, its size
    // stays as it is.
    size.y *= 0.5f;
    dummy->SetSize(size);
  }
  m_ListBox->FitVisibleRowsToTemplate("");
  m_ListBox->RemoveAllItems();
  m_PageRows = m_ListBox->GetVisibleRowCount();
}

void MenuBreakGameWithListBase::Show(void* data) {
  ShowBreakScreen(data);
  RegisterMouseButtonRequest();
  CaptureMouse();
  // OnListShown comes after the fill, so an override finds the rows in place.
  FillList();
  OnListShown();
}

void MenuBreakGameWithListBase::HideScreen(bool immediate) {
  HideBreakScreen(immediate);
  UnregisterMouseButtonRequest();
  ClearCaptureMouse();
}

// Scrolling keys are consumed here and never reach the base class; other keys, or all keys when
// there is no list, go to it and can close the menu. A page is the number of rows visible now, so
// with 12 visible, page up scrolls by -12.
bool MenuBreakGameWithListBase::OnKeyPressed(int key, wchar_t character) {
  if (!m_ListBox) return MenuBreakGameBase::OnKeyPressed(key, character);
  int rows = 0;
  if (key == kBreakKeyUp || key == kBreakPadUp) {
    rows = -1;
  } else if (key == kBreakKeyDown || key == kBreakPadDown) {
    rows = 1;
  } else if (key == kBreakKeyPageUp || key == kBreakPadPageUp) {
    rows = -m_ListBox->GetVisibleRowCount();
  } else if (key == kBreakKeyPageDown || key == kBreakPadPageDown) {
    rows = m_ListBox->GetVisibleRowCount();
  } else {
    return MenuBreakGameBase::OnKeyPressed(key, character);
  }
  m_ListBox->ScrollBy(rows);
  return true;
}

// By default there are no entries, which makes FillList empty the list. An override must allocate
// its entries with new, because FillList and the destructor delete those no row takes. FillList
// ignores the returned value.
bool MenuBreakGameWithListBase::GetListEntries(UIButton*, std::vector<SpriteTextInfo*>&) { return false; }

void MenuBreakGameWithListBase::FillList() {
  if (!m_ListBox) return;
  // A temporary row made from the template, so that GetListEntries has a real row to look at. It
  // is removed before the comparison below, or it would be matched against an entry as if it were
  // content.
  UIButton* probe = m_ListBox->AddItem(kRowTemplate, "", nullptr);
  const int probeIndex = probe ? m_ListBox->IndexOfItem(probe) : -1;
  // The entries a row did not take last time are released here.
  for (SpriteTextInfo* entry : m_Entries) delete entry;
  m_Entries.clear();
  GetListEntries(probeIndex >= 0 ? m_ListBox->GetItem(probeIndex) : nullptr, m_Entries);
  if (probeIndex >= 0) m_ListBox->RemoveItem(probeIndex, true);

  if (m_Entries.empty()) {
    m_ListBox->RemoveAllItems();
  } else {
    // Updates the rows in place instead of rebuilding them. With rows A, B, C and new entries A,
    // X: A is equal and stays, B is removed and X inserted at 1, then C is cut because 3 rows
    // exceed the count of 2.
    const int count = static_cast<int>(m_Entries.size());
    for (int i = 0; i < count; ++i) {
      // A reference, so that setting it to null below clears the place in m_Entries itself.
      SpriteTextInfo*& entry = m_Entries[static_cast<size_t>(i)];
      if (m_ListBox->GetItem(i)) {
        const auto* shown = dynamic_cast<const SpriteTextInfo*>(m_ListBox->GetItemData(i));
        // The old row keeps its own data; the equal new entry stays in m_Entries and is freed at
        // the next fill.
        if (shown && shown->Equals(entry)) continue;
        if (shown) m_ListBox->RemoveItem(i, true);
      }
      // The row deletes what it holds only when the holder says so.
      entry->SetAutoDelete(true);
      const int at = m_ListBox->InsertTextItem(entry->m_Text.c_str(), entry, i, kRowTemplate);
      UIButton* row = m_ListBox->GetItem(at);
      // Keeps the entry reachable for the colour and scale below after its place has been cleared.
      SpriteTextInfo* taken = entry;
      entry = nullptr;  // the row owns it now
      if (!row) continue;
      row->SetCanFocus(false);
      if (IUIText* text = row->FindTextPresenter(0, true)) {
        text->SetTextColor(vec4(taken->m_Colour.x, taken->m_Colour.y, taken->m_Colour.z, 1.0f));
      }
      // The entry's scale serves as the row's opacity, and rows fainter than kEnabledOpacity are
      // also disabled. The text colour keeps an alpha of 1 so that fading comes from the row
      // alone.
      row->SetOpacity(taken->m_Scale);
      row->SetEnable(taken->m_Scale >= kEnabledOpacity);
    }
    while (m_ListBox->GetCount() > count) m_ListBox->RemoveItem(count, true);
  }
  // These rows are for reading only, so none is left selected after a refill.
  m_ListBox->SetSelected(-1);
  if (g_pGame) {
    g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_MenuBreakGameWithListBaseOnFrameEndFillListMethod));
  }
}

void MenuBreakGameWithListBase::SetupListMask(IUIImage* view) {
  if (!view) return;
  view->MaskSetScale(1.0f, 1.0f);
  view->MaskSetPosition(0.0f, 0.0f);
  view->SetConst(5, vec4(0.05f, 0.05f, 0.0f, 0.0f));
  view->SetOpacity(0.75f);
}
