#pragma once
// The vertical list of every menu: rows cloned from templates of the list's
// own layout into its item group, a page of them shown at a time, one row
// selected and one focused, paged and scrolled by keys, wheel and an
// optional scroll bar. Screens hear a new selection as message 4097.
// Removed rows are deleted at the frame's end, so a handler may remove rows
// of the very list that delivers its message.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "ui/Widgets/Controls/UIElementStateControl.h"

class IUIData;
class UIButton;
class UISlider;

class IListBox {
 public:
  virtual ~IListBox() = default;
  // The element is a row of this list.
  virtual bool IsListItem(const IUIElement* element) const = 0;
};

class UIListBox : public UIElementStateControl, public IListBox {
 public:
  static CRTTIGameScript<UIListBox> s_RTTI;
  static constexpr int kClassId = 0x20061;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr int kMsgSelectionChanged = 4097;
  static constexpr int kMsgScrollBarMoved = 4102;

  // m_Behaviour bits.
  static constexpr uint32_t kSelectionSetsFocus = 0x01;
  static constexpr uint32_t kWrapping = 0x02;
  static constexpr uint32_t kAutoScrollBar = 0x04;
  static constexpr uint32_t kMoveSelection = 0x08;
  static constexpr uint32_t kLooseSelectionOnFocusClear = 0x10;
  static constexpr uint32_t kScrollBarEnableMode = 0x20;
  static constexpr uint32_t kDefaultBehaviour = 0x6D;
  // Mode flag bits.
  static constexpr uint8_t kInsertSelects = 0x01;
  static constexpr uint8_t kInsertFocuses = 0x02;
  static constexpr uint8_t kFocusSelects = 0x04;
  static constexpr uint8_t kPressSelects = 0x08;
  static constexpr uint8_t kEnterAtVisibleEdge = 0x10;
  static constexpr uint8_t kFromScrollBar = 0x80;
  static constexpr uint8_t kDefaultModes = 0x70;

  static const char* const kDefaultTemplate;
  static const char* const kServerListTemplate;
  static const char* const kLeaderboardTemplate;
  static const char* const kProfileTemplate;

  UIListBox() = default;
  ~UIListBox() override = default;

  bool IsListItem(const IUIElement* element) const override;

  // ---- items (screens and subclasses fill the list through these) ----
  UIButton* AddItem(const char* templateName, const char* textKey, IUIData* data);
  UIButton* AddPlainItem(const char* templateName) { return AddItem(templateName, "", nullptr); }
  UIButton* AddTextItem(const wchar_t* text, IUIData* data, const char* templateName);
  int InsertTextItem(const wchar_t* text, IUIData* data, int position, const char* templateName);
  UIButton* CreateItem(const char* templateName, const char* textKey, IUIData* data);
  // Mode 0 the front, 1 the end, 2 before the position; -1 without an item.
  int InsertItem(UIButton* item, int mode, int position);
  UIButton* RemoveItem(int index, bool deleteItem);
  void SetItemCount(int count);
  // Rows shown at once, at least one; the list lays itself out again (its
  // rows resized to the page when asked).
  void SetVisibleRowCount(int count, bool relayout) { SetCapacity(count, relayout); }
  int GetVisibleRowCount() const { return GetCapacity(); }
  // An empty name is the list's own row template.
  void FitVisibleRowsToTemplate(const char* templateName) { FitCapacityToTemplate(templateName); }
  void ScrollBy(int rows) { Scroll(rows); }
  // Rows inserted from now on keep their text's size whatever the screen's
  // resolution (the HUD's lists are drawn at the layout's own scale).
  void SetItemsKeepTextScale(bool keep) { m_bItemsKeepTextScale = keep; }
  bool GetItemsKeepTextScale() const { return m_bItemsKeepTextScale; }
  void SelectItemByButton(IUIElement* element);
  void ScrollToItem(int index, bool centred);
  void ShowScrollBar(bool show);
  void SetItemsCanFocus(bool canFocus);
  void SetFocusSetsSelection(bool on);
  void SetSelectOnPress(bool on);
  void AlignOptionColumns();
  // The script method the frame's end calls: the queued deletions.
  void ExecuteOperation();

  // ---- the slot list ----
  virtual void SetSelected(int index, bool force = false);
  virtual UIButton* GetSelectedItem() const { return GetItem(m_Selected); }
  virtual IUIData* GetSelectedData() const { return GetItemData(m_Selected); }
  virtual UIButton* GetItem(int index) const;
  virtual IUIData* GetItemData(int index) const;
  virtual void SetItemData(UIButton* item, IUIData* data);
  virtual void SetItemDataAt(int index, IUIData* data) { SetItemData(GetItem(index), data); }
  virtual int IndexOfItem(const IUIElement* element) const;
  virtual void SetListMode(int mode) { (void)mode; }
  virtual void SetItemsLocked(IUIElement* element, bool locked) { (void)element, (void)locked; }
  virtual void StartItemsAnimation() {}
  virtual void StopItemsAnimation(bool immediate) { (void)immediate; }
  virtual bool SelectNext() { return m_Selected >= 0 && MoveSelection(1, false); }
  virtual bool SelectPrevious() { return m_Selected >= 0 && MoveSelection(-1, false); }
  virtual bool SelectPageUp() { return m_Selected >= 0 && MoveSelection(-m_Capacity, false); }
  virtual bool SelectPageDown() { return m_Selected >= 0 && MoveSelection(m_Capacity, false); }
  virtual void Scroll(int delta);
  virtual bool MoveSelection(int delta, bool refresh);
  virtual void KeepSelectionVisible();
  virtual void SetCapacity(int rows, bool resizeItems);
  virtual int GetCapacity() const { return m_Capacity; }
  virtual void SetCapacityFromHeight(float height);
  virtual void FitCapacityToElement(IUIElement* element);
  virtual void FitCapacityToTemplate(const char* templateName);
  virtual void RemoveAllItems();
  // Focus cleared, every row deleted, no selection.
  void ClearItems() { RemoveAllItems(); }
  virtual int GetCount() const { return static_cast<int>(m_Items.size()); }
  virtual IUIGroup* GetItemGroup() const { return m_ItemGroup; }
  virtual void OnItemsChanged(int index, bool inserted);
  virtual void Refresh(int delta);
  virtual void OnSelectionChanged(int selected, int old);
  virtual void OnScrollBarMoved();
  virtual void UpdateLayout(bool resizeItems);
  virtual int GetFocused() const { return m_Focused; }
  virtual bool SetFocused(int index, bool force = false);
  virtual bool SelectByIntData(int value);
  virtual int GetFirstVisible() const { return m_FirstVisible; }
  virtual void SetFirstVisible(int index) { m_FirstVisible = index; }
  virtual void UpdateScrollBarPosition();
  virtual void UpdateScrollBarThumb();
  virtual void UpdateScrollBarVisibility();
  virtual void RefreshAll() { Refresh(0); }
  virtual void LayoutItems();
  virtual void SetNotifyItemsOnInsert(bool on) { m_bNotifyItemsOnInsert = on; }
  virtual bool GetNotifyItemsOnInsert() const { return m_bNotifyItemsOnInsert; }
  virtual void SetSpacing(int pixels) { m_Spacing = pixels; }
  virtual bool IsItemEnabled(int index) const;

  int GetSelected() const { return m_Selected; }
  int GetLastSelected() const { return m_LastSelected; }
  int GetSpacing() const { return m_Spacing; }
  uint32_t GetBehaviour() const { return m_Behaviour; }
  uint8_t GetModeFlags() const { return m_ModeFlags; }
  void SetModeFlags(uint8_t flags) { m_ModeFlags = flags; }
  bool GetItemsCanFocus() const { return m_bItemsCanFocus; }
  void SetPageKeysEnabled(bool on) { m_bPageKeysEnabled = on; }
  UISlider* GetScrollBar() const { return m_pScrollBar; }
  int GetDeferredCount() const { return static_cast<int>(m_Deferred.size()); }

  // ---- engine operations ----
  bool SetObjectProperty(const char* name, const char* value) override;
  using UIElementStateControl::SetObjectProperties;
  // Another list's page and behaviour, never its Wrapping.
  void SetObjectProperties(const IUIElement* source);
  void OnInit() override;
  // Before the layout is saved: run-time rows are never part of it.
  void PrepareForSave();
  using UIElementStateControl::SetSize;
  void SetSize(const vec3& size) override;
  int GetElementType() const override { return 5; }
  void OnMouseWheel(float delta) override;
  bool OnKeyPressed(int key, wchar_t character) override;
  bool OnKeyPressedUnfocused(int key, wchar_t character) override;
  void OnFocusSet(int reason) override;
  void OnFocusClear(int reason) override;
  void OnFocusSetChild(IUIElementControl* child) override;
  void OnSelectChild(IUIElementControl* child) override;
  bool ProcessMessage(const EUIMessage::SUIMessage* message) override;
  std::string GetDebugStateText() const override;

  void SaveObjectFields(IUIBinaryStream& stream) const override;
  void LoadObjectFields(IUIBinaryStream& stream) override;

 protected:
  UIButton* FindTemplate(const char* name);
  UIButton* CloneTemplate(UIButton* templ);
  UIButton* CreateDefaultItem();
  int ClampIndex(int index) const;
  bool MoveFocus(int delta, bool refresh);
  bool FocusDown() { return GetFocused() >= 0 && MoveFocus(1, false); }
  bool FocusUp() { return GetFocused() >= 0 && MoveFocus(-1, false); }
  bool FocusPageDown() { return MoveFocus(m_Capacity, false); }
  bool FocusPageUp() { return MoveFocus(-m_Capacity, false); }
  void ReadLayoutDummies();
  void ResizeItemsToFit();
  void QueueItemDeletion(IUIElement* element);
  // The screen's focus is the list or one of its children.
  bool HasListFocus() const;
  bool Has(uint32_t bit) const { return (m_Behaviour & bit) != 0; }
  bool HasMode(uint8_t bit) const { return (m_ModeFlags & bit) != 0; }

  // The variants keep their own rows and pages on the list's state.
  struct SDeferred {
    int operation;
    int elementId;
  };
  void FocusItem(UIButton* item);
  void GiveRowEngineFocus(UIButton* item);
  // After a layout: the list's remembered row takes the focus from the list.
  void FocusRowInSight();
  // The engine's focus back on the list itself, without its entry rules.
  void TakeFocusBack();
  void UnfocusItem(UIButton* item);
  IUIElementControl* GetListFocusElement() const;
  void SetListFocusElement(IUIElementControl* element) { m_FocusElementId = element ? element->GetID() : 0; }
  bool ScrollBarContains(const IUIElement* element) const;
  bool HandlePageKey(int key);
  bool StepMessage(int type);
  bool StepInsidePage(int type);
  int WalkFrom(int start, int delta, bool focus) const;
  void SetScrollBarNeeded(bool needed);
  void ScaleItemGroup(const vec3& from, const vec3& to);
  float RowHeight(const char* templateName, IUIElement* element) const;

  bool m_bPageKeysEnabled = true;
  bool m_bScrollBarShown = false;
  uint32_t m_Behaviour = kDefaultBehaviour;
  uint8_t m_ModeFlags = kDefaultModes;
  bool m_bItemsCanFocus = false;
  int m_LastSelected = -1;
  bool m_bNotifyItemsOnInsert = false;
  int m_Capacity = 5;
  int m_Spacing = 5;
  std::vector<UIButton*> m_Items;
  int m_Selected = -1;
  int m_Focused = -1;
  int m_FirstVisible = 0;
  UISlider* m_pScrollBar = nullptr;
  IUIGroup* m_ItemGroup = nullptr;
  std::vector<SDeferred> m_Deferred;
  int m_CloneCounter = 0;
  int8_t m_PendingCapacity = -1;
  int m_FocusElementId = 0;
  bool m_bTakingFocusBack = false;
  bool m_bItemsKeepTextScale = false;
};
