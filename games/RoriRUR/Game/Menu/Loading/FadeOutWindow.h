#pragma once
// One full-screen fade window of the fade module. A fade-out plays the
// window's entry (TransIn) until the picture is covered, a fade-in its exit
// (TransOut) until it is seen again, each stretched to the duration asked
// and able to start where a running opposite fade stands; the callback runs
// at the end of the frame the fade ended in. While shown the window blocks
// the host's input; a fade-in ramps the level's sounds back up.

#include <string>

#include "games/RoriRUR/Game/Menu/Loading/FadeWindowLinks.h"
#include "ui/Screens/UIScreen.h"

class IUIHtml;
class IUIText;

class FadeOutWindow : public UIScreen, public IFadeWindowLink {
 public:
  static constexpr int kClassId = 0x220AC;
  static CRTTIGameScript<FadeOutWindow> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  enum EFadeState : int { kInvisible = 0, kFadingOut = 1, kVisible = 2, kFadingIn = 3 };
  static constexpr float kDefaultDuration = 0.2f;
  static constexpr float kShortestDuration = 0.001f;
  // The show's own input-block time-out, and the volume ramp's step.
  static constexpr float kShowBlockTimeout = 2.0f;
  static constexpr float kForceFadeInBlockTimeout = 0.1f;
  static constexpr float kVolumeStep = 0.1f;

  FadeOutWindow() = default;

  // Engine and screen operations.
  void OnCreate() override;
  void OnInit() override;
  using UIScreen::Show;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;
  void OnNamedFrame(int frame, IUIElementTimeLine* timeline) override;
  void OnDeactivateOnModule() override;
  std::string GetDebugStateText() const override;

  // Own operations.
  float FadeOut(const CRTTIVoidFunctor& callback, const char* textKey, float duration, bool fromCurrent) override;
  virtual float FadeOutDefault(const CRTTIVoidFunctor& callback, const char* textKey, bool fromCurrent) {
    return FadeOut(callback, textKey, kDefaultDuration, fromCurrent);
  }
  // The short fade the screens use between two of theirs.
  float FadeOutQuick(const CRTTIVoidFunctor& callback, bool fromCurrent) { return FadeOutDefault(callback, "", fromCurrent); }
  float FadeInQuick(const CRTTIVoidFunctor& callback, bool fromCurrent) { return FadeInDefault(callback, fromCurrent); }
  virtual float FadeOutWithText(const CRTTIVoidFunctor& callback, const char* textKey) {
    return FadeOutDefault(callback, textKey, false);
  }
  virtual float FadeOutPleaseWait(const CRTTIVoidFunctor& callback, bool pleaseWait) {
    return FadeOutWithText(callback, pleaseWait ? "&PleaseWait&" : "");
  }
  virtual void ShowFaded(const char* textKey);
  virtual void ShowFadedPleaseWait(bool pleaseWait) { ShowFaded(pleaseWait ? "&PleaseWait&" : ""); }
  float FadeIn(const CRTTIVoidFunctor& callback, float duration, bool fromCurrent) override;
  virtual float FadeInDefault(const CRTTIVoidFunctor& callback, bool fromCurrent) {
    return FadeIn(callback, kDefaultDuration, fromCurrent);
  }
  void ForceFadeIn() override;
  void SetInfoText(const char* textKey, float speed) override;
  void HideInfoText(float speed) override;
  void SetInfoSpeed(float speed) override { m_fInfoSpeed = speed; }
  void MakeTransparent() override { SetOpacity(0.0f); }
  void ClearInfoText(float fontScale) override;
  bool IsFading(bool includingFadeIn) const override;
  virtual bool IsFadingAndOpaque(float threshold, bool includingFadeIn) const {
    return IsFading(includingFadeIn) && GetOpacity() > threshold;
  }
  virtual void ShowStoredInfoText() { SetInfoText(m_InfoTextKey.c_str(), m_fInfoSpeed); }
  virtual void PrepareInputForFade();
  virtual void ResetInfo();
  virtual void SetFadeKind(int kind, const char* fadeName);
  virtual const std::string& GetFadeName() const { return m_FadeName; }
  virtual void GetFadeDebugText(std::string& out) const;
  // The main-menu module unblocks input itself after a time-out.
  virtual void OnInputBlockTimedOut() {}
  virtual void TestFadeOut(float seconds) { FadeOut(CRTTIVoidFunctor(), "test", seconds, false); }
  virtual void FadeOutWithInfoSpeed(const char* textKey, float speed);
  virtual void FadeInFor(float seconds) { FadeIn(CRTTIVoidFunctor(), seconds, false); }

  void SetInputBlocked(bool on);
  void StartVolumeFade(float duration);
  void SnapVolumeToTarget();
  void SetDebugLabel(const char* name);
  // Script method "UpdateSoundsVol": one step of the volume ramp.
  void UpdateSoundsVol();

  int GetFadeState() const { return m_eFadeState; }
  int GetFadeKind() const { return m_nFadeKind; }
  float GetVolume() const { return m_fVolume; }
  float GetTargetVolume() const { return m_fTargetVolume; }
  const std::string& GetInfoTextKey() const { return m_InfoTextKey; }
  // Read by the loading screen, which takes over a pending callback.
  CRTTIVoidFunctor m_OnFadeDone;

 private:
  static float ClampDuration(float duration);
  void CaptureAll();
  void ReleaseCaptures();
  // Jumps the element to "EndShow"/"EndHide" or, with a speed, plays from
  // "Show"/"Hide" at twice the speed.
  static void PlayInfoFrames(IUIElement* element, const char* start, const char* end, float speed);
  void ApplyVolume(float volume);

  IUIText* m_pInfoText = nullptr;
  IUIHtml* m_pInfoHtml = nullptr;
  float m_fFadeOutTime = kDefaultDuration;
  float m_fFadeInTime = kDefaultDuration;
  std::string m_InfoTextKey;
  int m_eFadeState = kInvisible;
  float m_fInfoSpeed = 0.0f;
  float m_fVolumeFadeTime = 1.0f;
  float m_fVolume = -1.0f;
  float m_fTargetVolume = -1.0f;
  int m_nFadeKind = 0;
  std::string m_FadeName = "unset";
};

extern const CRTTIVoidMethod g_FadeOutWindowOnWindowShownMethod;
extern const CRTTIVoidMethod g_FadeOutWindowUpdateSoundsVolMethod;
