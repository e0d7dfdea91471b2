/*
 * Moves rows between the list's own rows and m_Excluded without destroying them. ExcludeItem takes
 * a row out and strips its focus and selection, IncludeItem hands it back through InsertItem, and
 * clearing the list deletes both sets.
 */
#include "ui/Widgets/Lists/UIListBoxExcludable.h"

#include <algorithm>

#include "ui/Widgets/Controls/UIButton.h"

CRTTIGameScript<UIListBoxExcludable> UIListBoxExcludable::s_RTTI("UIListBoxExcludable", UIListBoxExcludable::kClassId,
                                                                 &NoRTTIFields, &UIListBox::s_RTTI);

bool UIListBoxExcludable::IsExcluded(const UIButton* element) const {
  return std::find(m_Excluded.begin(), m_Excluded.end(), element) != m_Excluded.end();
}

bool UIListBoxExcludable::ExcludeItem(UIButton* element, bool hide) {
  const int index = IndexOfItem(element);
  if (index < 0) return false;
  RemoveItem(index, false);
  // Out of the rows, it must not keep the keys the list hands to its row.
  UnfocusItem(element);
  if (GetListFocusElement() == element) SetListFocusElement(nullptr);
  element->Deselect();
  if (hide) element->Hide();
  m_Excluded.push_back(element);
  return true;
}

int UIListBoxExcludable::ExcludeAllItems(bool hide) {
  UIButton::SetMenuTransition(true);
  // The remaining rows move up as the first one goes, so index 0 is taken each time; a refused row
  // ends the loop.
  int moved = 0;
  while (GetCount() > 0 && ExcludeItem(GetItem(0), hide)) ++moved;
  UIButton::SetMenuTransition(false);
  return moved;
}

int UIListBoxExcludable::IncludeItem(UIButton* element, int mode, int position) {
  const auto found = std::find(m_Excluded.begin(), m_Excluded.end(), element);
  if (!element || found == m_Excluded.end()) return -1;
  m_Excluded.erase(found);
  return InsertItem(element, mode, position);
}

void UIListBoxExcludable::RemoveAllItems() {
  // The base list knows nothing of m_Excluded, so these rows are queued here and their pointers
  // dropped before its own clearing runs.
  for (UIButton* element : m_Excluded) {
    if (GetListFocusElement() == element) SetListFocusElement(nullptr);
    QueueItemDeletion(element);
  }
  m_Excluded.clear();
  UIListBox::RemoveAllItems();
}
