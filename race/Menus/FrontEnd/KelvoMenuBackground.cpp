/*
 * Draws the menus' shared background: a film or still picture, a slow drift of the picture's mask,
 * and a decorated frame around it. SetDisplayMode chooses which layers are visible, and
 * ChangeBackground adds the film or texture and the change animation. SetScaleMode computes the
 * mask offset that AdvanceDrift adds to its own movement. The static Run functions let screens
 * play the frame's entrance and exit on the background returned by Current(), and do nothing when
 * there is none. They first call FinishAnimations so that each sequence starts from the same
 * state.
 */
#include "race/Menus/FrontEnd/KelvoMenuBackground.h"

#include <cmath>

#include "foundation/Random.h"
#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/ui/ui_element.h"
#include "platform/engine/ui/ui_movie_window.h"

CRTTIGameScript<KelvoMenuBackground> KelvoMenuBackground::s_RTTI("KelvoMenuBackground", KelvoMenuBackground::kClassId,
                                                                 &NoRTTIFields, &MenuBackground::s_RTTI);

namespace {

constexpr int kBackgroundSoundGroup = 3;
constexpr uint32_t kBackgroundPostUpdateHandler = 0x2000000;
constexpr float kBackgroundDriftRange = 10.0f, kBackgroundDriftRotation = 0.4f, kBackgroundDriftSecondsPerPixel = 0.9f;
constexpr int kBackgroundScaleConstant = 5;

// The sound of the top bar plays once per entrance of the frames.
bool g_bTopBarSoundPlayed = false;
// Holds the functor given to the latest RunLogoOut that found a background. It is stored here, not
// called.
CRTTIVoidFunctor g_PendingLogoOut;
// The drift's private generator state, carried from one segment to the next.
uint64_t g_DriftGeneratorState = 0x5DEECE66DULL;

const char* const kBackgroundLines[] = {"LineLower1", "LineLower2", "LineLower3", "LineUpper1", "LineUpper2"};
// The elements whose frames sound, reporting to the background.
const char* const kBackgroundSoundingElements[] = {"MenuFrameWhiteCrack5", "MenuFrameBlackSplat1"};

// The fallback size of 1280 by 720 applies while no game object exists, so size calculations still
// get usable numbers.
int BackgroundScreenWidth() { return g_pGame ? g_pGame->GetScreenWidth() : 1280; }
int BackgroundScreenHeight() { return g_pGame ? g_pGame->GetScreenHeight() : 720; }

void ShowBackgroundImage(IUIImage* image, bool show) {
  if (image) image->SetVisible(show);
}

// Does not clamp t; AdvanceDrift calls it only with values from 0 to 1.
float BackgroundLerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

// ---- the screen ------------------------------------------------------------------------------

void KelvoMenuBackground::OnInit() {
  MenuBackground::OnInit();
  // Reads the film names before any later call can ask for a film to be played.
  ReadFilmScript();
  auto image = [this](const char* name) { return dynamic_cast<IUIImage*>(FindElement(name, true)); };
  m_pBase = image("background_base");
  m_pScreenshotMask = image("background_screenshot_mask");
  m_pScreenshotDarkMask = image("background_screenshot_dark_mask");
  m_pScreenshot = image("background_screenshot");
  m_pScreenshotMp = image("background_screenshot_mp");
  m_pBlack = image("I_Black");
  m_pFilmBack = image("background_film_back");
  m_pFilmForeground = image("background_film_foreground");
  for (const char* name : kBackgroundSoundingElements) {
    // With this object as supervisor, the named frames of these elements arrive in OnNamedFrame,
    // which plays their sounds.
    if (IUIElement* element = FindElement(name, true)) element->SetAnimationSupervisor(this);
  }
  SetDisplayMode(kModeFilm);
  // SetDisplayMode returns early if the mode is already the current one, so the pictures are
  // hidden one by one here to give a known start.
  ShowBackgroundImage(m_pScreenshotMask, false);
  ShowBackgroundImage(m_pScreenshotDarkMask, false);
  ShowBackgroundImage(m_pScreenshot, false);
  if (m_pScreenshot) m_pScreenshot->SetSepcialBackBufferTexture();
  ShowBackgroundImage(m_pScreenshotMp, false);
  // Mode 0 uses the full width as its reference, which sets the mask offset to 0 before the drift
  // begins.
  SetScaleMode(0);
  StartDriftSegment();
  ShowBackgroundImage(m_pBlack, false);
}

void KelvoMenuBackground::OnActivateOnModule() {
  MenuBackground::OnActivateOnModule();
  RegisterFrameHandler(kBackgroundPostUpdateHandler);
}

void KelvoMenuBackground::OnShow() { MenuBackground::OnShow(); }

void KelvoMenuBackground::OnPostUpdate() {
  // Behind a race the background is hidden; its drift must not draw from
  // the generator the race shares.
  if (IsActuallyVisible()) AdvanceDrift();
}

void KelvoMenuBackground::OnNamedFrame(int frame, IUIElementTimeLine* timeline) {
  const char* name = GetNFNameById(frame);
  const auto* element = dynamic_cast<const IUIElement*>(timeline);
  // Null names become empty strings, because building a std::string from a null pointer is
  // undefined.
  const std::string source = element && element->GetName() ? element->GetName() : "";
  const std::string frameName = name ? name : "";
  if (frameName == "TopBarAnimEnd" && source == "MenuFrameWhiteCrack5") {
    if (!g_bTopBarSoundPlayed) {
      g_bTopBarSoundPlayed = true;
      SoundPlaySound2D(this, "zephy_menu_hit_up_down_01.wav", false, 1.0f, kBackgroundSoundGroup, 0);
    }
  } else if (frameName == "EndFrameTransIn") {
    // The end of an entrance arms the top bar sound again. It does not matter which element
    // reports it.
    g_bTopBarSoundPlayed = false;
  } else if (frameName == "BottomShapesComingUp" && source == "MenuFrameBlackSplat1") {
    SoundPlaySound2D(this, "menu_up_01.wav", false, 1.0f, kBackgroundSoundGroup, 0);
  }
  // A decoration's own frames are not the screen's transitions.
  if (timeline == this) UIScreen::OnNamedFrame(frame, timeline);
}

void KelvoMenuBackground::ReadFilmScript() {
  ScriptRef root = LoadScript(kFilmScript);
  // A later "Film" key replaces an earlier one. The first string is the 4:3 film and the second
  // the wide one, both without the extension that FilmForDisplay adds. With no script the loop
  // does not run and the names stay as they were.
  for (ScriptRef key = root; key; key = key.Next()) {
    if (!key.IsKeyword("Film")) continue;
    m_sFilm43 = key.GetString(0).c_str();
    m_sFilmWide = key.GetString(1).c_str();
  }
  root.Release();
}

// ---- display modes, pictures and films -------------------------------------------------------

void KelvoMenuBackground::SetDisplayMode(int mode) {
  // Asking for the current mode changes nothing, so a layer shown or hidden by other code is not
  // put right by repeating the call.
  if (mode == m_nDisplayMode) return;
  m_nDisplayMode = mode;
  const bool net = g_pGame && g_pGame->IsNetGame();
  const bool screenshot = mode == kModeScreenshot || mode == kModeDarkScreenshot;
  // The film is stopped for the picture and screenshot modes. The remaining non-film mode only
  // hides its window.
  if (mode == kModePicture || screenshot) StopFilm();
  if (IUIMovieWindow* film = GetFilmWindow()) film->SetVisible(mode == kModeFilm);
  ShowBackgroundImage(m_pBase, mode == kModePicture);
  ShowBackgroundImage(m_pScreenshotMask, mode == kModeScreenshot);
  ShowBackgroundImage(m_pScreenshotDarkMask, mode == kModeDarkScreenshot);
  // In a net game the screenshot itself stays hidden while its mask is still shown. In dark
  // screenshot mode outside a net game the dark mask, the screenshot and the film back are
  // visible; in a net game only the dark mask is.
  ShowBackgroundImage(m_pScreenshot, screenshot && !net);
  const bool known = mode >= kModePicture && mode <= kModeNothing;
  ShowBackgroundImage(m_pFilmBack, known && !(screenshot && net));
  ShowBackgroundImage(m_pScreenshotMp, false);
}

void KelvoMenuBackground::SetBasePicture(std::string name) {
  if (m_pBase) m_pBase->SetTexture(name.c_str());
}

void KelvoMenuBackground::PlayChangeStart(bool end) {
  // The end variant names a different frame of the same animation; both the picture and the film
  // window are sent there, whichever is visible.
  const char* frame = end ? "EndStartChange" : "StartChange";
  for (IUIElement* element : {static_cast<IUIElement*>(m_pBase), static_cast<IUIElement*>(GetFilmWindow())}) {
    if (element) element->JumpToNamedFrame(element->GetNFIdByName(frame), 0.0);
  }
}

void KelvoMenuBackground::ChangeBackground(int mode, bool end) {
  // This may return early for an unchanged mode, but the steps below still run. That is how
  // SetCustomPicture applies a new picture without a change of mode.
  SetDisplayMode(mode);
  if (m_nDisplayMode == kModeFilm) {
    StartFilmForDisplay();
  } else if (m_pBase) {
    m_pBase->SetTexture(HasCustomPicture() ? m_sCustomPicture.c_str() : "");
  }
  const char* frame = end ? "EndChange" : "Change";
  for (IUIElement* element : {static_cast<IUIElement*>(m_pBase), static_cast<IUIElement*>(GetFilmWindow())}) {
    if (element) element->JumpToNamedFrame(element->GetNFIdByName(frame), 0.0);
  }
}

void KelvoMenuBackground::RestartFilm() {
  // A hidden background is left alone, so no film starts behind another screen.
  if (m_nDisplayMode == kModeFilm && IsActuallyVisible()) StartFilmForDisplay();
}

std::string KelvoMenuBackground::FilmForDisplay(int width, int height) const {
  // Widths above 1.5 times the height count as wide: 1280 by 720 gives 1.78 and the wide film,
  // 1024 by 768 gives 1.33 and the 4:3 film. Exactly 1.5 is not wide. The conversion to double
  // keeps the fraction, and a height of 0 selects the 4:3 film without dividing.
  const bool wide = height > 0 && static_cast<double>(width) / static_cast<double>(height) > 1.5;
  return (wide ? m_sFilmWide : m_sFilm43) + ".wmv";
}

void KelvoMenuBackground::StartFilmForDisplay() { PlayFilm(true, FilmForDisplay(BackgroundScreenWidth(), BackgroundScreenHeight()), true, false); }

void KelvoMenuBackground::SetCustomPicture(std::string name, bool end) {
  m_sCustomPicture = std::move(name);
  m_Flags |= kCustomPictureSet;
  // Passes the current mode again to apply the picture. In film mode the name is only kept, and is
  // used once a mode without the film is chosen.
  ChangeBackground(m_nDisplayMode, end);
}

// Drops only the flag; the stored name and the texture now on m_pBase stay until something
// replaces them.
void KelvoMenuBackground::ClearCustomPicture() { m_Flags &= ~kCustomPictureSet; }

void KelvoMenuBackground::FlashForeground() { Play("background_film_foreground", "Flash"); }

// ---- fitting the pictures to the display -----------------------------------------------------

void KelvoMenuBackground::SetScaleMode(int mode) {
  const float width = static_cast<float>(BackgroundScreenWidth());
  const float height = static_cast<float>(BackgroundScreenHeight());
  // Modes other than 0 fit a 4:3 area to the height. At 1280 by 720 the reference is 960, so the
  // offset becomes 320, the pictures scale by 1.33 and the film by 0.75. At 1024 by 768 the
  // reference equals the width and nothing is shifted.
  const float reference = mode == 0 ? width : height * 4.0f / 3.0f;
  // Guards the two divisions below; on a bad size the previous scale and offset stay in force.
  if (width <= 0.0f || reference <= 0.0f) return;
  m_fMaskOffset = width - reference;
  float p = 0.05f, q = 0.0f;
  switch (mode) {
    case 1: p = 0.4f * (g_pGame ? g_pGame->GetScreenResolutionScale(1) : 1.0f); break;
    case 2: p = 0.5f; break;
    case 3: p = 0.75f; break;
    case 4: p = 0.001f, q = -10.8f; break;
    default: break;
  }
  const vec4 constant{p, 0.1f, q, 0.0f};
  for (IUIImage* image : {m_pBase, m_pScreenshot, m_pScreenshotMp, static_cast<IUIImage*>(GetFilmWindow())}) {
    if (!image) continue;
    // The film window takes the inverse of the pictures' scale, so it has to be told apart inside
    // the shared loop.
    if (image == GetFilmWindow()) {
      image->SetMaskScale(reference / width, 1.0f);
    } else {
      image->SetMaskScale(width / reference, 1.0f);
    }
    image->SetMaskPosition(m_fMaskOffset, 0.0f);
    image->SetConst(kBackgroundScaleConstant, constant);
  }
}

// ---- the drift of the still picture's mask ---------------------------------------------------

void KelvoMenuBackground::StartDriftSegment() {
  // The new segment starts at the old target, so the mask moves on without a jump.
  m_Drift.x0 = m_Drift.x1;
  m_Drift.y0 = m_Drift.y1;
  m_Drift.r0 = m_Drift.r1;
  // The drift draws from a sequence of its own: the races and replays that
  // follow must find the shared generator where they left it.
  const uint64_t shared = rnd::GetState();
  rnd::SetState(g_DriftGeneratorState);
  m_Drift.x1 = RandomFloatInRange(-kBackgroundDriftRange, kBackgroundDriftRange);
  m_Drift.y1 = RandomFloatInRange(-kBackgroundDriftRange, kBackgroundDriftRange);
  m_Drift.r1 = RandomFloatInRange(-kBackgroundDriftRotation, kBackgroundDriftRotation);
  // The private state is saved before the shared one is put back. In the other order the drift
  // would continue from the shared sequence.
  g_DriftGeneratorState = rnd::GetState();
  rnd::SetState(shared);
  // Time grows with distance, which keeps the speed even: from (0, 0) to (6, 8) is 10 pixels and
  // takes 9 seconds.
  m_Drift.duration = kBackgroundDriftSecondsPerPixel * std::hypot(m_Drift.x1 - m_Drift.x0, m_Drift.y1 - m_Drift.y0);
  m_Drift.start = GetTime();
}

void KelvoMenuBackground::AdvanceDrift() {
  const Drift& d = m_Drift;
  // A segment of no length gives -1 instead of a division by zero, and that starts a new segment
  // below. With a start of 100 and a duration of 9, time 104.5 gives 0.5, half way.
  const double t = d.duration > 0.0f ? (GetTime() - d.start) / d.duration : -1.0;
  if (t >= 0.0 && t <= 1.0) {
    const float f = static_cast<float>(t);
    if (m_pBase) {
      m_pBase->SetMaskPosition(BackgroundLerp(d.x0, d.x1, f) + m_fMaskOffset, BackgroundLerp(d.y0, d.y1, f));
      m_pBase->SetMaskRotation(BackgroundLerp(d.r0, d.r1, f));
    }
    return;
  }
  // Also reached when the background was hidden past the end of a segment: the drift resumes at
  // the old target and does not catch up on the missed time.
  StartDriftSegment();
  if (m_pBase) {
    m_pBase->SetMaskPosition(m_Drift.x0 + m_fMaskOffset, m_Drift.y0);
    m_pBase->SetMaskRotation(m_Drift.r0);
  }
}

// ---- the frame decoration --------------------------------------------------------------------

void KelvoMenuBackground::Play(const char* name, const char* frame) {
  IUIElement* element = FindElement(name, true);
  // A name the layout does not have is passed over, so the lists below can be played on layouts
  // with fewer pieces.
  if (!element) return;
  // The frame's pieces that carry the same frame move with it.
  element->JumpToNamedFrameInHierarchy(element->GetNFIdByName(frame), 0.0);
}

void KelvoMenuBackground::PlayAll(std::initializer_list<const char*> elements, const char* frame) {
  for (const char* name : elements) Play(name, frame);
}

KelvoMenuBackground* KelvoMenuBackground::Current() {
  // Gives null when there is no main menu module or when its background is of another class. The
  // static functions rely on this test.
  auto* menu = dynamic_cast<MainMenuModule*>(g_GameMenuModules.mainMenuModule);
  return menu ? dynamic_cast<KelvoMenuBackground*>(menu->GetMenuBackground()) : nullptr;
}

void KelvoMenuBackground::HideLines() {
  KelvoMenuBackground* background = Current();
  if (!background) return;
  for (const char* line : kBackgroundLines) background->Play(line, "Hide");
}

void KelvoMenuBackground::RunLinesIdle(bool withUpperLines) {
  KelvoMenuBackground* background = Current();
  if (!background) return;
  // Cross-multiplying tests for exactly 16:9 without rounding. 1920 by 1080 gives 17280 on both
  // sides and shows the lines; 1366 by 768 gives 12294 against 12288 and hides them.
  if (BackgroundScreenWidth() * 9 != BackgroundScreenHeight() * 16) {
    HideLines();
    return;
  }
  background->PlayAll({"LineLower1", "LineLower2", "LineLower3"}, "Idle");
  // When this is skipped the upper lines are not hidden here; RunPanelIn has already hidden them
  // through FinishAnimations.
  if (withUpperLines) background->PlayAll({"LineUpper1", "LineUpper2"}, "Idle");
}

// Sends the frame pieces to the end of their exit and hides the decorations, so that a new
// sequence does not start from a half-played one. A piece added to an entrance belongs here as
// well, or it would stay behind when another sequence begins.
void KelvoMenuBackground::FinishAnimations() {
  KelvoMenuBackground* background = Current();
  if (!background) return;
  HideLines();
  background->PlayAll({"BKG_FRAME_TOP", "BKG_FRAME_TOP_BAR", "BKG_FRAME_TOP_BAR_LINE", "BKG_TOP_MIR_NAME",
                       "BKG_FRAME_TOP_MIRRORED", "BKG_FRAME_DOWN"},
                      "EndFrameTransOut");
  background->PlayAll({"BKG_HAND", "BKG_TIRETRACK", "TopMirNameArrows", "BKG_ARROWS_TOP", "BKG_ARROWS_BOTTOM",
                       "BKG_ARROW_H", "BKG_ARROW_V"},
                      "Hide");
}

void KelvoMenuBackground::RunLogoIn() {
  KelvoMenuBackground* background = Current();
  if (!background) return;
  FinishAnimations();
  // Has to follow FinishAnimations, which hides the lines again.
  RunLinesIdle(true);
  IUIElement* logo = background->FindElement("MenuTarskLogo", true);
  IUIElement* lowRes = background->FindElement("MenuTarskLogo_low_res", true);
  // The choice between the two logos needs both of them; with one missing, the visibility is left
  // alone. A width equal to the limit still gets the low-resolution logo.
  if (logo && lowRes) {
    const bool small = BackgroundScreenWidth() <= kLogoLowResMaxWidth;
    lowRes->SetVisible(small);
    logo->SetVisible(!small);
  }
  background->PlayAll({"BKG_FRAME_TOP", "BKG_FRAME_TOP_BAR", "BKG_FRAME_DOWN"}, "FrameTransIn");
  background->PlayAll({"BKG_HAND", "BKG_TIRETRACK", "BKG_ARROWS_TOP", "BKG_ARROWS_BOTTOM", "BKG_ARROW_H", "BKG_ARROW_V"},
                      "Show");
}

void KelvoMenuBackground::RunLogoOut(const CRTTIVoidFunctor& callback) {
  KelvoMenuBackground* background = Current();
  if (!background) return;
  // Stored only when a background exists, and replaces the functor of an earlier exit.
  g_PendingLogoOut = callback;
  FinishAnimations();
  HideLines();
  background->PlayAll({"BKG_FRAME_TOP", "BKG_FRAME_TOP_BAR", "BKG_FRAME_DOWN"}, "FrameTransOut");
  background->PlayAll({"BKG_HAND", "BKG_TIRETRACK", "BKG_ARROWS_TOP", "BKG_ARROWS_BOTTOM", "BKG_ARROW_H", "BKG_ARROW_V"},
                      "Hide");
}

// The reference is to the stored functor itself, so its content changes with the next RunLogoOut;
// copy it if it has to last.
const CRTTIVoidFunctor& KelvoMenuBackground::PendingLogoOutCallback() { return g_PendingLogoOut; }

void KelvoMenuBackground::RunPanelIn(bool withName) {
  KelvoMenuBackground* background = Current();
  if (!background) return;
  FinishAnimations();
  // The panel uses the mirrored top pieces and only the lower lines, where the logo's entrance
  // asks for all of them.
  RunLinesIdle(false);
  background->PlayAll({"BKG_FRAME_TOP_MIRRORED", "BKG_FRAME_TOP_BAR_LINE"}, "FrameTransIn");
  background->Play("TopMirNameArrows", "Show");
  background->Play("BKG_FRAME_DOWN", "FrameTransIn");
  // FinishAnimations has already sent the name piece to its end, so without withName it simply
  // stays there.
  if (withName) background->Play("BKG_TOP_MIR_NAME", "FrameTransIn");
}

void KelvoMenuBackground::RunPanelOut(bool withName) {
  KelvoMenuBackground* background = Current();
  if (!background) return;
  // The pieces are first put at the end of their exit and then sent to its start, so the exit
  // plays in full even if an entrance was still running.
  FinishAnimations();
  HideLines();
  background->PlayAll({"BKG_FRAME_TOP_MIRRORED", "BKG_FRAME_TOP_BAR_LINE"}, "FrameTransOut");
  background->Play("TopMirNameArrows", "Hide");
  background->Play("BKG_FRAME_DOWN", "FrameTransOut");
  if (withName) background->Play("BKG_TOP_MIR_NAME", "FrameTransOut");
}

void KelvoMenuBackground::ShowInGameFrames() {
  // Works on the background from Current(), while PlayAll works on this object. If Current() is
  // null the reset is skipped, but the frames here still play.
  FinishAnimations();
  PlayAll({"BKG_FRAME_TOP", "BKG_FRAME_DOWN"}, "FrameTransIn");
}

void KelvoMenuBackground::SetScreenName(IUIElement* element, const char* text) {
  if (!Current() || !element) return;
  // The "ScreenName" text is searched for inside the given element, not in the background. A null
  // text clears the name.
  if (auto* name = dynamic_cast<IUIText*>(element->FindElement("ScreenName", true))) name->SetText(text ? text : "");
}

void KelvoMenuBackground::SetMultiplayerScreenshotOpacity(float opacity) {
  KelvoMenuBackground* background = Current();
  // Changes the opacity alone; SetDisplayMode hides this picture on each change of mode, so
  // showing it is a separate step.
  if (background && background->m_pScreenshotMp) background->m_pScreenshotMp->SetOpacity(opacity);
}
