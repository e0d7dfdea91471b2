/*
 * Shows one text at a time in a column across the screen and tells the owner when it is over.
 * ShowText stores the times and the callback and arms the first step; each step then arms the
 * next, from waiting to shown to hidden to idle. The steps are delayed calls on the window itself,
 * so a new text has to cancel those of the old one. Hiding the window drops the callback, and the
 * owner then hears nothing.
 */
#include "games/RoriRUR/Game/Intro/IntroTextWindow.h"

#include <cstdio>

#include "games/GameEngine/EngineServices.h"
#include "platform/engine/media/game_requests.h"

CRTTIGameScript<IntroTextWindow> IntroTextWindow::s_RTTI("IntroTextWindow", IntroTextWindow::kClassId,
                                                         &NoRTTIFields, IUIText::GetNativeClass());
const CRTTIVoidMethod g_IntroTextStartShowTextMethod(&IntroTextWindow::s_RTTI, "StartShowText",
                                                     &ScriptMethod<IntroTextWindow, &IntroTextWindow::StartShowText>);
const CRTTIVoidMethod g_IntroTextStartHideTextMethod(&IntroTextWindow::s_RTTI, "StartHideText",
                                                     &ScriptMethod<IntroTextWindow, &IntroTextWindow::StartHideText>);
const CRTTIVoidMethod g_IntroTextTextHiddenMethod(&IntroTextWindow::s_RTTI, "TextHidden",
                                                  &ScriptMethod<IntroTextWindow, &IntroTextWindow::TextHidden>);

namespace {

constexpr float kIntroTextWidthShare = 0.8f;
constexpr int kIntroTextPosFlags = 290;
constexpr float kIntroTextScale = 0.8f;

// Before a game exists, the size comes from the engine's requested screen size.
void IntroScreenSize(float& width, float& height) {
  width = static_cast<float>(g_pGame ? g_pGame->GetScreenWidth() : engine::GameRequests().screenWidth);
  height = static_cast<float>(g_pGame ? g_pGame->GetScreenHeight() : engine::GameRequests().screenHeight);
}

const char* PhaseName(IntroTextWindow::Phase phase) {
  switch (phase) {
    case IntroTextWindow::Phase::kWaiting: return "waiting";
    case IntroTextWindow::Phase::kShown: return "shown";
    case IntroTextWindow::Phase::kHidden: return "hidden";
    // Leaves the switch for the shared return, which also covers a value outside the enumeration.
    case IntroTextWindow::Phase::kIdle: break;
  }
  return "idle";
}

}  // namespace

void IntroTextWindow::OnCreate() {
  IUIText::OnCreate();
  float screenWidth = 0.0f;
  float screenHeight = 0.0f;
  IntroScreenSize(screenWidth, screenHeight);
  // On a screen 1280 wide the column is 1024 wide and starts at x 128.
  const float width = kIntroTextWidthShare * screenWidth;
  SetSize(width, screenHeight);
  SetPos((screenWidth - width) * 0.5f, 0.0f);
  SetTextPosFlags(kIntroTextPosFlags);
  SetDefaultTimes();
}

// Starting values only: the full ShowText overwrites the four times, and its shorter forms reuse
// whatever was set last.
void IntroTextWindow::SetDefaultTimes() {
  showDelay = 1.0f;
  extraHold = 1.5f;
  holdTime = 3.0f;
  fadeOutTime = 1.0f;
  SetScale(kIntroTextScale);
}

// Clears the text as well, so a caller sets the scale before the text.
void IntroTextWindow::SetScale(float scale) {
  ClearText();
  SetFontScale(scale);
}

void IntroTextWindow::CancelSteps() {
  DisableCallMethod(&g_IntroTextStartShowTextMethod);
  DisableCallMethod(&g_IntroTextStartHideTextMethod);
  DisableCallMethod(&g_IntroTextTextHiddenMethod);
}

// The times given here stay for later calls: after a text with hold 5, the two-argument form holds
// for 5 seconds again.
void IntroTextWindow::ShowText(const char* text, const CRTTIVoidFunctor& callback, float hold, float delay,
                               float extra, float fadeOut) {
  holdTime = hold;
  showDelay = delay;
  extraHold = extra;
  fadeOutTime = fadeOut;
  SetAlpha(0.0f);
  SetText(text);
  finishedCallback = callback;
  // A step left from the previous text would show or hide the new one at the wrong moment. The
  // previous callback has been replaced by now and does not run.
  CancelSteps();
  CallMethodIn(&g_IntroTextStartShowTextMethod, showDelay);
  phase = Phase::kWaiting;
}

void IntroTextWindow::ShowText(const char* text, const CRTTIVoidFunctor& callback, float hold, float delay) {
  ShowText(text, callback, hold, delay, extraHold, fadeOutTime);
}

void IntroTextWindow::ShowText(const char* text, const CRTTIVoidFunctor& callback, float hold) {
  ShowText(text, callback, hold, showDelay);
}

void IntroTextWindow::ShowText(const char* text, const CRTTIVoidFunctor& callback) {
  ShowText(text, callback, holdTime);
}

// With the default times a text turns opaque 1 second after ShowText, is hidden at 5.5 (1 + 3 +
// 1.5) and reaches TextHidden at 6.5.
void IntroTextWindow::StartShowText() {
  DisableCallMethod(&g_IntroTextStartShowTextMethod);
  SetAlpha(1.0f);
  CallMethodIn(&g_IntroTextStartHideTextMethod, holdTime + extraHold);
  phase = Phase::kShown;
}

void IntroTextWindow::StartHideText() { HideTextAfter(fadeOutTime); }

// The text vanishes at once; the seconds are only the wait until TextHidden. Cancelling the show
// step keeps a text that is still waiting from appearing later.
void IntroTextWindow::HideTextAfter(float seconds) {
  DisableCallMethod(&g_IntroTextStartShowTextMethod);
  DisableCallMethod(&g_IntroTextStartHideTextMethod);
  SetAlpha(0.0f);
  CallMethodIn(&g_IntroTextTextHiddenMethod, seconds);
  phase = Phase::kHidden;
}

void IntroTextWindow::TextHidden() {
  CancelSteps();
  phase = Phase::kIdle;
  // The owner may start the next text from its callback: it runs after this
  // frame's steps, never inside them.
  if (!finishedCallback.IsValid()) return;
  // Without a game, the engine's own frame-end queue takes the callback.
  if (g_pGame) {
    g_pGame->CallOnFrameEnd(finishedCallback);
    return;
  }
  engine::FrameEndQueue().Post(finishedCallback);
}

void IntroTextWindow::Hide() {
  IUIText::Hide();
  // Dropped so that a text hidden from outside does not trigger the owner's next step.
  finishedCallback = CRTTIVoidFunctor();
  DisableCallMethod(&g_IntroTextStartHideTextMethod);
  DisableCallMethod(&g_IntroTextTextHiddenMethod);
  // A text still waiting to show keeps its step: it turns opaque later.
  if (phase != Phase::kWaiting) phase = Phase::kIdle;
}

// With the default times, a waiting text reads "waiting show 1.0 hold 3.0+1.5 fade 1.0".
std::string IntroTextWindow::GetDebugStateText() const {
  char times[96];
  std::snprintf(times, sizeof(times), " show %.1f hold %.1f+%.1f fade %.1f", showDelay, holdTime, extraHold,
                fadeOutTime);
  return PhaseName(phase) + std::string(times);
}
