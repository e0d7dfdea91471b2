#pragma once
// A fixed list that keeps its selected record in the middle of a seven-row
// window: three records above it and three below, the page one record long
// (the selection is the first visible record), the wheel moving the
// selection rather than the page.

#include "ui/Widgets/Lists/UIListBoxFixed.h"

class UIListBoxCentered : public UIListBoxFixed {
 public:
  static CRTTIGameScript<UIListBoxCentered> s_RTTI;
  static constexpr int kClassId = 0x20064;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  int GetSideRows() const { return m_SideRows; }

  void SetSelected(int index, bool force = false) override;
  UIButton* GetItem(int index) const override;
  bool SetFocused(int index, bool force = false) override;
  // The window is fixed: one record and its side rows.
  void SetCapacity(int rows, bool resizeItems) override { (void)rows, (void)resizeItems; }
  void Refresh(int delta) override;
  // The window and its side rows, no spare.
  int GetPoolCapacity() const override { return m_Capacity + 2 * m_SideRows; }
  void LayoutItems() override;
  void PositionPool() override;
  void RotatePool(bool down) override;

  void OnInit() override;
  void OnMouseWheel(float delta) override;
  int GetElementType() const override { return 7; }

 private:
  int m_SideRows = 3;
};
