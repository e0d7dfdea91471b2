/*
 * Drives the pieces of the overlay, which OnInit finds by name in the layout; a piece that is not
 * there leaves its pointer null. The belts slide by a method that books its own next run, while
 * the information window and the fade play timelines whose end frames come back to OnNamedFrame.
 * Subtitles have no animation and are laid out anew when their list changes. Changes of what shows
 * end in UpdateVisibility, which switches the screen itself. Pixel margins come from UpdateLayout,
 * and EnsureLayout catches up on it when the first attempt found no screen size.
 */
#include "games/RoriRUR/Game/Menu/Screens/UIGameMovieBackground.h"

#include <algorithm>

#include "games/GameEngine/EngineServices.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/level/level.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/utf8.h"
#include "ui/Widgets/Text/UIInfoWindow.h"

CRTTIGameScript<UIGameMovieBackground> UIGameMovieBackground::s_RTTI("UIGameMovieBackground",
                                                                     UIGameMovieBackground::kClassId, &NoRTTIFields,
                                                                     &UIScreen::s_RTTI);
// The record lets CallMethodIn run the belt step later and DisableCallMethod withdraw a run that
// is still booked.
const CRTTIVoidMethod g_UIGameMovieBackgroundUpdateBeltsPosMethod(
    &UIGameMovieBackground::s_RTTI, "UpdateBeltsPos",
    &ScriptMethod<UIGameMovieBackground, &UIGameMovieBackground::UpdateBeltsPos>);

namespace {

constexpr int kMovieBackgroundBeltTextFlags = 65;
constexpr int kMovieBackgroundTextFitsBox = 0x100;
constexpr float kMovieBackgroundBeltTextDrop = 0.05f;
// The delay asked for between two belt steps. The distance moved comes from the time elapsed, so a
// late run does not slow the slide.
constexpr float kMovieBackgroundBeltStepSeconds = 0.01f;
// Speakers of plain text lines, which nobody hides by mistake.
constexpr int kMovieBackgroundTextLineSpeaker = -2;
constexpr int kMovieBackgroundFadeEntryStart = 64, kMovieBackgroundFadeExitStart = 65, kMovieBackgroundFadeEntryEnd = 66, kMovieBackgroundFadeExitEnd = 67;

float MovieBackgroundScreenWidth() { return g_pGame ? static_cast<float>(g_pGame->GetScreenWidth()) : 1280.0f; }
float MovieBackgroundScreenHeight() { return g_pGame ? static_cast<float>(g_pGame->GetScreenHeight()) : 720.0f; }

template <typename T>
T* MovieBackgroundFind(IUIElement* root, const char* name) {
  // An element of another type gives null, just as a null root does, so callers need a single
  // test.
  return root ? dynamic_cast<T*>(root->FindElement(name, true)) : nullptr;
}

bool MovieBackgroundVisible(const IUIElement* element) { return element && element->IsVisible(); }

}  // namespace

// ---- set-up ----------------------------------------------------------------------------------

void UIGameMovieBackground::OnInit() {
  // Null when the level lacks the interface; the belts then run at a time scale of 1 and report
  // their closing to nobody.
  m_pOwner = dynamic_cast<IMovieBackgroundLevel*>(GetLevel());
  m_pBelts = MovieBackgroundFind<IUIGroup>(this, "Belts");
  if (m_pBelts) {
    m_pBeltUp = MovieBackgroundFind<IUIImage>(m_pBelts, "BeltUp");
    m_pBeltDown = MovieBackgroundFind<IUIImage>(m_pBelts, "BeltDown");
    m_pBelts->Hide();
  }
  m_pBeltText = MovieBackgroundFind<IUIText>(this, "T_BeltUp");
  // The caption has two possible names in a layout; the second is tried when the first gives no
  // text element.
  if (!m_pBeltText) m_pBeltText = MovieBackgroundFind<IUIText>(this, "BeltUpText");
  if (m_pBeltText) {
    m_pBeltText->SetTextPosFlags(kMovieBackgroundBeltTextFlags);
    // Moves the caption down by 5% of the screen height, 36 pixels at 720. The shift is added to
    // the present position, so it has to happen once for a loaded layout.
    m_pBeltText->SetRelativePos(m_pBeltText->GetX(), m_pBeltText->GetY() + kMovieBackgroundBeltTextDrop * MovieBackgroundScreenHeight());
    m_pBeltText->Hide();
  }
  m_pSubtitle = MovieBackgroundFind<IUIGroup>(this, "Subtitle");
  if (m_pSubtitle) {
    m_pSubtitleBackground = MovieBackgroundFind<IUIImage>(m_pSubtitle, "SubtitleBackground");
    m_pSubtitleText = MovieBackgroundFind<IUIText>(m_pSubtitle, "SubtitleText");
    m_pSubtitle->Hide();
    if (m_pSubtitleText) m_pSubtitleText->SetTextPosFlags(m_pSubtitleText->GetTextPosFlags() | kMovieBackgroundTextFitsBox);
  }
  m_pInfoWindow = MovieBackgroundFind<UIInfoWindow>(this, "Ui_IngameSubtitles");
  if (m_pInfoWindow) {
    m_pInfoBackground = MovieBackgroundFind<IUIImage>(m_pInfoWindow, "I_Background");
    m_vInfoPos = vec3(m_pInfoWindow->GetX(), m_pInfoWindow->GetY(), 0.0f);
    // The end frame of the window's exit has to reach OnNamedFrame here, since that is where the
    // window is hidden.
    m_pInfoWindow->SetAnimationSupervisor(this);
  }
  m_pFade = MovieBackgroundFind<IUIImage>(this, "I_Fade");
  if (m_pFade) {
    m_pFade->SetAnimationSupervisor(this);
    m_pFade->SetVisible(false);
  }
  UpdateLayout();
  // Comes last, as it ends in UpdateVisibility and so settles the screen's own state once the
  // other pieces are hidden.
  HideInfoAtOnce();
}

void UIGameMovieBackground::OnNamedFrame(int frame, IUIElementTimeLine* timeline) {
  UIScreen::OnNamedFrame(frame, timeline);
  // The window and the fade only go out of sight once their exits are over.
  if (m_pInfoWindow && timeline == m_pInfoWindow) {
    if (frame == GetNFIdByName("EndHide")) m_pInfoWindow->Hide();
    UpdateVisibility();
  } else if (m_pFade && timeline == m_pFade) {
    if (frame == kMovieBackgroundFadeExitEnd) m_pFade->Hide();
    UpdateVisibility();
  }
}

void UIGameMovieBackground::UpdateLayout() {
  const auto width = static_cast<int>(MovieBackgroundScreenWidth());
  const auto height = static_cast<int>(MovieBackgroundScreenHeight());
  // The margins are given for a screen of 800 by 600 and scaled in whole numbers. At 1280 by 720
  // the defaults give a vertical gap of 12, a bottom margin of 54, side margins of 32 and 64, and
  // a belt height of 79 (79.2 cut off).
  m_nPadY = height * m_nMarginTop / 600;
  m_nPadBottom = height * m_nMarginBottom / 600;
  m_nPadX1 = width * m_nMarginLeft / 800;
  m_nPadX2 = width * m_nMarginRight / 800;
  m_nBeltHeight = static_cast<int>(static_cast<float>(height) * m_fBeltFraction);
  m_bLayoutMeasured = height > 0;
}

// ---- belts -----------------------------------------------------------------------------------

// A screen loaded before the display had its size measured nothing.
void UIGameMovieBackground::EnsureLayout() {
  // After a measurement that took, a new screen size is not noticed here. UpdateLayout must then
  // be called again, which also sets the belt height back to its fraction of the screen.
  if (!m_bLayoutMeasured) UpdateLayout();
}

void UIGameMovieBackground::SetBelts(bool show, bool immediate, float height) {
  // Measuring comes first, because a first measurement made later in ShowBelts would overwrite the
  // height given here. That height then stays for later calls, cut to a whole pixel.
  EnsureLayout();
  if (height > 0.0f) m_nBeltHeight = static_cast<int>(height);
  ShowBelts(show, immediate);
}

float UIGameMovieBackground::ScreenTime() const {
  // Dividing by the level's time scale undoes it: at a scale of 0.5, 0.1 seconds of GetTime count
  // as 0.2. A scale of 0 or less cannot be divided by and leaves the time as it is.
  const float scale = m_pOwner ? m_pOwner->GetMovieBackgroundTimeScale() : 1.0f;
  const auto now = static_cast<float>(GetTime());
  return scale > 0.0f ? now / scale : now;
}

void UIGameMovieBackground::ShowBelts(bool show, bool immediate) {
  if (!m_pBelts || !m_pBeltUp || !m_pBeltDown) return;
  const float height = MovieBackgroundScreenHeight();
  EnsureLayout();
  if (show) {
    // Showing starts from the closed position even if the belts are already open. Hiding starts
    // from where they are, so a half-finished opening turns back.
    m_pBeltUp->SetSize(MovieBackgroundScreenWidth(), static_cast<float>(m_nBeltHeight));
    m_pBeltDown->SetSize(MovieBackgroundScreenWidth(), static_cast<float>(m_nBeltHeight));
    m_fBeltPos = height * m_fBeltClosedFraction;
    m_fBeltTarget = static_cast<float>(m_nBeltHeight);
    m_pBelts->Show();
    UpdateVisibility();
  } else {
    m_fBeltTarget = height * m_fBeltClosedFraction;
    // An immediate hide does not call OnMovieBeltsClosed; that belongs to a slide which reaches
    // its end in UpdateBeltsPos.
    if (immediate) {
      m_pBelts->Hide();
      UpdateVisibility();
    }
  }
  if (immediate) m_fBeltPos = m_fBeltTarget;
  m_fBeltLastTime = ScreenTime();
  // With the defaults at a height of 720 this is 720 * 0.11 / 0.4 = 198 pixels a second. A height
  // set through SetBelts does not enter it, so belts of 158 pixels take about 0.8 seconds instead
  // of 0.4.
  m_fBeltSpeed = height * (m_fBeltFraction - m_fBeltClosedFraction) / m_fBeltMoveTime;
  UpdateBeltsPos();
}

void UIGameMovieBackground::UpdateBeltsPos() {
  // A run still booked is dropped first, so that a direct call from ShowBelts does not leave two
  // chains of steps going.
  DisableCallMethod(&g_UIGameMovieBackgroundUpdateBeltsPosMethod);
  if (!m_pBelts || !m_pBeltUp || !m_pBeltDown) return;
  const float now = ScreenTime();
  const float step = (now - m_fBeltLastTime) * m_fBeltSpeed;
  m_fBeltLastTime = now;
  if (step > 0.0f) {
    if (m_fBeltTarget < m_fBeltPos) {
      m_fBeltPos -= step;
      // Landing exactly on the target, here and in the opening branch, is what ends the slide: the
      // last line compares the two floats for equality. The owner is told while the belts are
      // still shown.
      if (m_fBeltPos <= m_fBeltTarget) {
        m_fBeltPos = m_fBeltTarget;
        if (m_pOwner) m_pOwner->OnMovieBeltsClosed();
        m_pBelts->Hide();
        UpdateVisibility();
      }
    } else if (m_fBeltTarget > m_fBeltPos) {
      m_fBeltPos = std::min(m_fBeltPos + step, m_fBeltTarget);
    }
  }
  const float height = MovieBackgroundScreenHeight();
  // m_fBeltPos is the number of belt pixels in view. With a belt height of 79 and a position of 20
  // at a screen height of 720, the upper belt stands at y = -59 and the lower at 700.
  m_pBeltUp->SetPos(0.0f, m_fBeltPos - static_cast<float>(m_nBeltHeight));
  m_pBeltDown->SetPos(0.0f, height - m_fBeltPos);
  if (m_fBeltPos != m_fBeltTarget) CallMethodIn(&g_UIGameMovieBackgroundUpdateBeltsPosMethod, kMovieBackgroundBeltStepSeconds);
}

bool UIGameMovieBackground::AreBeltsVisible() const { return MovieBackgroundVisible(m_pBelts); }

void UIGameMovieBackground::SetBeltText(const char* key) {
  if (!m_pBelts || !m_pBeltText) return;
  // A null and an empty key both hide the caption.
  const char* text = key ? key : "";
  m_pBeltText->SetText(text);
  m_pBeltText->SetVisible(*text != '\0');
  UpdateVisibility();
}

void UIGameMovieBackground::SetBeltTextExplicit(const wchar_t* text) {
  if (!m_pBelts || !m_pBeltText) return;
  const wchar_t* shown = text ? text : L"";
  m_pBeltText->SetTextExplicit(shown);
  m_pBeltText->SetVisible(*shown != L'\0');
  UpdateVisibility();
}

// ---- subtitles -------------------------------------------------------------------------------

void UIGameMovieBackground::RebuildSubtitleText() {
  m_sSubtitleText.clear();
  // Even an empty subtitle adds its line break, so the joined text is empty just when the list is;
  // HideSubtitles relies on this.
  for (const auto& [text, id] : m_Subtitles) m_sSubtitleText += text + "\n";
}

void UIGameMovieBackground::ShowSubtitles(const std::string& text, int id) {
  if (!m_pSubtitle || !m_pSubtitleText || !m_pSubtitleBackground) return;
  // The joined text is rebuilt during the search. A known id keeps its row and takes over the new
  // text, while a new id goes to the bottom without a closing line break.
  m_sSubtitleText.clear();
  bool found = false;
  bool changed = false;
  for (auto& entry : m_Subtitles) {
    if (entry.second == id) {
      found = true;
      CrashLog("WARNING: [%s] subttile %s with id %d alredy on the list", "UIGameMovieBackground::ShowSubtitles",
               text.c_str(), id);
      if (entry.first == text) {
        CrashLog(" with the same text!");
      } else {
        CrashLog(" with different text! (%s)\n", entry.first.c_str());
        entry.first = text;
        changed = true;
      }
      CrashLog("\n");
    }
    m_sSubtitleText += entry.first + "\n";
  }
  if (found) {
    // The same text under the same id leaves the box untouched.
    if (changed) LayoutSubtitles();
    return;
  }
  m_sSubtitleText += text;
  m_Subtitles.emplace_back(text, id);
  LayoutSubtitles();
}

void UIGameMovieBackground::HideSubtitles(int id) {
  const auto found = std::find_if(m_Subtitles.begin(), m_Subtitles.end(),
                                  [id](const auto& entry) { return entry.second == id; });
  if (found != m_Subtitles.end()) {
    // Removing the first match is enough, since ShowSubtitles adds an id only when it is not in
    // the list yet.
    m_Subtitles.erase(found);
  } else if (id != kMovieBackgroundTextLineSpeaker) {
    CrashLog("ERROR: [%s] subtitle id %d not found in currently displyed subtitles! have you tried to hide it more "
             "than twice?\n",
             "UIGameMovieBackground::HideSubtitles", id);
  }
  RebuildSubtitleText();
  if (!m_sSubtitleText.empty()) {
    LayoutSubtitles();
  } else if (m_pSubtitle) {
    m_pSubtitle->Hide();
    UpdateVisibility();
  }
}

bool UIGameMovieBackground::AreSubtitlesVisible() const { return MovieBackgroundVisible(m_pSubtitle); }

void UIGameMovieBackground::LayoutSubtitles() {
  if (!m_pSubtitle || !m_pSubtitleText || !m_pSubtitleBackground) return;
  EnsureLayout();
  const float width = MovieBackgroundScreenWidth();
  const float height = MovieBackgroundScreenHeight();
  const auto padX = static_cast<float>(m_nPadX1 + m_nPadX2);
  const auto padY = static_cast<float>(m_nPadY);
  const float textWidth = width - 2.0f * padX;
  // The text gets the full screen height before it is measured, so the previous, smaller box
  // cannot limit the extent; then the box shrinks to it.
  m_pSubtitleText->SetSize(textWidth, height);
  m_pSubtitleText->SetText(m_sSubtitleText.c_str());
  float extentX = 0.0f, extentY = 0.0f;
  m_pSubtitleText->GetTextExtent(extentX, extentY);
  m_pSubtitleText->SetSize(textWidth, extentY);
  // At 1280 by 720 with the default margins and an extent of 60: y = 720 - 60 - 24 - 54 = 582, the
  // background starts at x = 64 and is 1184 wide and 84 high, and the text stands at 96, 594.
  const float y = height - extentY - 2.0f * padY - static_cast<float>(m_nPadBottom);
  m_pSubtitleBackground->SetSize(width - padX, 2.0f * padY + extentY);
  m_pSubtitleBackground->SetPos(static_cast<float>(m_nPadX2), y);
  m_pSubtitleText->SetPos(padX, y + padY);
  m_pSubtitle->Show();
  UpdateVisibility();
}

// ---- information text ------------------------------------------------------------------------

void UIGameMovieBackground::SetInfoText(const std::string& key, bool withBackground) {
  const auto translate = [&key] {
    if (!g_pTools) return fs::utf8::decode(key);
    const qrv::wstring text = g_pTools->TranslateText(key.c_str());
    return std::wstring(text.c_str() ? text.c_str() : L"");
  };
  // A new key restarts the window: it is closed at once and its entry plays from the beginning. An
  // empty key plays the exit with the old text still in it, because UpdateInfoText is not called.
  if (key != m_sInfoKey) {
    m_sInfoKey = key;
    m_sInfoText = translate();
    m_bInfoBackground = withBackground;
    if (key.empty()) {
      HideInfo();
      return;
    }
    HideInfoAtOnce();
    ShowInfo(m_sInfoText, withBackground);
    return;
  }
  if (key.empty()) return;
  // The same key is translated again, as the result may have changed since. Only a difference is
  // applied, without an entry animation, so repeated calls with one key do not make the window
  // flicker.
  const std::wstring text = translate();
  if (text == m_sInfoText && withBackground == m_bInfoBackground) return;
  m_sInfoText = text;
  m_bInfoBackground = withBackground;
  UpdateInfoText(m_sInfoText, m_bInfoBackground);
}

void UIGameMovieBackground::ShowInfo(const std::wstring& text, bool withBackground) {
  UpdateInfoText(text, withBackground);
  if (m_pInfoWindow) m_pInfoWindow->ShowAnimated();
  UpdateVisibility();
}

void UIGameMovieBackground::HideInfo() {
  if (m_pInfoWindow) m_pInfoWindow->HideAnimated();
  UpdateVisibility();
}

void UIGameMovieBackground::HideInfoAtOnce() {
  UIInfoWindow::JumpToEndHide(m_pInfoWindow);
  UpdateVisibility();
}

void UIGameMovieBackground::ShowInfoAtOnce() {
  UIInfoWindow::JumpToEndShow(m_pInfoWindow);
  UpdateVisibility();
}

void UIGameMovieBackground::UpdateInfoText(const std::wstring& text, bool withBackground) {
  if (!m_pInfoWindow) return;
  if (IUIText* info = m_pInfoWindow->GetInfoText()) info->SetTextExplicit(text.c_str());
  // The order matters: the window is fitted to the new text, and its new size is what gets
  // centred.
  m_pInfoWindow->FitToText();
  UIInfoWindow::CenterVertically(m_pInfoWindow);
  if (m_pInfoBackground) m_pInfoBackground->SetVisible(withBackground);
}

// ---- fade ------------------------------------------------------------------------------------

void UIGameMovieBackground::PlayFade(int startFrame, int endFrame, float seconds, float startShare) {
  // Callers make sure that the fade image exists and that seconds is above 0, as both are used
  // unchecked. A negative length leaves the image as it was.
  const double length = m_pFade->GetTimeBetweenNamedFrames(startFrame, endFrame);
  if (length < 0.0) return;
  m_pFade->Show();
  // A length of 30, a share of 0.25 and 0.5 seconds start the fade 7.5 past the start frame at
  // speed 30 / 30 = 1. The speed ignores the share, so a fade picked up midway keeps its pace and
  // ends sooner.
  const double start = m_pFade->GetNamedFrameTime(startFrame) + startShare * length;
  m_pFade->JumpToNamedFrame(startFrame, 0.0);
  m_pFade->JumpToTime(start);
  m_pFade->SetAnimationSpeed(length / (60.0 * seconds));
  m_pFade->UpdateProperties();
  UpdateVisibility();
}

void UIGameMovieBackground::FadeIn(float seconds, bool fromCurrent) {
  if (!m_pFade) return;
  if (seconds <= 0.0f) {
    FadeInAtOnce();
    return;
  }
  const float opacity = m_pFade->GetOpacity();
  PlayFade(kMovieBackgroundFadeEntryStart, kMovieBackgroundFadeEntryEnd, seconds, fromCurrent && opacity > 0.0f ? opacity : 0.0f);
}

void UIGameMovieBackground::FadeOut(float seconds, bool fromCurrent) {
  if (!m_pFade) return;
  if (seconds <= 0.0f) {
    FadeOutAtOnce();
    return;
  }
  const float opacity = m_pFade->GetOpacity();
  // The exit runs from opaque to clear, so the share already done is the missing opacity: at 0.7
  // the fade starts 0.3 of the way in. FadeIn uses the opacity itself.
  PlayFade(kMovieBackgroundFadeExitStart, kMovieBackgroundFadeExitEnd, seconds, fromCurrent && opacity < 1.0f ? 1.0f - opacity : 0.0f);
}

void UIGameMovieBackground::FadeInAtOnce() {
  if (!m_pFade) return;
  m_pFade->Show();
  m_pFade->JumpToNamedFrame(kMovieBackgroundFadeEntryEnd, 0.0);
  UpdateVisibility();
}

void UIGameMovieBackground::FadeOutAtOnce() {
  if (!m_pFade) return;
  m_pFade->JumpToNamedFrame(kMovieBackgroundFadeExitEnd, 0.0);
  // Hidden directly instead of waiting for OnNamedFrame to do it at the end frame.
  m_pFade->Hide();
  UpdateVisibility();
}

bool UIGameMovieBackground::IsFadeVisible() const { return MovieBackgroundVisible(m_pFade); }

void UIGameMovieBackground::UpdateVisibility() {
  // The belt caption is asked for by itself, next to the belts group, so it too can keep the
  // screen up.
  const bool visible = MovieBackgroundVisible(m_pSubtitle) || MovieBackgroundVisible(m_pBelts) || MovieBackgroundVisible(m_pBeltText) || MovieBackgroundVisible(m_pInfoWindow) ||
                       MovieBackgroundVisible(m_pFade);
  if (visible != IsVisible()) SetVisible(visible);
}
