#pragma once
// A button holding a list of text records shown through a handful of row
// buttons under a mask: the window glides towards the selection a little
// every frame, the rows that leave one edge come back at the other, and the
// mask cuts the rows at the window's edges. Its owner fills the records;
// the list keeps its selection and focus inside them and tells its screen
// of a new selection with message 4097.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/Widgets/Lists/UIListBox.h"
#include "ui/Widgets/Controls/UIButton.h"

class UIScrolledListRecord {
 public:
  explicit UIScrolledListRecord(std::wstring text) : m_Text(std::move(text)) {}
  virtual ~UIScrolledListRecord() = default;
  const std::wstring& GetText() const { return m_Text; }

 private:
  std::wstring m_Text;
};

class UISingleSelectionScrolledList : public UIButton, public IListBox {
 public:
  static CRTTIGameScript<UISingleSelectionScrolledList> s_RTTI;
  static constexpr int kClassId = 0x20067;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  static constexpr int kMsgSelectionChanged = 4097;
  static const char* const kRowMaterial;
  static const char* const kTextMaterial;
  static const char* const kMaskTexture;

  bool IsListItem(const IUIElement* element) const override;

  // The owner's records; after changing them it calls SetSelectedIndex (or
  // Draw) so the window follows.
  std::vector<std::unique_ptr<UIScrolledListRecord>>& GetRecords() { return m_Records; }
  int GetCount() const { return static_cast<int>(m_Records.size()); }
  // Selection, target and focus on the record (clamped to the records); 4097 when it changed.
  void SetSelectedIndex(int index);
  int GetSelectedIndex() const { return m_Selected; }
  int GetFocusedIndex() const { return m_Focused; }
  int GetTargetPosition() const { return m_Target; }
  float GetScrollPosition() const { return m_Position; }
  float GetRowPitch() const { return m_RowPitch; }
  int GetRowCount() const { return static_cast<int>(m_Rows.size()); }
  UIButton* GetRow(int i) const { return i >= 0 && i < GetRowCount() ? m_Rows[static_cast<size_t>(i)] : nullptr; }

  void DrawRows(bool focusRows);
  bool MoveDown(bool fromArrow);
  bool MoveUp(bool fromArrow);
  bool PageMove(bool up);
  // The materials the masked rows are drawn with.
  void GetResourcesUsed(std::vector<std::string>& list) const;
  // Before the layout is saved: the window back at its start, no row focused.
  void PrepareForSave();

  void OnInit() override;
  void OnPostUpdate() override;
  bool ProcessMessage(const EUIMessage::SUIMessage* message) override;
  void OnMouseWheel(float delta) override;
  bool OnKeyPressed(int key, wchar_t character) override;
  bool OnKeyPressedUnfocused(int key, wchar_t character) override;
  void OnFocusSet(int reason) override;
  void OnFocusSetChild(IUIElementControl* child) override;

 private:
  int RowIndex(const IUIElement* element) const;
  bool HasFocusWithin() const;
  void SetSelection(int index);
  // An owner that shrank the records leaves no index past their end.
  void KeepInsideRecords();
  void FocusRow(UIButton* row, bool focus);

  std::vector<std::unique_ptr<UIScrolledListRecord>> m_Records;
  UIButton* m_pArrowUp = nullptr;
  UIButton* m_pArrowDown = nullptr;
  IUIElement* m_pMask = nullptr;
  float m_Position = 0.0f;
  int m_Target = 0;
  int m_Selected = -1;
  int m_Focused = -1;
  float m_RowPitch = 0.0f;
  float m_TopRowY = 0.0f;
  uint8_t m_SideRows = 3;
  std::vector<UIButton*> m_Rows;
  std::vector<IUIElementView*> m_MaskedViews;
  bool m_bDrawingOnFocusSet = false;
};
