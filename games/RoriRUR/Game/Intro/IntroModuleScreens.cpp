// The intro's loading screen and its timed texts.

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/Game.h"
#include "games/RoriRUR/Game/Intro/IntroGameLink.h"
#include "games/RoriRUR/Game/Intro/IntroModule.h"
#include "platform/engine/ui/ui_element.h"
#include "games/RoriRUR/Game/Intro/IntroMovieWindow.h"
#include "games/RoriRUR/Game/Intro/IntroTextWindow.h"
#include "platform/filesystem/fs.h"

namespace {

constexpr const char* kIntroTextsPath = "data/menu/scr/IntroTexts.scr";
constexpr const char* kLoadingBackgroundFile = "tarsk2_loading_bckg.dds";
constexpr const char* kLoadingBackgroundTexture = "loadingbg_tex";
constexpr const char* kLoadingWheelFile = "tarsk2_loading_spinner.dds";
constexpr const char* kLoadingWheelTexture = "spinner_tex";
constexpr int kIntroTextAlignmentFlags = 289;

}  // namespace

// Without a game that offers the interface, the loading screen is shown as if the start-up flag
// were not set.
void IntroModule::OnESRBNoticeEnd() {
  if (textWindow) textWindow->Hide();
  auto* side = dynamic_cast<IIntroGameSide*>(g_pCurrentGame);
  if (!side || !side->IsStartUpFlagSet()) ShowLoadingScreen();
}

// The background, the wheel and the text are independent: a missing file or element leaves out
// just that part. Each moves to the top in turn, so the wheel lies over the background and the
// text over both. The two flags record which textures RemoveLoadingScreen has to unload.
void IntroModule::ShowLoadingScreen() {
  if (loadingBackground && fs::exists(kLoadingBackgroundFile) &&
      LoadUITexture(kLoadingBackgroundTexture, kLoadingBackgroundFile, 1280, 720)) {
    loadingBackgroundLoaded = true;
    loadingBackground->MoveTop();
    loadingBackground->SetTexture(kLoadingBackgroundTexture);
    loadingBackground->Show();
  }
  if (loadingWheel && fs::exists(kLoadingWheelFile) &&
      LoadUITexture(kLoadingWheelTexture, kLoadingWheelFile, 64, 64)) {
    loadingWheelLoaded = true;
    loadingWheel->MoveTop();
    loadingWheel->SetTexture(kLoadingWheelTexture);
    loadingWheel->Show();
  }
  if (!loadingInfo) return;
  auto* side = dynamic_cast<IIntroGameSide*>(g_pCurrentGame);
  loadingInfo->SetFont("MenuTextVerySmall");
  loadingInfo->SetText(side ? side->GetIntroLoadingInfoText().c_str() : "");
  loadingInfo->MoveTop();
  loadingInfo->Show();
}

// The elements let go of their textures before these are unloaded, so none still names an unloaded
// one. Clearing the flags keeps a second call from unloading again.
void IntroModule::RemoveLoadingScreen() {
  for (IUIElement* element : {static_cast<IUIElement*>(loadingBackground), static_cast<IUIElement*>(loadingWheel),
                              static_cast<IUIElement*>(loadingInfo)}) {
    if (element) element->MoveBottom();
  }
  if (loadingBackground) loadingBackground->SetTexture("");
  if (loadingWheel) loadingWheel->SetTexture("");
  if (loadingBackgroundLoaded) UnloadUITexture(kLoadingBackgroundTexture);
  if (loadingWheelLoaded) UnloadUITexture(kLoadingWheelTexture);
  loadingBackgroundLoaded = loadingWheelLoaded = false;
  if (loadingInfo) loadingInfo->Hide();
}

void IntroModule::SetLoadingInfoText(const char* text) {
  if (loadingInfo) loadingInfo->SetText(text ? text : "");
}

void IntroModule::LayoutIntroText() {
  if (!introText) return;
  float width = 0.0f;
  float height = 0.0f;
  GetScreenSize(width, height);
  introText->SetFont(textFont.c_str());
  introText->SetTextScale(textScale);
  introText->SetAlignment(kIntroTextAlignmentFlags);
  // NextText places the text at 5% of the width, so 90% leaves equal margins: on 1280 by 720 the
  // box is 1152 wide at x 64 and, with the line at 400, 320 high.
  introText->SetSize(0.9f * width, height - textLineY);
}

// Ends a running set first, so its timers cannot advance the new one. A script without a Text
// entry ends at once in NextText.
void IntroModule::StartTexts() {
  EndTexts();
  textScript = LoadScript(kIntroTextsPath);
  firstText = textScript;
  currentText = textScript;
  NextText();
}

// Shows one text and arms the timer for the next, until no Text entry is left; other entries are
// skipped.
void IntroModule::NextText() {
  ScriptRef text = currentText;
  while (text && !text.IsKeyword("Text")) text = text.Next();
  if (!text) {
    EndTexts();
    return;
  }
  // The walk goes on after the text shown now.
  currentText = text.Next();
  const float display = text.GetFloat(1);
  const float pause = text.GetFloat(2);
  float width = 0.0f;
  float height = 0.0f;
  GetScreenSize(width, height);
  if (introText) {
    introText->MoveTop();
    introText->SetText(text.GetString(0).c_str());
    introText->SetPos(0.05f * width, textLineY);
    introText->Show();
  }
  CallMethodIn(&g_IntroHideTextMethod, display);
  // Both timers count from now, hence the sum: a text with display 3 and pause 1 is hidden after 3
  // seconds and followed after 4.
  CallMethodIn(&g_IntroNextTextMethod, display + pause);
}

void IntroModule::HideText() {
  if (introText) introText->Hide();
}

// Also called when no texts are running. The two walking references are cleared before the script
// they point into is released.
void IntroModule::EndTexts() {
  DisableCallMethod(&g_IntroHideTextMethod);
  DisableCallMethod(&g_IntroNextTextMethod);
  HideText();
  firstText = currentText = ScriptRef();
  textScript.Release();
  textScript = ScriptRef();
}
