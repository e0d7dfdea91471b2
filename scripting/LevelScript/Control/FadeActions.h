#pragma once
// The level script's screen fade: to black or back, with a line of text on
// the black, or only that line shown or hidden. With bWait the chain goes on
// once the fade is over.

#include <string>

#include "foundation/qrv_string.h"
#include "scripting/LevelScript/Action.h"
#include "scripting/LevelScript/SharedFaces.h"

enum class EFadeInOut : int { _NONE = 0, _FADE_OUT = 1, _FADE_IN = 2 };

class act_FadeInOut : public ActionWait {
 public:
  static constexpr int kClassId = 0x22183;
  static CRTTIGameScript<act_FadeInOut> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void InvokeAction() override;
  void DescribeState(std::string& out) override;

  EFadeInOut cFadeInOut = EFadeInOut::_NONE;
  float fFadeInOutTime = 0.5f;
  qrv::string sFadeOutText;
  bool bContinueMode = false;
  float fTextFontScale = 1.0f;
  float fTextShowTime = 0.0f;
  float fTextHideTime = 0.0f;
  EEnableDisableLeave cTextShowHide = EEnableDisableLeave::_LEAVE;
  EEnableDisableLeave eDialogSubtitlesOnTop = EEnableDisableLeave::_LEAVE;

  // The fades run longer than the time the designer typed, as the field's
  // own description warns.
  float m_FadeInFactor = 2.0f;
  float m_FadeOutFactor = 4.0f;

 private:
  // Each answers how long the chain waits.
  float FadeMovieBackground();
  float FadeFrontWindow();
};
