/*
 * Runs three message widgets on shared list bases: the constructors set row limits and times, and
 * the bases keep the items. The chat rows also choose a layout marker after each update and move
 * to it when the choice changes. The symbolic block instead rebuilds one HTML string from its
 * shown items on each update and passes on whether there were any.
 */
#include "race/HUD/Net/HUDNetMessages.h"

#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "platform/engine/ui/ui_classes.h"
#include "ui/Widgets/Lists/UIListBox.h"

CRTTIGameScript<HUDNetChat> HUDNetChat::s_RTTI("HUDNetChat", HUDNetChat::kClassId, &NoRTTIFields,
                                               &HudMessageList::s_RTTI);
CRTTIGameScript<HUDNetUrgentMessage> HUDNetUrgentMessage::s_RTTI("HUDNetUrgentMessage", HUDNetUrgentMessage::kClassId,
                                                                 &NoRTTIFields, &HudMessageList::s_RTTI);
CRTTIGameScript<HUDNetSymbolicMessage> HUDNetSymbolicMessage::s_RTTI("HUDNetSymbolicMessage",
                                                                     HUDNetSymbolicMessage::kClassId, &NoRTTIFields,
                                                                     &HudMessages::s_RTTI);

namespace {
// Every symbolic block shows the same few icons; one buffer serves them all.
std::wstring& SymbolicText() {
  static std::wstring text;
  return text;
}
}  // namespace

// ---- the chat rows ----

HUDNetChat::HUDNetChat() {
  SetHudComponentIndex(kHudIndex);
  m_MaxItems = 3;
  m_DisplayTime = 6.0f;
  m_FadeTime = 2.0f;
}

void HUDNetChat::OnInit() {
  m_PosNormal = FindElement("D_PosNormal", true);
  m_PosMenu = FindElement("D_PosMenu", true);
  m_PosMenuSummary = FindElement("D_PosMenuSummary", true);
  // Forgetting the last marker makes the next visible OnPostUpdate place the list, even at the
  // marker it used before.
  m_PlacedAt = nullptr;
  HudMessageList::OnInit();
}

void HUDNetChat::SetContext(IGSObject* viewer, ILevel* level, HUDManager* manager) {
  HudMessageList::SetContext(viewer, level, manager);
  // A level of another class leaves this null, and OnPostUpdate then does not move the rows.
  m_Module = dynamic_cast<BrimelModule*>(level);
}

// The rows stand clear of the in-game network menu while it is open.
const IUIElement* HUDNetChat::ChooseMarker() const {
  // A layout without the menu marker falls back to the normal position, menu open or not.
  if (m_Module && m_Module->IsInGameMenuShown() && m_PosMenu) return m_PosMenu;
  return m_PosNormal;
}

void HUDNetChat::OnPostUpdate() {
  HudMessageList::OnPostUpdate();
  if (!IsVisible() || !m_Module) return;
  UIListBox* list = GetListBox();
  const IUIElement* marker = ChooseMarker();
  // Moved only when the menu's state changes, not every frame.
  if (!list || !marker || marker == m_PlacedAt) return;
  list->SetRelativePos(marker->GetRelativePos());
  // Recorded only after the move, so a frame without a list or marker is tried again on the next
  // one.
  m_PlacedAt = marker;
}

// ---- urgent messages ----

HUDNetUrgentMessage::HUDNetUrgentMessage() {
  SetHudComponentIndex(kHudIndex);
  m_MaxItems = 3;
  m_DisplayTime = 4.0f;
  m_FadeTime = 2.0f;
}

// ---- symbolic messages ----

HUDNetSymbolicMessage::HUDNetSymbolicMessage() {
  SetHudComponentIndex(kHudIndex);
  m_MaxItems = 5;
  m_DisplayTime = 6.0f;
}

void HUDNetSymbolicMessage::OnInit() {
  m_Texts = BindElement<IUIHtml>("Texts");
  HudMessages::OnInit();
}

// Returns the shared buffer, so the reference follows whichever block updated last and changes on
// the next Update.
const std::wstring& HUDNetSymbolicMessage::GetShownHtml() const { return SymbolicText(); }

void HUDNetSymbolicMessage::Update() {
  UpdateItems();
  std::wstring& text = SymbolicText();
  text.clear();
  int shown = 0;
  for (const HudMessagesItem* item : m_Items) {
    // Null and hidden items add no paragraph and do not count towards visibility.
    if (!item || !item->IsShown()) continue;
    text += L"<p align=\"right\">" + item->GetText() + L"</p>";
    ++shown;
  }
  // With nothing shown the element keeps its earlier markup; only the visibility changes.
  if (shown > 0 && m_Texts) {
    const std::string narrow(text.begin(), text.end());
    m_Texts->SetSourceString(narrow.c_str(), true);
  }
  UpdateVisibility(shown > 0);
}
