#pragma once
// The leaderboards as a two-level tree in one list: the top level (regions
// and general boards) and, inside a group, a "..." row that leads back up
// followed by the group's members. Rows of the levels not shown wait in the
// excluded rows, never rebuilt. The leaderboard menu picks a board with it,
// the profile creation a region (without the track boards).

#include <memory>
#include <string>
#include <vector>

#include "ui/Widgets/Race/KelvoListBox.h"
#include "ui/Widgets/Controls/UIButton.h"

class IUIData;

struct KelvoListBoxTreeNode {
  UIButton* row = nullptr;
  KelvoListBoxTreeNode* parent = nullptr;
  // Not owned: the tree owns every node.
  std::vector<KelvoListBoxTreeNode*> children;
};

class KelvoListBoxTree : public KelvoListBox {
 public:
  static CRTTIGameScript<KelvoListBoxTree> s_RTTI;
  static constexpr int kClassId = 0x280BC;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  static constexpr const char* kRowTemplate = "ButtonRegions";
  static constexpr const char* kRootData = "root";

  // Which boards a player with this installed-content mask may see.
  static bool IsContentAvailable(int content, unsigned int installedMask);

  void SetListMode(int mode) override;
  void SetSelectBeforeEnter(bool on) { m_bSelectBeforeEnter = on; }
  void SetRefreshTextsOnNavigation(bool on) { m_bRefreshTextsOnNavigation = on; }
  bool HasChildren(const UIButton* button) const;
  bool IsRootButton(const IUIElement* element) const { return element && element == m_RootButton; }
  KelvoListBoxTreeNode* FindNodeByName(const char* name) const;
  void FillLeaderbords(bool skipMaps);
  void FillLeaderbordsAll(bool skipMaps);
  void RemoveAllItems() override;
  bool ProcessMessage(const EUIMessage::SUIMessage* message) override;
  void UpdateVisibleBySelection(KelvoListBoxTreeNode* node);

  int AddTreeItem(const wchar_t* text, IUIData* data, const char* templateName, KelvoListBoxTreeNode* parentNode);
  int AddTreeItemByName(const char* name, IUIData* data, const char* templateName, KelvoListBoxTreeNode* parentNode);
  // Under the row whose text is the group's translated name; -1 (and the
  // holder let go) when no row has it. An empty group is the top level.
  int AddTreeItemUnderGroup(const char* groupName, const char* name, IUIData* data, const char* templateName);
  int AddTreeItemUnderGroup(const char* groupName, const wchar_t* title, IUIData* data, const char* templateName);

  KelvoListBoxTreeNode* GetCurrentNode() const { return m_CurrentNode; }
  KelvoListBoxTreeNode* GetLastNode() const { return m_LastNode; }
  UIButton* GetRootButton() const { return m_RootButton; }
  bool IsNavigated() const { return m_bNavigated; }
  int GetNodeCount() const { return static_cast<int>(m_ListBoxTreeNavigationVec.size()); }

 private:
  struct BoardRow;
  KelvoListBoxTreeNode* NodeOfRow(const IUIElement* row) const;
  KelvoListBoxTreeNode* FindGroup(const char* groupName) const;
  void CreateRootButton(const char* templateName);
  void DressRow(int index, bool shaded);
  void AddBoard(const BoardRow& board, const char* function);

  std::vector<std::unique_ptr<KelvoListBoxTreeNode>> m_ListBoxTreeNavigationVec;
  KelvoListBoxTreeNode* m_CurrentNode = nullptr;
  UIButton* m_RootButton = nullptr;
  KelvoListBoxTreeNode* m_LastNode = nullptr;
  bool m_bNavigated = false;
  bool m_bSelectBeforeEnter = false;
  bool m_bRefreshTextsOnNavigation = false;
};
