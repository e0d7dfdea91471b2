#pragma once
// The start-up screens' timed text: a text that turns visible after a delay,
// stays, vanishes and then tells its owner, at the end of that frame. A new
// text starts the whole run again.

#include <string>

#include "games/GameEngine/ClassRegistration.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/ui/ui_element.h"

class IntroTextWindow : public IUIText {
 public:
  static constexpr int kClassId = 0x22019;
  static CRTTIGameScript<IntroTextWindow> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Where a text stands in its run; read by the UI dump.
  enum class Phase { kIdle, kWaiting, kShown, kHidden };

  virtual void SetScale(float scale);
  virtual void SetShowDelay(float seconds) { showDelay = seconds; }
  virtual void SetExtraHold(float seconds) { extraHold = seconds; }
  virtual void SetHoldTime(float seconds) { holdTime = seconds; }
  virtual void SetFadeOutTime(float seconds) { fadeOutTime = seconds; }
  virtual void SetDefaultTimes();
  virtual void ShowText(const char* text, const CRTTIVoidFunctor& callback, float hold, float delay, float extra,
                        float fadeOut);
  virtual void ShowText(const char* text, const CRTTIVoidFunctor& callback, float hold, float delay);
  virtual void ShowText(const char* text, const CRTTIVoidFunctor& callback, float hold);
  virtual void ShowText(const char* text, const CRTTIVoidFunctor& callback);
  virtual void HideTextAfter(float seconds);
  virtual void StartHideText();
  virtual void StartShowText();
  virtual void TextHidden();

  void Hide() override;
  void OnCreate() override;
  std::string GetDebugStateText() const override;

  float GetShowDelay() const { return showDelay; }
  float GetExtraHold() const { return extraHold; }
  float GetHoldTime() const { return holdTime; }
  float GetFadeOutTime() const { return fadeOutTime; }
  const CRTTIVoidFunctor& GetFinishedCallback() const { return finishedCallback; }
  Phase GetPhase() const { return phase; }

 private:
  void CancelSteps();

  CRTTIVoidFunctor finishedCallback;
  float showDelay = 1.0f;
  float extraHold = 1.5f;
  float holdTime = 3.0f;
  float fadeOutTime = 1.0f;
  Phase phase = Phase::kIdle;
};
