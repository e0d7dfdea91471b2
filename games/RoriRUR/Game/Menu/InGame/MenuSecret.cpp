/*
 * Shows one secret at a time and steps through the found ones. Two pointers drive it: m_Selected
 * is the card the screen stands on, and m_Displayed is the card whose picture is up, null while
 * the picture is hidden. Show, ShowSecretAt and Leave set them and then call Refresh, which brings
 * image, texts, progress, sounds and buttons in line. Recordings and the delayed exit run on
 * timers bound to the script methods registered here, so changing the card or leaving also means
 * cancelling or restarting those timers.
 */
#include "games/RoriRUR/Game/Menu/InGame/MenuSecret.h"

#include <cstring>

#include "foundation/Random.h"
#include "foundation/TextUtils.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Campaign/Secret.h"
#include "games/RoriRUR/Game/Campaign/SecretsManager.h"
#include "games/RoriRUR/Game/Menu/InGame/MenuSecrets.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Menu/Screens/UIGameMovieBackground.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/engine/ui/ui_element.h"
#include "platform/engine/ui/ui_timeline.h"
#include "ui/Widgets/Controls/UIButton.h"

CRTTIGameScript<MenuSecret> MenuSecret::s_RTTI("MenuSecret", MenuSecret::kClassId, &NoRTTIFields,
                                               &UIMainMenuScreen::s_RTTI);

#define MENU_SECRET_METHOD(name)                                                                          \
  const CRTTIVoidMethod g_MenuSecret##name##Method(&MenuSecret::s_RTTI, #name,                           \
                                                   &ScriptMethod<MenuSecret, &MenuSecret::name>)
MENU_SECRET_METHOD(OnNext);
MENU_SECRET_METHOD(OnPrev);
MENU_SECRET_METHOD(BackToMenuSecrets);
MENU_SECRET_METHOD(PlayNextSound);
MENU_SECRET_METHOD(CheckMenuMusic);
#undef MENU_SECRET_METHOD

namespace {

constexpr int kMemories = 1;
constexpr float kImageWidth = 1024.0f;
constexpr float kImageHeight = 512.0f;
// What a recording played over the viewer is, for the sound layer.
constexpr int kRecordingChannel = 2;

// A null parent, an unknown name and an element of another type all give null, so callers test
// just the result.
template <typename T>
T* ViewerFind(IUIElement* parent, const char* name, bool deep) {
  return parent ? dynamic_cast<T*>(parent->FindElement(name, deep)) : nullptr;
}

void ViewerJumpTo(IUIElement* element, const char* frame) {
  if (element) element->JumpToNamedFrame(engine::ui::GetNFIdByName(frame), 0.0);
}

}  // namespace

MenuSecret::MenuSecret() {
  m_aModuleFlags[1] = true;
  m_bShowCursor = false;
}

void MenuSecret::OnInit() {
  UIMainMenuScreen::OnInit();
  m_Image = ViewerFind<IUIImage>(this, "I_Secret", true);
  if (m_Image) {
    // The picture keeps its 2:1 shape and is centred. At a scale of 1.5 it is 1536 by 768, which
    // on a 1920 by 1080 screen puts its corner at (192, 156).
    const float scale = g_pGame ? g_pGame->GetScreenResolutionScale(1) : 1.0f;
    const float width = kImageWidth * scale;
    const float height = kImageHeight * scale;
    m_Image->SetSize(width, height);
    m_Image->SetPos(0.5f * (GetSizeX() - width), 0.5f * (GetSizeY() - height));
  }
  m_NameText = ViewerFind<IUIText>(this, "T_Name", true);
  m_DescriptionText = ViewerFind<IUIText>(this, "T_Description", true);
  for (IUIText* text : {m_NameText, m_DescriptionText}) {
    if (text) text->SetTextPosFlags(kTextPositionFlags);
  }
  m_ProgressText = ViewerFind<IUIText>(this, "T_ProgressInfo", true);
  if (IUIElement* hint = FindElement("T_Hint", true)) hint->SetVisible(false);
  m_MenuGroup = FindElement("G_Menu", true);
  m_ButtonsGroup = FindElement("G_Buttons", true);
  if (m_ButtonsGroup) m_ButtonsGroup->SetVisible(true);
  m_PrevButton = ViewerFind<UIButton>(m_ButtonsGroup, "B_Prev", true);
  m_NextButton = ViewerFind<UIButton>(m_ButtonsGroup, "B_Next", true);
  m_BackButton = ViewerFind<UIButton>(m_ButtonsGroup, "B_Back", true);
  // RefreshButtons can disable Next and Prev, while Back stays enabled as long as a card is
  // displayed, so both are chained to Back.
  if (m_BackButton) {
    for (UIButton* button : {m_NextButton, m_PrevButton}) {
      if (button) button->SetNewNavigationConnection(engine::ui::kNavFocusChain, m_BackButton);
    }
  }
}

IUIElementControl* MenuSecret::GetDefaultFocusElement() const { return m_BackButton; }

// The picture comes in through two refreshes. The first runs with m_Displayed null and jumps the
// image to its hidden end state; the second sets the card and starts the "Show" animation from
// there. m_Showing must stay true across both, or the image would play "Hide" and "Switch"
// instead.
void MenuSecret::Show(void* data) {
  UIMainMenuScreen::Show(data);
  auto* module = dynamic_cast<MainMenuModule*>(GetLevel());
  const int background = g_MainMenuScreenIds.movieBackground;
  if (module && background >= 0) {
    module->ShowUIScreen(background, nullptr);
    m_MovieBackground = dynamic_cast<UIGameMovieBackground*>(module->GetUIScreen(background));
  }
  m_Manager = GallerySecretsManager();
  if (!m_Manager) {
    // Without a manager there is nothing to step through, so the screen goes straight back, with
    // no hide animation.
    Leave(false);
    return;
  }
  // The void pointer is read as an IUIData pointer, so callers must pass exactly that type; a null
  // or some other kind of data leaves no card selected.
  m_Selected = dynamic_cast<Secret*>(static_cast<IUIData*>(data));
  m_Showing = true;
  m_Displayed = nullptr;
  Refresh();
  if (m_BackButton) FocusControl(m_BackButton, true);
  m_Displayed = m_Selected;
  Refresh();
  m_Showing = false;
}

// Stopping the sounds also arms the music check, which is cancelled right after so that it cannot
// fire on a hidden screen. The movie background is cleared last because StopSound still needs it
// to take the subtitles down.
void MenuSecret::HideScreen(bool immediate) {
  UIMainMenuScreen::HideScreen(immediate);
  auto* module = dynamic_cast<MainMenuModule*>(GetLevel());
  if (module && g_MainMenuScreenIds.movieBackground >= 0) module->HideUIScreen(g_MainMenuScreenIds.movieBackground);
  StopSoundsAndScheduleMusicCheck();
  DisableCallMethod(&g_MenuSecretCheckMenuMusicMethod);
  m_MovieBackground = nullptr;
  m_Manager = nullptr;
}

void MenuSecret::CallAtFrameEnd(const CRTTIVoidMethod& method) {
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &method));
}

// Next and Prev wait for the end of the frame, so the card and the enabled state of the buttons do
// not change while the press is still being handled.
void MenuSecret::OnButtonPressed(UIButton* button, int parameter) {
  const char* name = button ? button->GetName() : nullptr;
  if (!name) return;
  if (std::strcmp(name, "B_Next") == 0) {
    CallAtFrameEnd(g_MenuSecretOnNextMethod);
  } else if (std::strcmp(name, "B_Prev") == 0) {
    CallAtFrameEnd(g_MenuSecretOnPrevMethod);
  } else if (std::strcmp(name, "B_Back") == 0) {
    Leave(true);
  } else {
    UIMainMenuScreen::OnButtonPressed(button, parameter);
  }
}

void MenuSecret::OnNext() {
  const int index = m_Manager ? m_Manager->IndexOf(m_Selected) : -1;
  // An index of -1 means no manager or an unknown card; without this test Next would turn it into
  // card 0.
  if (index >= 0) ShowSecretAt(index + 1);
}

void MenuSecret::OnPrev() {
  const int index = m_Manager ? m_Manager->IndexOf(m_Selected) : -1;
  if (index >= 0) ShowSecretAt(index - 1);
}

bool MenuSecret::IsFoundAt(int index) const {
  const Secret* secret = m_Manager ? m_Manager->GetSecret(index) : nullptr;
  return secret && secret->m_Taken;
}

// Stepping stops at a card that is not found instead of skipping over it: with cards 0, 1 and 3
// found, Next on card 1 does nothing. A refused step leaves the current card and its sounds
// untouched.
void MenuSecret::ShowSecretAt(int index) {
  if (!IsFoundAt(index)) return;
  m_Selected = m_Displayed = m_Manager->GetSecret(index);
  Refresh();
}

// With a card up, the return is put on a timer and the card is cleared, so Refresh plays the hide
// animation, silences the recording and disables the buttons. A second call within that half
// second finds m_Displayed null and returns at once. m_Selected is kept, since the gallery needs
// it.
void MenuSecret::Leave(bool animate) {
  if (!animate || !m_Displayed) {
    BackToMenuSecrets();
    return;
  }
  DisableCallMethod(&g_MenuSecretBackToMenuSecretsMethod);
  CallMethodIn(&g_MenuSecretBackToMenuSecretsMethod, kLeaveSeconds);
  m_Displayed = nullptr;
  Refresh();
}

void MenuSecret::BackToMenuSecrets() {
  // The return can come directly as well as from the timer; cancelling it here keeps it from
  // happening twice.
  DisableCallMethod(&g_MenuSecretBackToMenuSecretsMethod);
  // The gallery focuses the card the player looked at last.
  BackToPreviousUI(-1, m_Selected, true);
}

void MenuSecret::Refresh() {
  RefreshImage();
  RefreshTexts();
  if (m_ProgressText && m_Manager) {
    // While the picture is hidden the count falls back to the selected card, so it does not jump
    // during the animations. The list index is zero-based: index 4 reads as 5.
    const int index = m_Manager->IndexOf(m_Displayed ? m_Displayed : m_Selected);
    m_ProgressText->SetTextExplicit(
        ReplaceTextArgumentInts2(qrv::wstring(TranslateKeyWide("&FoundAsXOfCards&").c_str()), index + 1,
                                 m_Manager->GetCount())
            .c_str());
  }
  StartSounds();
  RefreshButtons();
}

void MenuSecret::RefreshImage() {
  if (!m_Image) return;
  if (m_Displayed) {
    m_Image->SetTextureTrimExtension(m_Displayed->m_Texture.empty() ? kDefaultTexture : m_Displayed->m_Texture.c_str());
    RandomTilt();
    ViewerJumpTo(m_Image, m_Showing ? "Show" : "Switch");
  } else {
    // The texture is left alone here, so the old picture stays on the card while it animates out.
    ViewerJumpTo(m_Image, m_Showing ? "HideEnd" : "Hide");
  }
}

void MenuSecret::RefreshTexts() {
  // A memories card shows neither name nor description. For the others, preview mode puts the
  // display name in place of the description.
  const bool picture = m_Displayed && m_Displayed->m_Type != kMemories;
  const bool preview = m_Manager && m_Manager->IsSecretPreviewOn();
  if (m_NameText) m_NameText->SetText(picture ? GetSecretDisplayName(*m_Displayed).c_str() : "");
  if (m_DescriptionText) {
    const std::string description = !picture ? std::string() : preview ? GetSecretDisplayName(*m_Displayed)
                                                                         : m_Displayed->m_Description;
    m_DescriptionText->SetText(description.c_str());
  }
}

void MenuSecret::RefreshButtons() {
  const int index = m_Manager && m_Displayed ? m_Manager->IndexOf(m_Displayed) : -1;
  // Back is disabled only while a selected card is hidden, as during the exit animation. With no
  // card selected at all it stays enabled, or the player could not leave by it.
  if (m_BackButton) SetControlEnabled(m_BackButton, m_Displayed != nullptr || m_Selected == nullptr);
  if (m_PrevButton) SetControlEnabled(m_PrevButton, index > 0);
  if (m_NextButton) SetControlEnabled(m_NextButton, index >= 0 && IsFoundAt(index + 1));
}

void MenuSecret::RandomTilt() {
  // The size and the side are drawn separately: a draw of 2 gives a tilt of 3, and the second draw
  // decides its sign.
  const float magnitude = static_cast<float>(RandomInt(3) + 1);
  SetTilt(RandomInt(100) >= 50 ? magnitude : -magnitude);
}

void MenuSecret::SetTilt(float angle) {
  // The same tilt twice would look as if the card had not changed.
  if (angle == m_LastRotation) angle = -angle;
  // The flipped value is what gets remembered, so three draws of 2 in a row give 2, -2 and 2.
  m_LastRotation = angle;
  if (m_Image) m_Image->SetRotation(angle);
}

// Each refresh silences the previous card first. The index goes to -1 because PlayNextSound
// increments before it reads, which makes the first recording number 0.
void MenuSecret::StartSounds() {
  StopSoundsAndScheduleMusicCheck();
  m_SoundIndex = -1;
  if (m_Displayed && m_Displayed->m_Type == kMemories) CallMethodIn(&g_MenuSecretPlayNextSoundMethod, kFirstSoundSeconds);
}

// The key is the file name without folder and extension: "voice/Dace_01.wav" gives "&Dace_Name&:
// &Dace_01&", and a name with no known speaker gives just its key. A dot that belongs to a folder
// is ignored, so "a.b/clip" gives "&clip&".
std::string MenuSecret::SubtitleFor(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  const size_t begin = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = path.find_last_of('.');
  const size_t end = dot == std::string::npos || dot < begin ? path.size() : dot;
  const std::string key = "&" + path.substr(begin, end - begin) + "&";
  for (const char* speaker : {"Dace", "Ansel", "Garrick"}) {
    if (key.find(speaker) != std::string::npos) return std::string("&") + speaker + "_Name&: " + key;
  }
  return key;
}

// Plays one recording and books itself again for when it ends, plus a short gap. With three
// recordings the fourth call only stops the last one and its subtitles, then finds the index past
// the end and books nothing more. An empty path ends the run in the same way.
void MenuSecret::PlayNextSound() {
  StopSound();
  ++m_SoundIndex;
  if (!m_Displayed || m_SoundIndex >= static_cast<int>(m_Displayed->m_Sounds.size())) return;
  const std::string& path = m_Displayed->m_Sounds[m_SoundIndex];
  if (path.empty()) return;
  m_SoundHandle = PlayWave2D(path.c_str(), false, 0.0f, 1.0f, 1.0f, kRecordingChannel);
  const float duration = GetWaveDuration(path.c_str());
  if (m_MovieBackground && g_pSettings && g_pSettings->m_Subtitles != 0) {
    // The subtitles are tied to the sound handle, and StopSound hides them by the same handle.
    m_MovieBackground->ShowSubtitles(SubtitleFor(path), m_SoundHandle);
  }
  CallMethodIn(&g_MenuSecretPlayNextSoundMethod, duration + kSoundGapSeconds);
  // StartSounds arms the music check for 1.5 seconds, while the first recording starts after 1
  // second, so the check is called off before it comes due.
  DisableCallMethod(&g_MenuSecretCheckMenuMusicMethod);
}

void MenuSecret::CheckMenuMusic() { DisableCallMethod(&g_MenuSecretCheckMenuMusicMethod); }

// A handle of 0 means no recording. It is zeroed last because hiding the subtitles needs it, even
// when the sound has already ended by itself. The index is left alone, so PlayNextSound can call
// this between two recordings.
void MenuSecret::StopSound() {
  DisableCallMethod(&g_MenuSecretPlayNextSoundMethod);
  if (m_SoundHandle != 0 && IsWavePlaying(m_SoundHandle)) StopWave(m_SoundHandle);
  if (m_MovieBackground && m_SoundHandle != 0) m_MovieBackground->HideSubtitles(m_SoundHandle);
  m_SoundHandle = 0;
}

void MenuSecret::StopSoundsAndScheduleMusicCheck() {
  StopSound();
  m_SoundIndex = -1;
  // Cancelling before booking restarts the wait, so quick steps through the cards push the check
  // back.
  DisableCallMethod(&g_MenuSecretCheckMenuMusicMethod);
  CallMethodIn(&g_MenuSecretCheckMenuMusicMethod, kMusicCheckSeconds);
}
