/*
 * Runs a scripted screen fade through one of two routes and, if asked, holds the action chain
 * meanwhile. InvokeAction picks the route from the subtitle setting: the level module's movie
 * background when subtitles are enabled, otherwise the module's front fade window. Each route
 * starts its effect and returns a number of seconds, which InvokeAction hands to FinishIn only
 * when bWait is set. Both routes still return the typed time when there is nothing to fade, so a
 * waiting chain goes on regardless.
 */
#include "scripting/LevelScript/Control/FadeActions.h"

#include <cstdio>

#include "games/RoriRUR/Game/Menu/Loading/FadeWindowLinks.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "scripting/LevelScript/FieldHelpers.h"

CRTTIGameScript<act_FadeInOut> act_FadeInOut::s_RTTI("act_FadeInOut", act_FadeInOut::kClassId,
                                                     &act_FadeInOut::RegisterFields, &ActionWait::s_RTTI);

void act_FadeInOut::RegisterFields() {
  using A = act_FadeInOut;
  RTTIFields<A> f(s_RTTI);
  f.EnumValue<EFadeInOut>(&A::cFadeInOut, "cFadeInOut", "f:EDIT;d: fade in or fade out;",
                          {{2, "EFadeInOut::_FADE_IN", ""}, {1, "EFadeInOut::_FADE_OUT", ""}, {0, "EFadeInOut::_NONE", ""}});
  f.Value<CRTTIFieldFloat>(&A::fFadeInOutTime, "fFadeInOutTime",
                           "f:EDIT;d: time of fadding in/fadding out. WARNING: fadeintime = fFadeInOutTime * 2.0f, "
                           "fadeouttime = fFadeInOutTime * 4.0f;");
  // Despite its description, this text is also what the front window shows when no fade is chosen
  // and cTextShowHide is _ENABLE.
  f.String<qrv::string, &A::sFadeOutText>("sFadeOutText", "f:EDIT;d: text to display on fade out;");
  script_fields::Flag(f, &A::bContinueMode, "bContinueMode", "f:EDIT;e:CHECKBOX;");
  f.Value<CRTTIFieldFloat>(&A::fTextFontScale, "fTextFontScale", "f:EDIT;d: text font scale; ");
  f.Value<CRTTIFieldFloat>(&A::fTextShowTime, "fTextShowTime",
                           "f:EDIT;d: time of showing time, param for cFadeInOut::_FADE_OUT & cTextShowHide::ENABLE; ");
  f.Value<CRTTIFieldFloat>(&A::fTextHideTime, "fTextHideTime",
                           "f:EDIT;d: time of hiding time, param for cTextShowHide::DISABLE;");
  f.EnumValue<EEnableDisableLeave>(&A::cTextShowHide, "cTextShowHide", "f:EDIT;d: show / hide text;",
                                   {{2, "EEnableDisableLeave::_DISABLE", "hides text in time fHideTextTime"},
                                    {1, "EEnableDisableLeave::_ENABLE", "shows text in time fShowTextTime"},
                                    {3, "EEnableDisableLeave::_LEAVE", ""}});
  f.EnumValue<EEnableDisableLeave>(&A::eDialogSubtitlesOnTop, "eDialogSubtitlesOnTop",
                                   "f:EDIT;d: Enables/disables dialog subtitles;",
                                   {{2, "EEnableDisableLeave::_DISABLE", ""},
                                    {1, "EEnableDisableLeave::_ENABLE", ""},
                                    {3, "EEnableDisableLeave::_LEAVE", ""}});
}

// Under the subtitles the movie background's own black fades; the chain
// waits the typed time, not the fade's length.
float act_FadeInOut::FadeMovieBackground() {
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  if (!module) return fFadeInOutTime;
  if (cFadeInOut == EFadeInOut::_FADE_OUT) module->MovieBackgroundFadeOut(fFadeInOutTime * m_FadeOutFactor, bContinueMode);
  if (cFadeInOut == EFadeInOut::_FADE_IN) module->MovieBackgroundFadeIn(fFadeInOutTime * m_FadeInFactor, bContinueMode);
  return fFadeInOutTime;
}

// The window answers how long its fade takes, shorter when it goes on from
// a picture already partly covered.
float act_FadeInOut::FadeFrontWindow() {
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  IFadeWindowLink* window = module ? module->GetFrontFadeWindow() : nullptr;
  // Covers a missing module as well as a module without a front window.
  if (!window) return fFadeInOutTime;
  switch (cFadeInOut) {
    case EFadeInOut::_FADE_OUT: {
      // The first argument is an empty functor, so no callback is attached; the chain is timed by
      // the returned wait instead.
      const float wait = window->FadeOut(CRTTIVoidFunctor(), sFadeOutText.c_str(), fFadeInOutTime * m_FadeOutFactor,
                                         bContinueMode);
      // The font scale and text speed are set after the fade has been started with its text, and
      // both fade cases return before the cTextShowHide test below.
      window->ClearInfoText(fTextFontScale);
      window->SetInfoSpeed(fTextShowTime);
      return wait;
    }
    case EFadeInOut::_FADE_IN:
      return window->FadeIn(CRTTIVoidFunctor(), fFadeInOutTime * m_FadeInFactor, bContinueMode);
    case EFadeInOut::_NONE: break;
  }
  // Reached only when no fade was chosen, so cTextShowHide has no effect together with a fade.
  // _LEAVE matches neither branch and leaves the text alone.
  if (cTextShowHide == EEnableDisableLeave::_ENABLE) {
    window->ClearInfoText(fTextFontScale);
    window->SetInfoText(sFadeOutText.c_str(), fTextShowTime);
  } else if (cTextShowHide == EEnableDisableLeave::_DISABLE) {
    window->HideInfoText(fTextHideTime);
  }
  return fFadeInOutTime;
}

void act_FadeInOut::InvokeAction() {
  // _DISABLE and _LEAVE both take the front window; only _ENABLE selects the movie background.
  const float wait =
      eDialogSubtitlesOnTop == EEnableDisableLeave::_ENABLE ? FadeMovieBackground() : FadeFrontWindow();
  if (bWait) FinishIn(wait);
}

void act_FadeInOut::DescribeState(std::string& out) {
  // Indexed by the enum's value: 0 none, 1 out, 2 in. A value outside that range prints as "?"
  // instead of reading past the table.
  static constexpr const char* kFades[] = {"none", "out", "in"};
  const int fade = static_cast<int>(cFadeInOut);
  char text[200];
  // Shows the typed time, not the multiplied fade length, and at most 60 bytes of the text;
  // snprintf cuts off whatever would exceed the buffer. The result is appended, so what the caller
  // already gathered in out stays.
  std::snprintf(text, sizeof text, "fade=%s time=%.2f text=\"%.60s\" wait=%s", fade >= 0 && fade <= 2 ? kFades[fade] : "?",
                fFadeInOutTime, sFadeOutText.c_str(), bWait ? "yes" : "no");
  out += text;
}
