#pragma once
// The base of every interactive widget: a visual state machine shown through
// the control's own timeline. Each state jumps to its named start frame and
// moves on when the timeline reports its end frame; a state the layout does
// not animate completes at once, so a layout animates as much as it likes.

#include <cstdint>
#include <string>

#include "games/GameEngine/ClassRegistration.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/engine/ui/ui_field_stream.h"

class IUIData;

namespace EUIElementState {
enum TYPE : uint8_t {
  None = 0,
  InitNormal = 1,
  Normal,
  KillNormal,
  InitFocus,
  Focus,
  KillFocus,
  InitNormalDisable,
  NormalDisable,
  KillNormalDisable,
  InitFocusDisable,
  FocusDisable,
  KillFocusDisable,
  TransIn,
  TransOut,
};
// The twelve looks start at 2 × (state − 1) and end one later; the selected
// look of each sits this much higher.
inline constexpr int kSelectedFrameOffset = 32;
inline constexpr int StartFrame(int state) { return 2 * (state - 1); }
inline constexpr int EndFrame(int state) { return 2 * (state - 1) + 1; }
}  // namespace EUIElementState

class UIElementStateControl : public IUIElementControl, public IUISerializableObject {
 public:
  static CRTTIGameScript<UIElementStateControl> s_RTTI;
  static constexpr int kClassId = 0x2005A;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  UIElementStateControl() = default;
  ~UIElementStateControl() override;

  virtual const char* GetStateName(int state) const;
  const char* GetCurrentStateName() const { return GetStateName(m_eCurrentState); }
  const char* GetNextStateName() const { return GetStateName(m_eNextState); }
  virtual int GetStateFrame(int frame) { return frame; }
  virtual void PlayCurrentState();
  virtual void PlayCurrentStateSelected();
  virtual void SetState(int state);
  int GetCurrentState() const { return m_eCurrentState; }
  int GetNextState() const { return m_eNextState; }

  virtual void PlayInitNormal() { PlayLook(EUIElementState::InitNormal); }
  virtual void PlayNormal() { PlayLook(EUIElementState::Normal); }
  virtual void PlayKillNormal() { PlayLook(EUIElementState::KillNormal); }
  virtual void PlayInitFocus() { PlayLook(EUIElementState::InitFocus); }
  virtual void PlayFocus() { PlayLook(EUIElementState::Focus); }
  virtual void PlayKillFocus() { PlayLook(EUIElementState::KillFocus); }
  virtual void PlayInitNormalDisable() { PlayLook(EUIElementState::InitNormalDisable); }
  virtual void PlayNormalDisable() { PlayLook(EUIElementState::NormalDisable); }
  virtual void PlayKillNormalDisable() { PlayLook(EUIElementState::KillNormalDisable); }
  virtual void PlayInitFocusDisable() { PlayLook(EUIElementState::InitFocusDisable); }
  virtual void PlayFocusDisable() { PlayLook(EUIElementState::FocusDisable); }
  virtual void PlayKillFocusDisable() { PlayLook(EUIElementState::KillFocusDisable); }
  virtual void PlayTransIn();
  virtual void PlayTransOut();
  virtual void PlayInitNormalSelected() { PlayLookSelected(EUIElementState::InitNormal); }
  virtual void PlayNormalSelected() { PlayLookSelected(EUIElementState::Normal); }
  virtual void PlayKillNormalSelected() { PlayLookSelected(EUIElementState::KillNormal); }
  virtual void PlayInitFocusSelected() { PlayLookSelected(EUIElementState::InitFocus); }
  virtual void PlayFocusSelected() { PlayLookSelected(EUIElementState::Focus); }
  virtual void PlayKillFocusSelected() { PlayLookSelected(EUIElementState::KillFocus); }
  virtual void PlayInitNormalDisableSelected() { PlayLookSelected(EUIElementState::InitNormalDisable); }
  virtual void PlayNormalDisableSelected() { PlayLookSelected(EUIElementState::NormalDisable); }
  virtual void PlayKillNormalDisableSelected() { PlayLookSelected(EUIElementState::KillNormalDisable); }
  virtual void PlayInitFocusDisableSelected() { PlayLookSelected(EUIElementState::InitFocusDisable); }
  virtual void PlayFocusDisableSelected() { PlayLookSelected(EUIElementState::FocusDisable); }
  virtual void PlayKillFocusDisableSelected() { PlayLookSelected(EUIElementState::KillFocusDisable); }
  virtual void PlayTransInSelected() { PlayTransIn(); }
  virtual void PlayTransOutSelected() { PlayTransOut(); }

  virtual int GetAlternateTextIndex(int index) const { return (void)index, -1; }
  virtual void AdjustTextPresenters(int index, int alternate);

  // A holder that belongs to the control goes when another replaces it.
  void SetData(IUIData* data);
  // A holder its owner keeps (a list's record): the control shows it and
  // never deletes it.
  void LendData(IUIData* data);
  IUIData* GetData() const { return m_pData; }
  bool IsMouseSetsFocus() const { return m_bMouseSetsFocus; }
  bool IsFocusSetSelection() const { return m_bFocusSetSelection; }
  // An owner that manages its children's looks (a list) sets these.
  void SetFocusSetSelection(bool on) { m_bFocusSetSelection = on; }
  void SetMouseSetsFocus(bool on) { m_bMouseSetsFocus = on; }

  virtual void SetText(const char* text, int presenter = 0);
  virtual void SetTextExplicit(const wchar_t* text, int presenter = 0);

  void OnActivateOnModule() override;
  void OnPostUpdate() override;
  bool SetObjectProperty(const char* name, const char* value) override;
  void SetObjectProperties(const SProperties& properties) override;
  void OnNamedFrame(int frame, IUIElementTimeLine* timeline) override;
  void OnInit() override;
  void OnMouseMove(float x, float y) override;
  void OnMouseEnter() override;
  void OnFocusSet(int reason) override;
  void OnFocusClear(int reason) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnSelect() override;
  void OnDeselect() override;
  std::string GetDebugStateText() const override { return GetCurrentStateName(); }

  void SaveObjectFields(IUIBinaryStream& stream) const override;
  void LoadObjectFields(IUIBinaryStream& stream) override;

 protected:
  // The state-control half of a template; subclasses add theirs around it.
  bool SetStateControlProperty(const char* name, const char* value);
  bool PlayNamedFrame(int frame) { return JumpToNamedFrame(GetStateFrame(frame), 0.0) >= 0.0; }
  void PlayLook(int state);
  void PlayLookSelected(int state);
  // The plain play operation of a state, through its virtual.
  void PlayPlain(int state);
  void PlaySelected(int state);

 private:
  IUIData* m_pData = nullptr;
  bool m_bDataLent = false;
  bool m_bMouseSetsFocus = true;
  bool m_bFocusSetSelection = false;
  uint8_t m_eCurrentState = EUIElementState::None;
  uint8_t m_eNextState = EUIElementState::None;
};
