/*
 * Two types work together here: a record that pairs a display text with a data pointer, and a
 * button that keeps pointers to such records in order. The current choice is held twice, as a
 * record pointer and as an index, so both have to change together. Each arrow has an element id, a
 * state byte and a rectangle of its own. Whether the control can be enabled follows from the
 * number of records, so filling or clearing the list affects more than the text shown.
 */
#pragma once
// The arrow-value-arrow control of the options and set-up screens: a button
// holding an ordered list of options that shows the selected one's text in
// its second presenter and steps through them with the arrow keys, the pad
// directions and clicks on its two arrows; each change tells the screen
// with message 4099 and the new index.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "ui/Widgets/Controls/UIButton.h"

class IUIData;
class IUIImage;

class OptionSelectOptionInfo {
 public:
  // A null text becomes an empty string, because building a std::wstring from a null pointer is
  // undefined. For the data only the pointer is stored.
  OptionSelectOptionInfo(const wchar_t* text, IUIData* data) : m_Text(text ? text : L""), m_pData(data) {}
  virtual ~OptionSelectOptionInfo();
  // The control holds and passes records by pointer, so a copy would be a second object with its
  // own address and not the same option.
  OptionSelectOptionInfo(const OptionSelectOptionInfo&) = delete;
  OptionSelectOptionInfo& operator=(const OptionSelectOptionInfo&) = delete;

  // GetInt answers -1 when there is no int holder, and a stored -1 looks just the same. Ask these
  // queries first where the two must be told apart.
  virtual bool IsInt() const;
  virtual bool IsBool() const;
  virtual bool IsString() const;
  // −1, false and empty for a record without the matching holder.
  virtual int GetInt() const;
  virtual bool GetBool() const;
  virtual std::string GetString() const;
  // The value getters forward to the plain ones. Since both sets are virtual, a subclass that
  // overrides GetInt changes GetValueInt with it, while overriding GetValueInt leaves GetInt
  // alone.
  virtual int GetValueInt() const { return GetInt(); }
  virtual bool GetValueBool() const { return GetBool(); }
  virtual std::string GetValueString() const { return GetString(); }

  const std::wstring& GetText() const { return m_Text; }
  IUIData* GetData() const { return m_pData; }

 private:
  std::wstring m_Text;
  IUIData* m_pData;
};

class UIOptionTextSelect : public UIButton {
 public:
  static CRTTIGameScript<UIOptionTextSelect> s_RTTI;
  static constexpr int kClassId = 0x2005F;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Arrow states.
  static constexpr uint8_t kArrowHidden = 0;
  // The states exclude each other: a hovered arrow reads 2 and no longer 1, so a test for a
  // visible arrow should compare with kArrowHidden, not with this value.
  static constexpr uint8_t kArrowShown = 1;
  static constexpr uint8_t kArrowHovered = 2;

  UIOptionTextSelect() = default;
  ~UIOptionTextSelect() override;

  // The last option focus sound, shared with the sliders.
  static double GetLastOptionFocusSoundTime();
  static void SetLastOptionFocusSoundTime(double time);

  virtual void SetTextSelected();
  virtual void SetDecorationTexture(const char* texture);
  virtual void SetOptionFontScale(float scale);
  // The row's label only, not its option.
  void SetLabelScale(float scale);
  virtual void OnOptionsChanged();

  OptionSelectOptionInfo* AddOptionByKey(const char* key, IUIData* data);
  OptionSelectOptionInfo* AddOption(const wchar_t* text, IUIData* data);
  void AddOptionInfo(OptionSelectOptionInfo* record);
  void FillOffOn();
  void FillNoYes();
  void ClearOptions();
  void RemoveOption(int position);
  void RemoveOptionByValue(int value);

  void SelectOption(int index);
  void SelectNextOption();
  void SelectPreviousOption();
  void SelectOptionInfo(OptionSelectOptionInfo* record);
  bool SelectOptionByValue(int value);
  bool SelectNearestOptionByValue(int value, int distance);
  bool SelectOptionByText(const char* text);
  bool HasOptionWithText(const char* text) const;
  OptionSelectOptionInfo* GetSelectedOptionInfo() const;
  IUIData* GetSelectedData() const;
  OptionSelectOptionInfo* GetOptionInfo(int index) const;
  int GetSelectedIndex() const { return m_SelectedIndex; }
  // Cast to int so that it compares correctly with the selected index: against an unsigned size,
  // the -1 that means no selection would turn into a huge number.
  int GetOptionCount() const { return static_cast<int>(m_Options.size()); }

  void UpdateButtonsState();
  // A list box gives its option rows one common width here, worked out from the widest
  // GetMaxOptionTextExtent() among them, so that their columns line up.
  void SetFrameWidth(float width);
  float GetFrameWidth() const { return FrameWidth; }
  vec3 GetMaxOptionTextExtent();
  bool HasVisualChild();
  void HideVisual();
  void SetWrap(bool wrap) { Wrap = wrap; }
  bool IsWrap() const { return Wrap; }
  void SetNotifyChange(bool notify) { NotifyChange = notify; }
  uint8_t GetLeftArrowState() const { return m_LeftArrowState; }
  uint8_t GetRightArrowState() const { return m_RightArrowState; }

  void FillElementInstanceParameters(IUIElement* element) override;
  void OnNamedFrame(int frame, IUIElementTimeLine* timeline) override;
  void OnInit() override;
  // With one option or none there is nothing to step through. Removing one of two options
  // therefore turns this false, and adding a second turns it true.
  bool CanBeEnabled() const override { return m_Options.size() > 1; }
  int GetElementType() const override { return 2; }
  void OnMouseMove(float x, float y) override;
  void OnMouseEnter() override;
  // The base handler is not called, so turning the wheel over the control leaves its option as it
  // is.
  void OnMouseWheel(float delta) override { (void)delta; }
  bool OnInputMouseButton(int button, bool pressed, float x, float y) override;
  bool OnKeyPressed(int key, wchar_t character) override;
  void OnFocusSet(int reason) override;
  void OnFocusClear(int reason) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDeselect() override;
  bool OnClickLB(float x, float y) override;
  bool OnClickRB(float x, float y) override;
  bool ProcessMessage(const EUIMessage::SUIMessage* message) override;
  int GetStateFrame(int frame) override;
  void PlayKillFocus() override;
  void PerformPress(int kind) override;
  void PlayFocusSound() override;
  void OnPressAnimationEnd() override;
  int GetAlternateTextIndex(int index) const override { return (void)index, -1; }

 private:
  struct SRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
  };
  void MeasureArrows();
  void ShowArrowElements();
  bool TakeArrowClick();
  void ReplayCurrentState();
  bool ArrowHovered() const { return m_LeftArrowState == kArrowHovered || m_RightArrowState == kArrowHovered; }
  char ArrowLetter(bool pressed, uint8_t state) const;
  int IndexOf(const OptionSelectOptionInfo* record) const;

  bool m_bDeselectMark = false;
  bool NotifyChange = true;
  // Kept by id: a child deleted since reads as none.
  IUIElement* Child(int id);
  int m_LeftArrowId = 0;
  int m_RightArrowId = 0;
  int m_DecorationId = 0;
  uint8_t m_LeftArrowState = kArrowHidden;
  uint8_t m_RightArrowState = kArrowHidden;
  SRect m_LeftRect;
  SRect m_RightRect;
  float FrameWidth = 100.0f;
  bool m_bArrowsMeasured = false;
  bool Wrap = false;
  bool m_bRightPressed = false;
  bool m_bLeftPressed = false;
  bool m_bArrowClick = false;
  // Plain pointers: erasing an entry or clearing the vector does not destroy the record behind it.
  // An entry's position is its option index.
  std::vector<OptionSelectOptionInfo*> m_Options;
  OptionSelectOptionInfo* m_pSelected = nullptr;
  // Names the same option as m_pSelected; -1 goes with null. Removing an earlier option shifts the
  // index but not the pointer: with the third of three options selected, removing the first must
  // turn 2 into 1.
  int m_SelectedIndex = -1;
};
