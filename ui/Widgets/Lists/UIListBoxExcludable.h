#pragma once
// A list whose rows can be taken out and put back without being rebuilt:
// an excluded row stays a child of the item group, out of the list's rows,
// until it is included again or the list is cleared.

#include <vector>

#include "ui/Widgets/Lists/UIListBox.h"

class UIListBoxExcludable : public UIListBox {
 public:
  static CRTTIGameScript<UIListBoxExcludable> s_RTTI;
  static constexpr int kClassId = 0x20062;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // False when the element is no row of the list.
  bool ExcludeItem(UIButton* element, bool hide);
  // Every row, silently: no button sound plays while they go. Answers how many went.
  int ExcludeAllItems(bool hide);
  // The row's index again, placed as InsertItem places it; -1 when it was not excluded.
  virtual int IncludeItem(UIButton* element, int mode, int position);
  void RemoveAllItems() override;

  int GetExcludedCount() const { return static_cast<int>(m_Excluded.size()); }
  bool IsExcluded(const UIButton* element) const;

 private:
  std::vector<UIButton*> m_Excluded;
};
