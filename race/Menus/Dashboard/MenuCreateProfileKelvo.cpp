/*
 * Turns the base profile page's region list into a tree of leaderboard regions and decides which
 * press picks one. OnInit sets the tree up once, and Show refills it and moves the selection to
 * the opening node. Presses go through OnButtonPressed to OnRegionChosen, which lets a region
 * through to SetRegion only if the leaderboard table accepts it.
 */
#include "race/Menus/Dashboard/MenuCreateProfileKelvo.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "race/Progression/Online/Leaderboard.h"
#include "ui/Widgets/Race/KelvoListBoxTree.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"

CRTTIGameScript<MenuCreateProfileKelvo> MenuCreateProfileKelvo::s_RTTI("MenuCreateProfileKelvo",
                                                                       MenuCreateProfileKelvo::kClassId, &NoRTTIFields,
                                                                       &MenuDashboardCreateProfile::s_RTTI);

namespace {

// The leaderboard table keeps its names lower-cased.
std::string CreatePrfKelvoTableName(std::string name) {
  // The lambda takes an unsigned char because tolower is undefined for negative values other than
  // EOF. "WORLDWIDE" becomes "worldwide".
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name;
}

}  // namespace

// Null when the base page has no tree or holds another kind of list, so callers must test the
// result.
KelvoListBoxTree* MenuCreateProfileKelvo::GetRegionsTree() const {
  return dynamic_cast<KelvoListBoxTree*>(m_pRegionsTree);
}

void MenuCreateProfileKelvo::OnInit() {
  MenuDashboardCreateProfile::OnInit();
  KelvoListBoxTree* tree = GetRegionsTree();
  if (!tree) return;
  tree->SetRefreshTextsOnNavigation(true);
  // Track boards are no region a profile could belong to.
  tree->FillLeaderbordsAll(true);
  // The page picks by its own presses: a first selects, a second chooses.
  tree->SetFocusSetsSelection(false);
  tree->SetSelectOnPress(false);
  tree->FitCapacityToTemplate(KelvoListBoxTree::kRowTemplate);
  tree->ShowScrollBar(false);
  for (int i = 0; i < tree->GetCount(); ++i) {
    if (auto* option = dynamic_cast<UIOptionTextSelect*>(tree->GetItem(i))) option->UpdateButtonsState();
  }
}

void MenuCreateProfileKelvo::Show(void* data) {
  if (KelvoListBoxTree* tree = GetRegionsTree()) {
    tree->FillLeaderbordsAll(true);
    tree->FitCapacityToTemplate(KelvoListBoxTree::kRowTemplate);
    // Looked up after the refill, so the node belongs to the rows now in the tree. If it is not
    // found, the page still opens, with no row selected here.
    if (KelvoListBoxTreeNode* node = tree->FindNodeByName(CreatePrfKelvoTableName(kOpeningNode).c_str())) {
      tree->SelectItemByButton(node->row);
      tree->UpdateVisibleBySelection(node);
    }
  }
  MenuDashboardCreateProfile::Show(data);
}

// Reacts only to presses with a nonzero parameter on rows directly under the tree. One press
// either selects or chooses, never both, and a mouse press on a selected row chooses nothing here.
// Every press is passed on to the base page in the end.
void MenuCreateProfileKelvo::OnButtonPressed(UIButton* button, int parameter) {
  if (button && m_pRegionsTree && parameter != 0 && button->GetControlParent() == m_pRegionsTree) {
    if (!button->IsSelected()) {
      m_pRegionsTree->SelectItemByButton(button);
    } else if (parameter != UIButton::kPressMouse) {
      if (const auto* holder = dynamic_cast<const UIDataString*>(button->GetData())) {
        OnRegionChosen(std::string(holder->m_Value.c_str(), holder->m_Value.length()));
      }
    }
  }
  MenuDashboardCreateProfile::OnButtonPressed(button, parameter);
}

void MenuCreateProfileKelvo::OnRegionChosen(const std::string& region) {
  // The root row and any other row that is no single region are ignored, and the region set before
  // stays.
  if (region == KelvoListBoxTree::kRootData || !IsRegionChoosable(region)) return;
  SetRegion(region);
}

bool MenuCreateProfileKelvo::IsRegionChoosable(const std::string& region) {
  // An unknown name finds no board and is refused like a board of another role.
  const Leaderboard* board = Leaderboard::FindByName(region);
  return board && board->role == Leaderboard::kRoleChainMember;
}
