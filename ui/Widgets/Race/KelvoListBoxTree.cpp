/*
 * Builds list rows and tree nodes side by side, and navigates by changing which rows the list
 * includes. The two Fill methods empty the list, filter the boards and hand each one to AddBoard,
 * which finds the parent by the text its row shows, so a group has to be added before its members.
 * ProcessMessage passes a message from a group row or the root row to UpdateVisibleBySelection,
 * which picks the rows of the new level by their parent links. Nodes hold plain pointers to rows,
 * so both must go together.
 */
#include "ui/Widgets/Race/KelvoListBoxTree.h"

#include <algorithm>
#include <string>

#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/filesystem/crash_log.h"
#include "race/Game/KelvoGame.h"
#include "race/Game/SettingsKelvo.h"
#include "race/Progression/Online/Leaderboard.h"
#include "ui/Widgets/Race/UIButtonListBoxKelvo.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<KelvoListBoxTree> KelvoListBoxTree::s_RTTI("KelvoListBoxTree", KelvoListBoxTree::kClassId, &NoRTTIFields,
                                                           &KelvoListBox::s_RTTI);

// One board to add: its name, the group it goes under and, for the track
// boards, the title shown in place of the translated name.
struct KelvoListBoxTree::BoardRow {
  const Leaderboard* board = nullptr;
  // Only its parity matters, for the shading. It is the index in the chain or table, so boards
  // that are filtered out still count.
  int position = 0;
  bool byTitle = false;
};

namespace {

std::wstring TreeRowText(UIButton& row) {
  IUIText* text = row.FindTextPresenter(0);
  return text ? text->GetShownText() : std::wstring();
}

// Without a game the mask is 0, which leaves only boards with content 0 available.
unsigned int TreeInstalledContent() {
  return g_pKelvoGame ? g_pKelvoGame->GetInstalledContentMask() : 0u;
}

// Matches "map" anywhere in the name, in lower case only.
bool TreeIsMapBoard(const Leaderboard& board) { return board.name.find("map") != std::string::npos; }

}  // namespace

// A negative content needs anything at all installed, 0 needs nothing, and 1 to 31 need their own
// bit. With mask 4, contents -1, 0 and 2 pass while 1 and 32 fail. The range test stands before
// the shift because shifting a 32-bit value by 32 or more is undefined.
bool KelvoListBoxTree::IsContentAvailable(int content, unsigned int installedMask) {
  if (content < 0) return installedMask != 0;
  if (content == 0) return true;
  return content < 32 && (installedMask & (1u << content)) != 0;
}

// Replaces the parent's handling and touches the root row alone. It has no effect until the first
// AddTreeItem has created that row.
void KelvoListBoxTree::SetListMode(int mode) {
  if (!m_RootButton) return;
  if (mode == 0 || mode == 1) m_RootButton->SetFocusSetSelection(true);
  if (mode == 2 || mode == 3) m_RootButton->SetFocusSetSelection(false);
}

// The root row has no node, so this gives null for it; ProcessMessage therefore compares against
// m_RootButton separately.
KelvoListBoxTreeNode* KelvoListBoxTree::NodeOfRow(const IUIElement* row) const {
  if (!row) return nullptr;
  for (const auto& node : m_ListBoxTreeNavigationVec) {
    if (node->row == row) return node.get();
  }
  return nullptr;
}

bool KelvoListBoxTree::HasChildren(const UIButton* button) const {
  const KelvoListBoxTreeNode* node = NodeOfRow(button);
  return node && !node->children.empty();
}

// Only rows whose data is a UIDataString can match, and the first match wins. The root row is not
// found, as it has no node.
KelvoListBoxTreeNode* KelvoListBoxTree::FindNodeByName(const char* name) const {
  if (!name || !*name) return nullptr;
  for (const auto& node : m_ListBoxTreeNavigationVec) {
    const auto* holder = dynamic_cast<const UIDataString*>(node->row->GetData());
    if (holder && holder->m_Value == name) return node.get();
  }
  return nullptr;
}

void KelvoListBoxTree::RemoveAllItems() {
  // The nodes and the pointers into them are dropped before the base removes the rows, so nothing
  // here is left pointing at a removed row.
  m_ListBoxTreeNavigationVec.clear();
  m_CurrentNode = nullptr;
  m_RootButton = nullptr;
  m_LastNode = nullptr;
  KelvoListBox::RemoveAllItems();
}

// ---- building --------------------------------------------------------------------------------

void KelvoListBoxTree::CreateRootButton(const char* templateName) {
  const int index = InsertTextItem(L"...", new UIDataString(kRootData), GetCount(), templateName);
  m_RootButton = GetItem(index);
  // The top level has no "..." row, so the root waits among the excluded rows until
  // UpdateVisibleBySelection includes it for a group.
  ExcludeAllItems(true);
  m_CurrentNode = nullptr;
  auto* root = dynamic_cast<UIButtonListBoxKelvo*>(m_RootButton);
  if (!m_RootButton) CrashLog("NULL element m_RootButton :/\n");
  if (!root) return;
  root->m_SpecialIconType = UIButtonListBoxKelvo::kRegionName;
  root->RefreshContent();
  root->SetWhiteBackgroundVisible(true);
  root->SetRegionName(L"...");
}

int KelvoListBoxTree::AddTreeItem(const wchar_t* text, IUIData* data, const char* templateName,
                                  KelvoListBoxTreeNode* parentNode) {
  // The first item added to an empty list brings the root row with it.
  if (GetCount() == 0) CreateRootButton(templateName);
  const int index = InsertTextItem(text ? text : L"", data, GetCount(), templateName);
  if (index == -1) {
    // No row was made to take the holder.
    ReleaseUIData(data);
    return -1;
  }
  UIButton* row = GetItem(index);
  if (auto* kelvoRow = dynamic_cast<UIButtonListBoxKelvo*>(row)) kelvoRow->SetWhiteBackgroundVisible(false);
  auto node = std::make_unique<KelvoListBoxTreeNode>();
  node->row = row;
  node->parent = parentNode;
  // The parent keeps a raw pointer, which stays valid: moving the unique_ptr into the vector, or
  // the vector growing, does not move the node itself.
  if (parentNode) parentNode->children.push_back(node.get());
  m_ListBoxTreeNavigationVec.push_back(std::move(node));
  return index;
}

int KelvoListBoxTree::AddTreeItemByName(const char* name, IUIData* data, const char* templateName,
                                        KelvoListBoxTreeNode* parentNode) {
  // Translation keys are written between ampersands, so the name "abc" is looked up as "&abc&". A
  // null name becomes "&&".
  const std::string key = std::string("&") + (name ? name : "") + "&";
  return AddTreeItem(TranslateKey(key.c_str()).c_str(), data, templateName, parentNode);
}

// Compares the translated name with the text each row shows, not with the row's data. Changing a
// group row's text would cut it off from members added later.
KelvoListBoxTreeNode* KelvoListBoxTree::FindGroup(const char* groupName) const {
  const std::wstring wanted = TranslateKey((std::string("&") + groupName + "&").c_str()).c_str();
  for (const auto& node : m_ListBoxTreeNavigationVec) {
    if (TreeRowText(*node->row) == wanted) return node.get();
  }
  return nullptr;
}

// On -1 the data holder has already been released, here or in AddTreeItem, so the caller must not
// use or release it again.
int KelvoListBoxTree::AddTreeItemUnderGroup(const char* groupName, const char* name, IUIData* data,
                                            const char* templateName) {
  if (!groupName || !*groupName) return AddTreeItemByName(name, data, templateName, nullptr);
  KelvoListBoxTreeNode* group = FindGroup(groupName);
  if (!group) {
    ReleaseUIData(data);
    return -1;
  }
  return AddTreeItemByName(name, data, templateName, group);
}

int KelvoListBoxTree::AddTreeItemUnderGroup(const char* groupName, const wchar_t* title, IUIData* data,
                                            const char* templateName) {
  if (!groupName || !*groupName) return AddTreeItem(title, data, templateName, nullptr);
  KelvoListBoxTreeNode* group = FindGroup(groupName);
  if (!group) {
    ReleaseUIData(data);
    return -1;
  }
  return AddTreeItem(title, data, templateName, group);
}

// The region name is copied from the text the row already shows, so the row needs its text first.
// Rows of another class are left as they are.
void KelvoListBoxTree::DressRow(int index, bool shaded) {
  auto* row = dynamic_cast<UIButtonListBoxKelvo*>(GetItem(index));
  if (!row) return;
  row->m_SpecialIconType = UIButtonListBoxKelvo::kRegionName;
  row->RefreshContent();
  row->SetWhiteBackgroundVisible(shaded);
  row->SetRegionName(TreeRowText(*row).c_str());
}

// An empty chainName puts the board on the top level. The board pointer must not be null.
void KelvoListBoxTree::AddBoard(const BoardRow& entry, const char* function) {
  const Leaderboard& board = *entry.board;
  auto* data = new UIDataString(board.name.c_str());
  const char* group = board.chainName.c_str();
  int index = -1;
  if (entry.byTitle) {
    index = AddTreeItemUnderGroup(group, Leaderboard::GetTitle(board).c_str(), data, kRowTemplate);
  } else {
    index = AddTreeItemUnderGroup(group, board.name.c_str(), data, kRowTemplate);
  }
  if (index == -1) {
    CrashLog("[%s] Unable to create leaderbord tree item.\n", function);
    return;
  }
  DressRow(index, entry.position % 2 == 0);
}

void KelvoListBoxTree::FillLeaderbords(bool skipMaps) {
  ExcludeAllItems(true);
  RemoveAllItems();
  const auto* settings = dynamic_cast<const SettingsKelvo*>(g_pSettings);
  const Leaderboard* chosen = settings ? Leaderboard::FindByName(settings->GetLeaderboardName()) : nullptr;
  std::vector<const Leaderboard*> chain;
  // A chain that comes back on itself ends at the first board met twice.
  for (const Leaderboard* board = chosen; board && std::find(chain.begin(), chain.end(), board) == chain.end();
       board = board->parent) {
    chain.push_back(board);
  }
  const unsigned int installed = TreeInstalledContent();
  // The chain runs from the chosen board up to its topmost ancestor, so it is walked backwards to
  // have each group in place before its members. For C under B under A it holds C, B, A and adds
  // A, B, C with positions 2, 1, 0, shading A and C.
  for (int i = static_cast<int>(chain.size()) - 1; i >= 0; --i) {
    const Leaderboard* board = chain[static_cast<size_t>(i)];
    if (!IsContentAvailable(board->content, installed) || (skipMaps && TreeIsMapBoard(*board))) continue;
    AddBoard(BoardRow{board, i, false}, "KelvoListBoxTree::FillLeaderbords");
  }
}

void KelvoListBoxTree::FillLeaderbordsAll(bool skipMaps) {
  ExcludeAllItems(true);
  RemoveAllItems();
  const unsigned int installed = TreeInstalledContent();
  const std::vector<Leaderboard*>& table = Leaderboard::GetDefinitions();
  // Boards are added in table order, so a group has to stand before its members in the table; a
  // member met earlier finds no group and is only logged.
  for (size_t i = 0; i < table.size(); ++i) {
    const Leaderboard* board = table[i];
    const bool map = TreeIsMapBoard(*board);
    if (!IsContentAvailable(board->content, installed) || (skipMaps && map)) continue;
    AddBoard(BoardRow{board, static_cast<int>(i), map}, "KelvoListBoxTree::FillLeaderbordsAll");
  }
}

// ---- navigation ------------------------------------------------------------------------------

bool KelvoListBoxTree::ProcessMessage(const EUIMessage::SUIMessage* message) {
  if (!message) {
    CrashLog("[UIListBox::ProcessMessage] %s not pMsg!\n", GetDebugId().c_str());
    return false;
  }
  // These two types are refused before the base class can see them.
  if (message->type == 11 || message->type == 12) return false;
  if ((message->type == 1 || message->type == 2) && message->value != 0) {
    auto* button = dynamic_cast<UIButton*>(GetElementByObjectId(message->senderId));
    if (KelvoListBoxTreeNode* node = button ? NodeOfRow(button) : nullptr) {
      // A row without children is a pick, not a change of level. Clearing m_bNavigated lets a
      // caller tell the two apart.
      if (node->children.empty()) {
        m_LastNode = node;
        m_bNavigated = false;
      } else if (m_bSelectBeforeEnter && !button->IsSelected()) {
        SetSelected(IndexOfItem(button));
      } else {
        UpdateVisibleBySelection(node);
      }
    } else if (button && button == m_RootButton) {
      // Goes up one level. For a group on the top level the parent is null, which stands for the
      // top level itself.
      UpdateVisibleBySelection(m_CurrentNode ? m_CurrentNode->parent : nullptr);
    }
  }
  return KelvoListBox::ProcessMessage(message);
}

void KelvoListBoxTree::UpdateVisibleBySelection(KelvoListBoxTreeNode* node) {
  // Must run before m_CurrentNode is overwritten, so that m_LastNode keeps the level being left.
  m_LastNode = m_CurrentNode;
  m_bNavigated = true;
  m_CurrentNode = node;
  ExcludeAllItems(true);
  if (node && m_RootButton) IncludeItem(m_RootButton, 0, 0);
  for (const auto& member : m_ListBoxTreeNavigationVec) {
    // Top-level nodes have a null parent, so a null node brings back exactly those rows.
    if (member->parent == node) IncludeItem(member->row, 1, 0);
  }
  if (GetCount() > 0) SetFocused(0, false);
  if (!m_bRefreshTextsOnNavigation) return;
  for (int i = 0; i < GetCount(); ++i) {
    auto* row = dynamic_cast<UIButtonListBoxKelvo*>(GetItem(i));
    if (!row) continue;
    row->SetWhiteBackgroundVisible(i % 2 == 0);
    IUIText* text = row->FindTextPresenter(0);
    const std::wstring wide = text ? text->GetShownText() : std::wstring();
    const std::string narrow = text ? text->GetText() : std::string();
    // The shown wide text is preferred and the narrow text is the fallback. A row with neither is
    // logged and keeps what it has.
    if (!wide.empty()) {
      row->SetTextExplicit(wide.c_str());
    } else if (!narrow.empty()) {
      row->SetText(narrow.c_str());
    } else {
      CrashLog("[%s] No texts and no text explicyt in leaderboard :/\n", "KelvoListBoxTree::UpdateVisibleBySelection");
    }
  }
}
