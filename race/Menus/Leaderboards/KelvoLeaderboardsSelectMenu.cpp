/*
 * Shows the tree of boards and hands the chosen name back to the screen it returns to. Show fills
 * the tree afresh and OnHide empties it, so OnBack copies the selected name into m_pHandedBack
 * before it starts the return.
 */
#include "race/Menus/Leaderboards/KelvoLeaderboardsSelectMenu.h"

#include "ui/Widgets/Race/KelvoListBoxTree.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<KelvoLeaderboardsSelectMenu> KelvoLeaderboardsSelectMenu::s_RTTI(
    "KelvoLeaderboardsSelectMenu", KelvoLeaderboardsSelectMenu::kClassId, &NoRTTIFields, &UIMainMenuScreen::s_RTTI);

// Both are defined here because the header only forward-declares UIDataString, and the unique_ptr
// needs the full type to destroy it.
KelvoLeaderboardsSelectMenu::KelvoLeaderboardsSelectMenu() = default;
KelvoLeaderboardsSelectMenu::~KelvoLeaderboardsSelectMenu() = default;

void KelvoLeaderboardsSelectMenu::OnInit() {
  m_pTree = dynamic_cast<KelvoListBoxTree*>(FindElement("L_LeaderboardsTree", true));
  m_pBackButtonTree = dynamic_cast<UIButton*>(FindElement("B_Back", true));
  UIMainMenuScreen::OnInit();
}

void KelvoLeaderboardsSelectMenu::Show(void* data) {
  if (m_pTree) {
    // The list's own mode: the focused board is the chosen one.
    m_pTree->KelvoListBox::SetListMode(1);
    m_pTree->SetRefreshTextsOnNavigation(true);
    m_pTree->FillLeaderbordsAll(false);
    m_pTree->UpdateVisibleBySelection(nullptr);
  }
  UIMainMenuScreen::Show(data);
}

void KelvoLeaderboardsSelectMenu::OnHide() {
  if (m_pTree) m_pTree->ClearItems();
  SetShowFlag(false);
  UIMainMenuScreen::OnHide();
}

void KelvoLeaderboardsSelectMenu::OnBack() {
  // No wait for the screen to stand idle: the choice goes back at once.
  m_bBackPending = true;
  // Null when there is no tree, no selection or a row whose data is not a string; the screen then
  // gets null.
  const auto* chosen = m_pTree ? dynamic_cast<const UIDataString*>(m_pTree->GetSelectedData()) : nullptr;
  m_pHandedBack = chosen ? std::make_unique<UIDataString>(chosen->m_Value.c_str()) : nullptr;
  int target = m_nPreviousUI;
  // The first id of 0 or more wins: with forced -1 and actual 12 the target is 12. If none
  // qualifies it stays -1.
  if (target == -1) {
    for (int id : {m_nForcePreviousUI, m_nActualPreviousUI, m_nDefaultPreviousUI}) {
      if (id >= 0) {
        target = id;
        break;
      }
    }
  }
  BackToPreviousUI(target, static_cast<IUIData*>(m_pHandedBack.get()), true);
}
