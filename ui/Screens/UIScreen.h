#pragma once
// The base of every screen of the game: menus, dialogs, loading screens,
// HUD screens, fades. It plays the layout's entry (TransIn) when shown and
// its exit (TransOut) when hidden, either reversible half-way; it puts the
// focus on its default control at the end of the frame it was shown in;
// it turns a pressed button and a closed edit box into calls; and it shows,
// hides, enables and disables controls by name while keeping the focus on
// one that can take it.

#include <cstdint>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "games/GameEngine/ClassRegistration.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/engine/ui/ui_field_stream.h"

class UIScreen : public IUIScreen, public IUISerializableObject {
 public:
  static constexpr int kClassId = 0x2005B;
  static CRTTIGameScript<UIScreen> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // UI messages every screen answers.
  static constexpr int kMsgPressed = 1;
  static constexpr int kMsgEditBoxClosed = 4103;
  // Layout-field mask bits, in the order their values follow the mask.
  static constexpr uint32_t kMaskScreenToShowOnHide = 0x100;
  static constexpr uint32_t kMaskStartInNF = 0x80;
  static constexpr uint32_t kMaskEndInNF = 0x40;
  static constexpr uint32_t kMaskStartOutNF = 0x20;
  static constexpr uint32_t kMaskEndOutNF = 0x10;
  static constexpr uint32_t kMaskHideNF = 0x08;
  static constexpr uint32_t kMaskShowScreenNF = 0x04;
  static constexpr uint32_t kMaskLayoutFlagA = 0x02;
  static constexpr uint32_t kMaskLayoutFlagB = 0x01;
  // Focus reasons of UpdateFocus, and the modes of RestoreFocus.
  static constexpr int kFocusOnShow = 0;
  static constexpr int kFocusMoveOn = 1;

  UIScreen() = default;

  // Engine operations.
  using IUIScreen::Show;
  void Show(void* data) override;
  void OnInit() override;
  void OnNamedFrame(int frame, IUIElementTimeLine* timeline) override;
  void OnHide() override;
  bool ProcessMessage(const EUIMessage::SUIMessage* message) override;
  virtual void OnPostUpdate() {}
  void SaveObjectFields(IUIBinaryStream& stream) const override;
  void LoadObjectFields(IUIBinaryStream& stream) override;

  // Own operations.
  virtual void HideScreen(bool immediate);
  virtual void ShowScreenById(int id);
  virtual void HideScreenById(int id);
  virtual void OnElementPressed(const EUIMessage::SUIMessage* message, IUIElement* element) {
    (void)message, (void)element;
  }
  virtual bool CanProcessMessage() const { return true; }
  virtual void ResetScreenToShowOnHide() { m_iScreenToShowOnHide = -1; }
  virtual void OnTransOutStart();
  virtual void OnTransOutEnd();
  virtual void OnTransInStart();
  virtual void OnTransInEnd();
  virtual void ShowScreenToShowOnHide();
  virtual bool IsInTransition() const { return m_bInTransition; }
  virtual bool UpdateFocus(int reason, IUIElementControl* control);
  virtual void TryToUpdateFocusOnShow();
  virtual bool FocusControl(IUIElementControl* control, bool fallback);
  virtual bool RestoreFocus(int mode);
  virtual IUIElementControl* GetDefaultFocusElement() const { return nullptr; }
  virtual IUIElementControl* FindFocusableControl(IUIElementControl* control, int mode, bool fallback) const;
  void MoveFocusOffUnusable(IUIElementControl* control);
  virtual void SetButtonVisible(const char* name, bool visible);
  virtual void SetControlVisible(IUIElementControl* control, bool visible);
  virtual void HideButtonByName(const char* name) { SetButtonVisible(name, false); }
  virtual void HideControl(IUIElementControl* control) { SetControlVisible(control, false); }
  virtual void SetButtonEnabled(const char* name, bool enabled);
  virtual void SetControlEnabled(IUIElementControl* control, bool enabled);
  virtual void DisableButtonByName(const char* name) { SetButtonEnabled(name, false); }
  virtual void DisableControl(IUIElementControl* control) { SetControlEnabled(control, false); }
  virtual void SetControlStateFlag(IUIElementControl* control, bool on);
  virtual void SetButtonStateFlag(const char* name, bool on);
  virtual void ClearControlStateFlag(IUIElementControl* control) { SetControlStateFlag(control, false); }
  virtual void ClearButtonStateFlag(const char* name) { SetButtonStateFlag(name, false); }
  // Screens bind their named children here.
  virtual void InitScreenElements() {}
  virtual void ShowButton(const char* name) { SetButtonVisible(name, true); }
  virtual void HideButton(const char* name) { SetButtonVisible(name, false); }
  virtual void EnableButton(const char* name) { SetButtonEnabled(name, true); }
  virtual void DisableButton(const char* name) { SetButtonEnabled(name, false); }

  // Elements that close up when one of them is hidden.
  void RegisterElementPositions(IUIElement* element, const vec3& first, const vec3& second);
  void UpdateElementPositions();

  // Start, or turn round, the entry and the exit ("RunTransOut" is also a
  // script method).
  void RunTransIn();
  void RunTransOut();

  bool IsShown() const { return m_bShown; }
  bool IsTransitionOut() const { return m_bTransitionOut; }
  void SetScreenToShowOnHide(int id) { m_iScreenToShowOnHide = id; }
  int GetScreenToShowOnHide() const { return m_iScreenToShowOnHide; }
  void SetUpdateFocusOnShow(bool on) { m_bUpdateFocusOnShow = on; }
  void SetFocusOnShowBlocked(bool blocked) { m_bFocusOnShowBlocked = blocked; }
  std::string GetDebugStateText() const override;

  int m_iScreenToShowOnHide = -1;
  int m_iStartInNF = 64;
  int m_iEndInNF = 66;
  int m_iStartOutNF = 65;
  int m_iEndOutNF = 67;
  int m_iHideNF = 67;
  int m_iShowScreenNF = 67;
  // Kept with the layout; nothing else reads them.
  bool m_bLayoutFlagA = false;
  bool m_bLayoutFlagB = false;

 protected:
  void SetInputProcessing(bool on) { ProcessInputs(on); }

  bool m_bTransitionOut = false;
  bool m_bInTransition = false;
  bool m_bShown = false;
  bool m_bUpdateFocusOnShow = true;
  bool m_bFocusOnShowBlocked = false;
  bool m_bInputDuringTransIn = false;
  bool m_bInputDuringTransOut = true;
  bool m_bInputWhenShown = true;

 private:
  struct SElementPosition {
    int elementId;  // by id: a screen may delete the element since
    vec3 first;
    vec3 second;
  };
  // Turns a running transition round: the target one goes on from where
  // the running one had reached; true when it is over at once.
  bool ReverseTransition(int targetStart, int targetEnd, int runningStart, int runningEnd);
  // A jump to the frame, else to the frame of that name; false when the
  // layout has neither.
  bool JumpToStartFrame(int frame, const char* name);

  std::vector<SElementPosition> m_aElementPositions;
};

extern const CRTTIVoidMethod g_UIScreenRunTransOutMethod;
extern const CRTTIVoidMethod g_UIScreenTryToUpdateFocusOnShowMethod;
