#pragma once
// A list of any number of text records shown through a small pool of rows:
// capacity + 1 rows cloned once from "ButtonDummy", recycled while the page
// scrolls (the row that leaves one end comes back at the other, re-labelled),
// so a long list costs no more elements than its page. Indices of the list's
// interface count records; each row's user value names the record it shows.

#include <string>
#include <vector>

#include "ui/Widgets/Lists/UIListBox.h"

class UIListBoxFixed : public UIListBox {
 public:
  static CRTTIGameScript<UIListBoxFixed> s_RTTI;
  static constexpr int kClassId = 0x20063;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Nothing has been laid out yet.
  static constexpr int kNothingLaidOut = -1000;

  struct SRecord {
    std::wstring text;
    IUIData* data = nullptr;
    bool selected = false;
    bool disabled = false;
  };

  UIListBoxFixed() = default;
  ~UIListBoxFixed() override;

  // Appends a record; answers the index of the first record of that text.
  int AddRecord(const wchar_t* text);
  void SetRecordDisabled(int index, bool disabled);
  const SRecord* GetRecord(int index) const;
  int GetPoolSize() const { return static_cast<int>(m_Items.size()); }
  UIButton* GetPoolElement(int position) const;
  int GetLastLaidOutRow() const { return m_LastLaidOutRow; }

  virtual void PositionPool();
  virtual void RotatePool(bool down);
  virtual void RefreshRecords();

  IUIData* GetSelectedData() const override { return GetItemData(m_Selected); }
  IUIData* GetItemData(int index) const override;
  void SetItemData(UIButton* item, IUIData* data) override { (void)item, (void)data; }
  void SetItemDataAt(int index, IUIData* data) override;
  UIButton* GetItem(int index) const override;
  int IndexOfItem(const IUIElement* element) const override;
  int GetCount() const override { return static_cast<int>(m_Records.size()); }
  bool IsItemEnabled(int index) const override;
  int GetFocused() const override { return m_FocusedRecord; }
  bool SetFocused(int index, bool force = false) override;
  void OnSelectionChanged(int selected, int old) override;
  void RemoveAllItems() override;
  void Refresh(int delta) override;
  void UpdateLayout(bool resizeItems) override;
  // How many elements the pool keeps: a spare row beyond the window.
  virtual int GetPoolCapacity() const { return m_Capacity + 1; }
  void LayoutItems() override;

  void OnInit() override;
  void OnFocusSetChild(IUIElementControl* child) override;
  void OnSelectChild(IUIElementControl* child) override;
  int GetElementType() const override { return 6; }
  std::string GetDebugStateText() const override;

 protected:
  // Brings the pool to `size` rows: rows past it go at the frame's end.
  void ResizePool(int size);
  // The element shows the record with the selected look or without; the
  // record keeps its holder.
  void ShowRecord(UIButton* element, int index, bool selected);
  // The rotations that follow the first row from the last laid-out one.
  void Rotate(int times, bool down);
  void FocusPoolPosition(int position);
  std::vector<SRecord> m_Records;
  int m_LastLaidOutRow = kNothingLaidOut;
  int m_FocusedRecord = -1;
  // The rows' selected looks follow the records while they are laid out;
  // they choose no selection then.
  bool m_bLayingOut = false;
};
