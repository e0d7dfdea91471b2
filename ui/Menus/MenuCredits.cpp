/*
 * Runs the credits screen in its two modes and the roller that scrolls the text. Show reads the
 * mode from its data, sets up buttons and artwork by it, and then builds a fresh roller from a
 * script file chosen by language. In menu mode an animated group drives the artwork: its opacity
 * gives the blend weights, and its end frame moves on to the next pair of pictures. At the game's
 * end the roller's callback, the Continue button and the escape key all lead to OnContinue, which
 * fades out and then switches to the main menu. HideScreen deletes the roller again.
 */
#include "ui/Menus/MenuCredits.h"

#include <cctype>
#include <cstdio>

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Menu/Loading/FadeOutWindow.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_advanced_image.h"
#include "platform/filesystem/fs.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<BrimelMovingCredits> BrimelMovingCredits::s_RTTI("BrimelMovingCredits", BrimelMovingCredits::kClassId,
                                                                 &NoRTTIFields, &UIMovingCredits::s_RTTI);
CRTTIGameScript<MenuCredits> MenuCredits::s_RTTI("MenuCredits", MenuCredits::kClassId, &NoRTTIFields,
                                                 &UIMainMenuScreen::s_RTTI);
const CRTTIVoidMethod g_MenuCreditsOnBackMethod(&MenuCredits::s_RTTI, "OnBack",
                                                &ScriptMethod<UIMainMenuScreen, &UIMainMenuScreen::OnBack>);
// The header declares this object extern, which gives it external linkage. Without that
// declaration a const at namespace scope would be visible in this file only.
const CRTTIVoidMethod g_MenuCreditsOnContinueMethod(&MenuCredits::s_RTTI, "OnContinue",
                                                    &ScriptMethod<MenuCredits, &MenuCredits::OnContinue>);
const CRTTIVoidMethod g_MenuCreditsOnContinueFadeMethod(&MenuCredits::s_RTTI, "OnContinueFade",
                                                        &ScriptMethod<MenuCredits, &MenuCredits::OnContinueFade>);

namespace {
constexpr const char* kCreditsScriptStem = "Data/Menu/scr/Credits_PC";
constexpr int kCreditsCentred = 1, kCreditsLeftThird = 0;

int NamedFrameId(const char* name) { return engine::ui::GetNFIdByName(name); }

// The menus take keys and the mouse: the Back button can hold the focus.
bool KeyboardMenus() {
  // Missing settings count as no keyboard, and forced gamepad input wins over whatever preset is
  // set.
  const InputSettings* input = g_pSettings ? g_pSettings->GetInputSettings() : nullptr;
  if (!input || g_DeveloperOptions.ForceGamepadInput) return false;
  const int preset = input->GetKeyboardPreset();
  return preset == 0 || preset == 7;
}
}  // namespace

// ---- the roller -------------------------------------------------------------------------------

void BrimelMovingCredits::StartCredits(bool loop, const CRTTIVoidFunctor& callback) {
  // Both values are stored before Start, because OnCreditsEnd reads them when the roll is over.
  m_bLoop = loop;
  m_EndCallback = callback;
  Start();
}

// A looping roller only restarts its timer and leaves the callback untouched. Otherwise it stops
// first and leaves the callback to the end of the frame: the callback can lead to the screen being
// hidden, which deletes this roller, and that must not happen inside its own method.
void BrimelMovingCredits::OnCreditsEnd() {
  if (m_bLoop) {
    RestartTimer();
    return;
  }
  Stop();
  if (m_EndCallback.IsValid() && g_pGame) g_pGame->CallOnFrameEnd(m_EndCallback);
}

// ---- the screen -------------------------------------------------------------------------------

MenuCredits::MenuCredits() { m_BackgroundMusic = kCreditsMusic; }

// The remainder is taken before one is added, so the count wraps from zero: entry 0 gives
// "credits_01", 15 gives "credits_16" and 16 gives "credits_01" again.
std::string MenuCredits::ArtworkTexture(int entry) {
  char name[16];
  std::snprintf(name, sizeof name, "credits_%02d", entry % kArtworkCount + 1);
  return name;
}

// One unsuitable character rejects the whole code instead of being dropped from it: "pt-BR"
// becomes "pt-br", while "a/b" gives an empty string. Null and codes longer than 16 characters
// give an empty string too, and the caller then uses the file without a language part.
std::string MenuCredits::CreditsLanguage(const char* code) {
  std::string language = code ? code : "";
  if (language.size() > kMostLanguageCodeLength) return std::string();
  for (char& c : language) {
    // The character functions need a value in the range of unsigned char; a negative char would be
    // undefined behaviour.
    const auto u = static_cast<unsigned char>(c);
    if (!std::isalnum(u) && c != '_' && c != '-') return std::string();
    c = static_cast<char>(std::tolower(u));
  }
  return language;
}

void MenuCredits::OnInit() {
  UIMainMenuScreen::OnInit();
  m_pBlackBackground = dynamic_cast<IUIImage*>(FindElement("I_BlackBackground"));
  m_pArtworks = dynamic_cast<IUIImageAdvancedTexture*>(FindElement("I_BlackBackgroundArtworks"));
  m_pCrossfade = FindElement("G1");
  m_pBtnBack = dynamic_cast<UIButton*>(FindElement("B_Back"));
  m_pBtnContinue = dynamic_cast<UIButton*>(FindElement("B_Continue"));
  // As supervisor this screen gets the group's named frames in OnNamedFrame, which keeps the
  // artwork series going.
  if (m_pCrossfade) {
    m_pCrossfade->SetAnimationSpeed(kCrossfadeSpeed);
    m_pCrossfade->SetAnimationSupervisor(this);
  }
}

// The data must be null or point to an IUIData, since the cast from void* checks nothing. Null, or
// data that is not a UIDataInt, means menu mode.
void MenuCredits::Show(void* data) {
  const bool focusable = KeyboardMenus();
  const auto* mode = dynamic_cast<const UIDataInt*>(static_cast<IUIData*>(data));
  m_nMode = mode ? mode->m_Value : kModeMenu;
  // The screen can be shown again after a Continue; left set, the flag would make OnContinue
  // return at once.
  m_bContinuing = false;
  if (m_pBlackBackground) m_pBlackBackground->SetVisible(m_nMode == kModeGameEnd);
  if (m_pArtworks) m_pArtworks->SetVisible(m_nMode == kModeMenu);
  if (m_nMode == kModeMenu) StartCrossfade();
  if (m_pBtnBack) {
    m_pBtnBack->SetCanFocus(focusable);
    m_pBtnBack->SetEnable(m_nMode == kModeMenu);
    m_pBtnBack->SetVisible(m_nMode == kModeMenu);
  }
  if (m_pBtnContinue) {
    m_pBtnContinue->SetCanFocus(focusable);
    m_pBtnContinue->SetEnable(m_nMode == kModeGameEnd);
    m_pBtnContinue->SetVisible(m_nMode == kModeGameEnd);
  }
  // Needs m_nMode to be set already: it decides the layout of the text and whether the roll loops.
  CreateMovingCredits();
  UIMainMenuScreen::Show(data);
  if (m_nMode == kModeGameEnd) {
    PlayBackgroundMusic();
    if (FadeOutWindow* fade = GetFadeWindow(0)) fade->FadeIn(CRTTIVoidFunctor(), kGameEndFadeIn, true);
  }
}

void MenuCredits::CreateMovingCredits() {
  if (m_pMovingCredits) DestroyMovingCredits();
  m_pMovingCredits = dynamic_cast<BrimelMovingCredits*>(CreateObject(&BrimelMovingCredits::s_RTTI, false, nullptr));
  if (!m_pMovingCredits) return;
  const std::string language = CreditsLanguage(g_pTools ? g_pTools->GetLanguageCode() : "");
  const std::string localised = std::string(kCreditsScriptStem) + "_" + language + ".scr";
  const std::string platform = std::string(kCreditsScriptStem) + ".scr";
  // With the code "de" the first choice is "Data/Menu/scr/Credits_PC_de.scr", then the same name
  // without "_de". If neither exists, m_sCreditsScript keeps its value, which is
  // kDefaultCreditsScript until a file has been found.
  if (!language.empty() && fs::exists(localised)) {
    m_sCreditsScript = localised;
  } else if (fs::exists(platform)) {
    m_sCreditsScript = platform;
  }
  m_pMovingCredits->BuildFromScript(m_sCreditsScript.c_str(), this,
                                    m_nMode == kModeGameEnd ? kCreditsCentred : kCreditsLeftThird);
  // The callback is handed over in both modes, but a looping roller does not call it.
  m_pMovingCredits->StartCredits(m_nMode == kModeMenu, CRTTIVoidFunctor(this, &g_MenuCreditsOnContinueMethod));
}

// Clearing the pointer lets this be called repeatedly, as HideScreen and the next
// CreateMovingCredits do.
void MenuCredits::DestroyMovingCredits() {
  if (!m_pMovingCredits) return;
  m_pMovingCredits->Stop();
  engine::ObjectManager().DeleteObject(m_pMovingCredits);
  m_pMovingCredits = nullptr;
}

// ---- the artwork ------------------------------------------------------------------------------

void MenuCredits::StartCrossfade() {
  if (!m_pCrossfade || !m_pArtworks) return;
  m_pCrossfade->JumpToNamedFrame(NamedFrameId("StartCrossfade"), 0.0);
  m_pCrossfade->PlayAnimation();
  // Each start begins with the first picture, and the weights are set at once so that they match
  // the frame just jumped to.
  m_nArtwork = 0;
  ShowArtwork();
  UpdateBlendConstants();
}

// The mask holds the picture that follows: entry 15 shows "credits_16" with "credits_01" as its
// mask. The callers have checked m_pArtworks.
void MenuCredits::ShowArtwork() {
  m_pArtworks->SetTexture(ArtworkTexture(m_nArtwork).c_str());
  m_pArtworks->SetMaskTexture(ArtworkTexture((m_nArtwork + 1) % kArtworkCount).c_str());
}

// The picture's shader mixes texture and mask by these two weights: the
// group's opacity animation is the cross-fade.
void MenuCredits::UpdateBlendConstants() {
  if (!m_pArtworks || !m_pCrossfade) return;
  m_pArtworks->SetMatrixConst(0, IUIImageAdvancedTexture::Identity());
  m_pArtworks->SetMatrixConst(1, IUIImageAdvancedTexture::Identity());
  // The weights add up to one: an opacity of 0.25 gives 0.25 and 0.75.
  const float opacity = m_pCrossfade->GetOpacity();
  m_pArtworks->SetConst(kBlendConstant, vec4(opacity, 1.0f - opacity, 0.0f, 0.0f));
}

// At the end frame the picture that was the mask becomes the texture and a new one takes its
// place: "credits_04" with "credits_05" is followed by "credits_05" with "credits_06". The
// timeline then jumps back to its start and plays again. Frames of other timelines only go on to
// the base class.
void MenuCredits::OnNamedFrame(int frame, IUIElementTimeLine* timeline) {
  if (m_nMode == kModeMenu && m_pArtworks && timeline && timeline == m_pCrossfade &&
      frame == NamedFrameId("EndCrossfade")) {
    m_nArtwork = static_cast<uint8_t>((m_nArtwork + 1) % kArtworkCount);
    ShowArtwork();
    m_pCrossfade->JumpToNamedFrame(NamedFrameId("StartCrossfade"), 0.0);
    m_pCrossfade->PlayAnimation();
    UpdateBlendConstants();
  }
  UIMainMenuScreen::OnNamedFrame(frame, timeline);
}

void MenuCredits::OnPostUpdate() {
  UIMainMenuScreen::OnPostUpdate();
  // The opacity changes as the animation plays, so the weights are copied from it after each
  // update.
  if (m_nMode == kModeMenu) UpdateBlendConstants();
}

// ---- leaving ----------------------------------------------------------------------------------

void MenuCredits::OnButtonPressed(UIButton* button, int parameter) {
  // The null test matters because m_pBtnContinue is itself null when the layout lacks the button,
  // and two nulls would compare equal.
  if (button && button == m_pBtnContinue) {
    OnContinue();
  } else if (button && button == m_pBtnBack) {
    OnBack();
  } else {
    UIMainMenuScreen::OnButtonPressed(button, parameter);
  }
}

void MenuCredits::OnKeyEscape() {
  if (!g_pGame) return;
  // Escape does what the visible button does, but at the end of the frame instead of inside the
  // key handler.
  g_pGame->CallOnFrameEnd(
      CRTTIVoidFunctor(this, m_nMode == kModeGameEnd ? &g_MenuCreditsOnContinueMethod : &g_MenuCreditsOnBackMethod));
}

void MenuCredits::OnContinue() {
  if (m_bContinuing) return;
  m_bContinuing = true;
  // Music and picture fade over the same 1.5 seconds. Without a fade window the switch to the main
  // menu follows at once.
  FadeOutBackgroundMusic(kContinueFade);
  if (FadeOutWindow* fade = GetFadeWindow(0)) {
    fade->FadeOut(CRTTIVoidFunctor(this, &g_MenuCreditsOnContinueFadeMethod), "", kContinueFade, true);
  } else {
    OnContinueFade();
  }
}

void MenuCredits::OnContinueFade() { SwitchToUI(g_MainMenuScreenIds._UI_MAIN, nullptr, 17, false, true); }

void MenuCredits::OnTransInEnd() {
  UIMainMenuScreen::OnTransInEnd();
  // Nothing gets the focus unless the layout has both buttons; otherwise it goes to the one that
  // Show enabled for the mode.
  if (!m_pBtnBack || !m_pBtnContinue) return;
  (m_nMode == kModeMenu ? m_pBtnBack : m_pBtnContinue)->SetFocus(true);
}

// Calls UIScreen directly, so whatever UIMainMenuScreen may do at this point is passed over.
void MenuCredits::OnTransOutEnd() { UIScreen::OnTransOutEnd(); }

void MenuCredits::HideScreen(bool immediate) {
  UIMainMenuScreen::HideScreen(immediate);
  if (m_pArtworks) {
    m_pArtworks->SetTexture("");
    m_pArtworks->SetMaskTexture("");
  }
  // The roller was built with a pointer to this screen and goes when the screen is hidden; the
  // next Show makes a new one.
  DestroyMovingCredits();
}

void MenuCredits::GetResourcesUsed(std::vector<std::string>& list) const {
  UIMainMenuScreen::GetResourcesUsed(list);
  // The music is listed in both modes, although Show starts it only at the game's end.
  list.emplace_back(m_BackgroundMusic);
}
