/*
 * Drives the voice menu from key press to sent message. ShowMenu asks for the keys and lists the
 * categories; OnInputKey hands presses to OnKey, which finds the row for a number and gives its
 * record to ChooseItem. That either relists the box with a page of messages or sends one and
 * closes. The box is refilled for each level, so the records on its rows are the menu's only
 * memory of where the player is.
 */
#include "race/HUD/Net/HUDNetVoice.h"

#include <string>
#include <vector>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Input/InputActions.h"
#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "platform/engine/core/scheduler.h"
#include "ui/Widgets/Lists/UIListBox.h"
#include "ui/Widgets/Controls/UIButton.h"

CRTTIGameScript<HUDNetVoice> HUDNetVoice::s_RTTI("HUDNetVoice", HUDNetVoice::kClassId, &NoRTTIFields,
                                                 &HUDComponent::s_RTTI);
namespace {
// The rows' records: native, outside the script manager; the base makes none.
CRTTILibrary s_ItemRTTI("HudVoiceItem", HudVoiceItem::kClassId, &NoRTTIFields, nullptr, nullptr, nullptr, false, true,
                        static_cast<int>(sizeof(HudVoiceItem)));
CRTTINative<HudVoiceItemGroup> s_GroupRTTI("HudVoiceItemGroup", HudVoiceItemGroup::kClassId, &NoRTTIFields,
                                           &s_ItemRTTI);
CRTTINative<HudVoiceItemVoice> s_VoiceRTTI("HudVoiceItemVoice", HudVoiceItemVoice::kClassId, &NoRTTIFields,
                                           &s_ItemRTTI);
CRTTINative<HudVoiceItemMore> s_MoreRTTI("HudVoiceItemMore", HudVoiceItemMore::kClassId, &NoRTTIFields,
                                         &s_VoiceRTTI);
// Lets OnKey queue OnEscape as a scripted call for the end of the frame.
const CRTTIVoidMethod g_OnEscape(&HUDNetVoice::s_RTTI, "OnEscape", &ScriptMethod<HUDNetVoice, &HUDNetVoice::OnEscape>);
}  // namespace

CRTTI* HudVoiceItem::GetNativeClass() { return &s_ItemRTTI; }
CRTTI* HudVoiceItemGroup::GetNativeClass() { return &s_GroupRTTI; }
CRTTI* HudVoiceItemVoice::GetNativeClass() { return &s_VoiceRTTI; }
CRTTI* HudVoiceItemMore::GetNativeClass() { return &s_MoreRTTI; }

const char* HudVoiceItem::CategoryName(int category) {
  static const char* const kNames[HUDNetVoice::kCategoryCount] = {"&NetVoice_Orders&", "&NetVoice_Requests&",
                                                                   "&NetVoice_Strategy&", "&NetVoice_Notifications&",
                                                                   "&NetVoice_Answers&"};
  return category >= 0 && category < HUDNetVoice::kCategoryCount ? kNames[category] : "";
}

// A "more" record carries the last listed message, so this would return that message's text;
// ListMessages writes the label of that row itself. A record without a message gives an empty
// string.
std::wstring HudVoiceItem::GetText() const {
  if (m_Kind == kGroup) return TranslateKeyWide(CategoryName(m_Category));
  return m_Message ? TranslateKeyWide(("&" + m_Message->textKey + "&").c_str()) : std::wstring();
}

// ---- the menu ----

void HUDNetVoice::OnInit() {
  m_ListBox = BindElement<UIListBox>("ID_LIST_BOX");
  // Ten rows hold a full page: nine messages and the "more" row.
  if (m_ListBox) m_ListBox->SetVisibleRowCount(kRowCount, false);
  HUDComponent::OnInit();
}

// The key request is dropped and the game mode told here, so whatever hides the menu does both.
void HUDNetVoice::Hide() {
  HUDComponent::Hide();
  UnregisterKeyRequest();
  if (GameMode* mode = CurrentGameMode()) mode->OnVoiceMenuClosed();
}

// Called while the menu is already open, this returns it to the category list. The menu key is
// looked up on each opening; without an input controller it is null and only Escape closes the
// menu.
void HUDNetVoice::ShowMenu() {
  if (!IsVisible()) ShowComponent();
  RegisterKeyRequest(1);
  m_MenuKey = g_pGameInputController ? g_pGameInputController->GetAction(kMenuKeyAction) : nullptr;
  ListCategories();
}

bool HUDNetVoice::OnInputKey(int key, bool pressed) {
  if (!IsVisible()) return false;
  OnKey(key, pressed, 0);
  // While the menu is visible each press is reported as handled, even for a key it has no use for;
  // releases are not.
  return pressed;
}

void HUDNetVoice::OnKey(int key, bool pressed, int source) {
  (void)source;
  if (!pressed) return;
  if (key == kKeyEscape || (m_MenuKey && m_MenuKey->MatchesKey(-1, key, pressed))) {
    // Closing waits for the end of the frame instead of hiding the menu inside its own key
    // handling.
    if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_OnEscape));
    return;
  }
  if (key < kKeyFirstNumber || key > kKeyLastNumber || !m_ListBox) return;
  // Key codes 2 to 11 become row indices 0 to 9: code 2 picks the row numbered 1, and code 11
  // picks index 9, the "more" row labelled 0. A missing row or one with other data is ignored.
  UIButton* row = m_ListBox->GetItem(key - kKeyFirstNumber);
  if (auto* item = row ? dynamic_cast<HudVoiceItem*>(row->GetData()) : nullptr) ChooseItem(item);
}

// Takes over the item: the row carries it as its data, and if no row could be made it is deleted
// here. Callers must not use the item afterwards.
void HUDNetVoice::AddRow(int number, const std::wstring& text, HudVoiceItem* item) {
  UIButton* row = m_ListBox->AddItem(UIListBox::kDefaultTemplate, "", item);
  if (!row) {
    delete item;
    return;
  }
  row->SetTextExplicit((L" " + std::to_wstring(number) + L". " + text).c_str());
}

void HUDNetVoice::ListCategories() {
  if (!m_ListBox) return;
  m_ListBox->ClearItems();
  GameMode* mode = CurrentGameMode();
  if (!mode) return;
  int number = 1;
  std::vector<const NetVoiceItem*> messages;
  for (int category = 0; category < kCategoryCount; ++category) {
    mode->GetVoiceGroup(category, messages);
    // An empty category uses up no number, which keeps number and row index in step for OnKey. If
    // only categories 0 and 2 have messages, they are numbered 1 and 2.
    if (messages.empty()) continue;
    auto* item = new HudVoiceItemGroup(category);
    AddRow(number++, item->GetText(), item);
  }
}

void HUDNetVoice::ListMessages(int category, const NetVoiceItem* after) {
  if (!m_ListBox) return;
  m_ListBox->ClearItems();
  GameMode* mode = CurrentGameMode();
  if (!mode) return;
  std::vector<const NetVoiceItem*> messages;
  mode->GetVoiceGroup(category, messages);
  // Starts at the top when there is no previous message, or when it is no longer in the group.
  size_t first = 0;
  if (after) {
    for (size_t i = 0; i < messages.size(); ++i) {
      if (messages[i] == after) first = i + 1;
    }
  }
  int added = 0;
  const NetVoiceItem* last = nullptr;
  for (size_t i = first; i < messages.size(); ++i) {
    // Tested before a row is added, so "more" appears only if a further message exists. Nine
    // messages give one page without it; twenty give pages of 9, 9 and 2.
    if (added == kMessagesPerPage) {
      auto* more = new HudVoiceItemMore(category, last);
      UIButton* row = m_ListBox->AddItem(UIListBox::kDefaultTemplate, "", more);
      if (row) {
        row->SetTextExplicit((L" " + TranslateKeyWide("0.  (&NetVoiceMore&)")).c_str());
      } else {
        delete more;
      }
      return;
    }
    auto* item = new HudVoiceItemVoice(messages[i], category);
    AddRow(++added, item->GetText(), item);
    last = messages[i];
  }
}

void HUDNetVoice::ChooseItem(HudVoiceItem* item) {
  // Category and message are read from the item before ListMessages clears the list it belongs to;
  // the item must not be touched after that call.
  switch (item->GetKind()) {
    case HudVoiceItem::kGroup:
      return ListMessages(item->GetCategory(), nullptr);
    case HudVoiceItem::kMore:
      return ListMessages(item->GetCategory(), item->GetMessage());
    default:
      if (item->GetMessage()) SendMessage(*item->GetMessage());
  }
}

void HUDNetVoice::SendMessage(const NetVoiceItem& message) {
  if (GameMode* mode = CurrentGameMode()) mode->SendVoiceMessage(message);
  // The menu closes even when there is no game mode to send to.
  OnEscape();
}
