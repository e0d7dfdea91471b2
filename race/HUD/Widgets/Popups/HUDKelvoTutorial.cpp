/*
 * Runs the tutorial window and the marker on the object it talks about. Texts, target and side are
 * set first, ShowTutorial then plays the matching entry frame, and OnPostUpdate keeps marker and
 * layout current. CloseTutorial only starts the exit animation; the window is hidden when
 * OnNamedFrame sees that animation's end frame. The short form also blocks force feedback and
 * changes two sound slots, which closing reverses, so the form remembered at opening decides what
 * closing has to undo.
 */
#include "race/HUD/Widgets/Popups/HUDKelvoTutorial.h"

#include <cmath>

#include "foundation/TextUtils.h"
#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Object/LightObject.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/level/level.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_element.h"
#include "race/Game/KelvoForceFeedbackManager.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/HUD/Widgets/Popups/HUDKelvoHints.h"
#include "race/Track/Sensors/ArenaGateSensor.h"

CRTTIGameScript<HUDKelvoTutorial> HUDKelvoTutorial::s_RTTI("HUDKelvoTutorial", HUDKelvoTutorial::kClassId,
                                                           &NoRTTIFields, &HUDComponent::s_RTTI);
namespace {
// Wraps the resize as a script method, the form in which the engine can call it after a delay or
// at the end of a frame.
const CRTTIVoidMethod g_HUDKelvoTutorialResize(&HUDKelvoTutorial::s_RTTI, "ResizeItemWithText",
                                               &ScriptMethod<HUDKelvoTutorial, &HUDKelvoTutorial::ResizeItemWithText>);

// The layout waits this long for the engine to wrap the new texts.
constexpr float kResizeDelay = 0.01f;
// The engine's sound slots that a short tutorial quietens while it is open.
constexpr int kSoundSlotA = 0;
constexpr int kSoundSlotB = 4;
constexpr int kQuietValue = 0;
constexpr int kNormalValue = 39;

std::wstring UpperTranslation(const char* key) { return UpperCase(hud_hint_texts::Translate(key)); }

// The camera the player looks through; null outside a race.
IBaseCamera* ActiveCamera() {
  const GameModeKelvo* mode = CurrentRaceMode();
  const ILevel* level = mode ? mode->GetLevel() : nullptr;
  return level ? level->GetViewCamera(0) : nullptr;
}

void SetSoundSlots(int value) {
  if (!g_pTools) return;
  g_pTools->SetSoundSlotState(kSoundSlotA, value);
  g_pTools->SetSoundSlotState(kSoundSlotB, value);
}

// The height of one line in the text's font and scales.
float LineHeight(const IUIText* text) {
  // The text must not be null. ResizeItemWithText keeps to this by asking only when a line count
  // above zero has shown that the text exists.
  float width = 0.0f, height = 0.0f;
  text->GetTextExtentOf(L"X", width, height);
  return height;
}
}  // namespace

void HUDKelvoTutorial::OnInit() {
  m_Dialog = BindElement<IUIGroup>("G_Dialog");
  // The dialog's named frames are reported here, and without them the window would never be hidden
  // after its exit animation.
  if (m_Dialog) m_Dialog->SetAnimationSupervisor(this);
  m_Title = BindElement<IUIText>("ID_INFO_NAME");
  m_Info = BindElement<IUIText>("ID_INFO_TEXT");
  m_LongInfo = BindElement<IUIText>("ID_INFO_TEXT_6_LINES_AND_MORE");
  m_Prompt = BindElement<IUIText>("ID_A");
  m_Arrow = BindElement<IUIImage>("ID_Arrow");
  m_Icon = BindElement<IUIImage>("ID_ICON");
  m_Background = BindElement<IUIImage>("ID_BKG");
  // The DEFAULT elements are read and never moved. They keep the original positions and size, from
  // which each resize starts afresh.
  m_DefaultInfo = BindElement<IUIText>("DEFAULT_ID_INFO_TEXT");
  m_DefaultPrompt = BindElement<IUIText>("DEFAULT_ID_A");
  m_DefaultIcon = BindElement<IUIImage>("DEFAULT_ID_ICON");
  m_DefaultBackground = BindElement<IUIImage>("DEFAULT_ID_BKG");
  ShowParts(false);
  if (m_Arrow) m_Arrow->Hide();
  HUDComponent::OnInit();
  // The marker light borrows its name, height and scale from the arena gates' settings.
  const ArenaGateSettings& settings = sensor_ArenaGate::GetSettings();
  m_MarkerLightName = settings.lightName;
  m_MarkerHeight = settings.lightHeight;
  m_MarkerScale = settings.lightScale;
}

void HUDKelvoTutorial::GetResourcesUsed(std::vector<std::string>& list) const {
  HUDComponent::GetResourcesUsed(list);
  list.push_back(kIconTexture);
}

void HUDKelvoTutorial::ShowParts(bool shown) {
  for (IUIElement* element : {static_cast<IUIElement*>(m_Icon), static_cast<IUIElement*>(m_Title),
                              static_cast<IUIElement*>(m_Info), static_cast<IUIElement*>(m_LongInfo),
                              static_cast<IUIElement*>(m_Prompt)}) {
    if (element) element->SetVisible(shown);
  }
}

// Only stores the values. Closing clears the flags but keeps the target, so the object has to stay
// valid until another target, or null, is set.
void HUDKelvoTutorial::SetTarget(IControlObject* target, int markerFlags) {
  m_Target = target;
  m_MarkerFlags = markerFlags;
}

void HUDKelvoTutorial::SetIcon(const char* texture) {
  if (m_Icon) m_Icon->SetTexture(texture);
}

void HUDKelvoTutorial::SetTutorialTexts(const std::wstring& text, const char* titleKey, bool pcPrompt) {
  const std::wstring upper = UpperCase(text);
  if (m_Info) {
    m_Info->SetTextExplicit(upper.c_str());
    // The text is put into the short element first because the engine's wrapping there gives the
    // line count. Up to two lines stay; from three lines on, the text moves to the long element.
    // One of the two is cleared in either case, so the text does not appear twice.
    m_ShortText = m_Info->GetTextLinesCount() < 3;
    if (m_ShortText) {
      if (m_LongInfo) m_LongInfo->ClearText();
    } else {
      if (m_LongInfo) m_LongInfo->SetTextExplicit(upper.c_str());
      m_Info->ClearText();
    }
  }
  // A null key becomes an empty one, so that no null pointer reaches the translation.
  if (m_Title) m_Title->SetTextExplicit(UpperTranslation(titleKey ? titleKey : "").c_str());
  if (m_Prompt) {
    const char* key = pcPrompt ? "&Tutorial_Press_Request_PC&" : "&Tutorial_Press_Request&";
    m_Prompt->SetTextExplicit(UpperTranslation(key).c_str());
  }
  ScheduleResize();
}

void HUDKelvoTutorial::ScheduleResize() { CallMethodIn(&g_HUDKelvoTutorialResize, kResizeDelay); }

// Without a target or a camera the previous side is kept. On a screen 1280 wide a target at x 900
// lies beyond 640, so the dialog goes left; a target exactly in the middle puts it right.
void HUDKelvoTutorial::ChooseDialogSide() {
  const IBaseCamera* camera = ActiveCamera();
  if (!m_Target || !camera) return;
  const vec3 screen = camera->PointToScreenClampToFrustum(m_Target->GetWorldPosition());
  // The dialog opens on the side away from what it points at.
  m_DialogOnLeft = screen.x > camera->GetScreenWidth() * 0.5f;
}

void HUDKelvoTutorial::PlayDialogFrame(const char* frame) {
  if (m_Dialog) m_Dialog->JumpToNamedFrame(GetNFIdByName(frame), 0.0);
}

void HUDKelvoTutorial::ShowTutorial(bool longForm) {
  if (longForm) {
    // The long form has a fixed layout. Marking the text as short makes the resize use the default
    // sizes, and it is called here because OnPostUpdate leaves the long form alone.
    m_ShortText = true;
    ResizeItemWithText();
  }
  if (g_pTools && g_pGameInputController) {
    // Whatever the pad was doing stops under the window; only the first
    // input player has a pad of his own.
    const int pad = g_pGameInputController->GetActivePad(nullptr);
    if (pad >= 0) g_pTools->StopPadMotors(pad);
  }
  ShowParts(true);
  if (!IsVisible()) {
    Show();
    SetCanUpdate(true);
  }
  // Kept for CloseTutorial, which picks the exit frame by it and decides whether feedback and
  // sound were changed.
  m_LongForm = longForm;
  FindMarkerLight();
  if (!longForm) {
    // Paired with the Unblock in CloseTutorial, which must use the same value.
    if (KelvoForceFeedbackManager* feedback = GetForceFeedbackManager()) feedback->Block(kFeedbackBlock);
    SetSoundSlots(kQuietValue);
  }
  if (m_Dialog) {
    // Centring takes precedence over the side. A long window that is not centred uses the same
    // side frames as a short one.
    const char* frame = m_Centered ? (longForm ? "ShowCenterLong" : "ShowCenter")
                                   : (m_DialogOnLeft ? "ShowLeft" : "ShowRight");
    PlayDialogFrame(frame);
    const int childFrame = GetNFIdByName(longForm ? "ShowLong" : "ShowEnd");
    // The children have timelines of their own, so moving the dialog alone would leave them on
    // their old frames.
    for (IUIElement* child : m_Dialog->GetChildren()) child->JumpToNamedFrame(childFrame, 0.0);
  }
  // Reopening during the exit animation cancels the closing, so the window can be closed again
  // later. The pulse starts from dark.
  m_Closing = false;
  m_PulsePhase = 0.0f;
  SoundPlaySound2D(this, kOpenSound, false, 1.0f, kSoundGroup, 0);
}

void HUDKelvoTutorial::FindMarkerLight() {
  const GameModeKelvo* mode = CurrentRaceMode();
  const ILevel* level = mode ? mode->GetLevel() : nullptr;
  // Cleared before the search, so a failed lookup cannot leave a light from an earlier level in
  // use.
  m_MarkerLight = nullptr;
  if (!level || m_MarkerLightName.empty()) return;
  m_MarkerLight = dynamic_cast<LightObject*>(level->GetObjectByName(m_MarkerLightName.c_str()));
  if (!m_MarkerLight) return;
  m_MarkerLight->SetFlag(kMarkerLightFlag);
  m_LightIntensity = m_MarkerLight->GetIntensity();
  // The light is parked below the player's vehicle, out of view, until UpdateMarker places it. The
  // mode needs no test, since a level was obtained through it.
  if (const IControlObject* vehicle = mode->GetPlayerVehicle()) {
    m_MarkerLight->SetWorldPosition(vehicle->GetWorldPosition() - vec3(0.0f, kParkDepth, 0.0f));
  }
}

void HUDKelvoTutorial::CloseTutorial() {
  // A second call during the exit animation is ignored, so the sound and the release of feedback
  // happen once per closing.
  if (IsVisible() && !m_Closing) {
    GameModeKelvo* mode = CurrentRaceMode();
    if (mode) mode->RestartTutorialFade();
    if (m_Dialog) {
      PlayDialogFrame(m_Centered ? (m_LongForm ? "HideCenterLong" : "HideCenter")
                                 : (m_DialogOnLeft ? "HideLeft" : "HideRight"));
    }
    // With the flags at zero the next marker update hides the arrow and switches the light off,
    // while the dialog is still sliding out.
    m_MarkerFlags = 0;
    m_Closing = true;
    if (mode && !m_LongForm) {
      if (KelvoForceFeedbackManager* feedback = GetForceFeedbackManager()) feedback->Unblock(kFeedbackBlock);
      SetSoundSlots(kNormalValue);
    }
    SoundPlaySound2D(this, kCloseSound, false, 1.0f, kSoundGroup, 0);
  }
  if (!m_LongForm && g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_HUDKelvoTutorialResize));
}

void HUDKelvoTutorial::OnNamedFrame(int frame, IUIElementTimeLine* timeline) {
  if (timeline != m_Dialog) return;
  for (const char* end : {"HideLeftEnd", "HideRightEnd", "HideCenterLongEnd", "HideCenterEnd"}) {
    if (frame == GetNFIdByName(end)) {
      // This is where a normal closing ends: the window disappears once its exit animation has
      // finished.
      Hide();
      return;
    }
  }
  // The layout is fitted again when the entry animation of a short window has ended.
  if (!m_LongForm && frame == GetNFIdByName("ShowEnd")) ScheduleResize();
}

// Feedback and sound are given back by CloseTutorial, not here, so hiding directly does not
// restore them.
void HUDKelvoTutorial::Hide() {
  ShowParts(false);
  if (m_Icon) m_Icon->SetTexture("");
  m_Closing = false;
  if (IsVisible()) {
    IUIGroup::Hide();
    SetCanUpdate(false);
  }
}

// Fits the window to its texts, starting from the defaults so that repeated calls do not add up.
// Take a title of 2 lines, each 20 high, and a long text of 5 lines, each 10 high: the text moves
// by 20 for the extra title line, and two lines beyond the third add 20 more. Background size,
// prompt and icon therefore change by 40.
void HUDKelvoTutorial::ResizeItemWithText() {
  const vec3 base0 = m_DefaultInfo ? m_DefaultInfo->GetRelativePos() : vec3(0.0f, 0.0f, 0.0f);
  vec3 base = base0;
  const vec3 size = m_DefaultBackground ? m_DefaultBackground->GetSize() : vec3(0.0f, 0.0f, 0.0f);
  const vec3 iconBase = m_DefaultIcon ? m_DefaultIcon->GetRelativePos() : vec3(0.0f, 0.0f, 0.0f);
  const vec3 promptBase = m_DefaultPrompt ? m_DefaultPrompt->GetRelativePos() : vec3(0.0f, 0.0f, 0.0f);
  vec3 offset(0.0f, 0.0f, 0.0f);
  const int titleLines = m_Title ? m_Title->GetTextLinesCount() : 0;
  if (titleLines >= 2) {
    offset.y = LineHeight(m_Title) * static_cast<float>(titleLines - 1);
    base = base + offset;
  }
  if (m_Info) m_Info->SetRelativePos(base);
  if (m_LongInfo) m_LongInfo->SetRelativePos(base);
  const int longLines = m_LongInfo ? m_LongInfo->GetTextLinesCount() : 0;
  if (!m_ShortText && longLines > 3) offset.y += LineHeight(m_LongInfo) * static_cast<float>(longLines - 3);
  // For a short text the background, prompt and icon return to their defaults, but the text itself
  // has already been moved to make room for the title.
  if (m_ShortText) offset = vec3(0.0f, 0.0f, 0.0f);
  if (m_Background) m_Background->SetSize(size + offset);
  if (m_Prompt) m_Prompt->SetRelativePos(promptBase + offset);
  if (m_Icon) m_Icon->SetRelativePos(iconBase + offset);
}

void HUDKelvoTutorial::OnPostUpdate() {
  HUDComponent::OnPostUpdate();
  UpdateMarker();
  // The short window is fitted on each update, so a change in how its texts wrap is followed.
  if (!m_LongForm) ResizeItemWithText();
}

void HUDKelvoTutorial::UpdateMarker() {
  const IBaseCamera* camera = ActiveCamera();
  if (!m_Target || !m_Arrow || !camera) return;
  const vec3 p = m_Target->GetWorldPosition();
  // The flags are compared as whole values, not tested bit by bit, so a new combination needs its
  // own case here and in UpdateMarkerPulse.
  const bool arrow = m_MarkerFlags == kMarkerArrow || m_MarkerFlags == kMarkerBoth;
  const bool light = m_MarkerFlags == kMarkerLight || m_MarkerFlags == kMarkerBoth;
  m_Arrow->SetVisible(arrow);
  if (m_MarkerLight) {
    // Set on each update in both directions, which is also how the light goes out after closing.
    m_MarkerLight->EnableDynLight(light);
    m_MarkerLight->SetAlwaysVisible(light);
  }
  if (arrow) {
    const vec3 screen = camera->PointToScreenClampToFrustum(p);
    // The arrow is set 1.3 of its own heights less in y than the target: an arrow 50 high is
    // placed 65 away.
    m_Arrow->SetPos(screen.x, screen.y - 1.3f * m_Arrow->GetHeight());
  }
  if (light && m_MarkerLight) PlaceMarkerLight(p);
}

// Lays the light's axes along the ground under the target, so the marker follows a slope. The
// caller has already checked that the light exists.
void HUDKelvoTutorial::PlaceMarkerLight(const vec3& p) {
  const GameModeKelvo* mode = CurrentRaceMode();
  const ILevel* level = mode ? mode->GetLevel() : nullptr;
  if (!level) return;
  vec3 n(0.0f, 1.0f, 0.0f);
  float h = 0.0f;
  level->TerrainHeightNormal(p.x, p.z, h, n);
  float h1 = h;
  vec3 unused(0.0f, 1.0f, 0.0f);
  level->TerrainHeightNormal(p.x + 1.0f, p.z, h1, unused);
  // The slope along x comes from a second height one unit further on: heights of 10 and 10.5 give
  // the direction (1, 0.5, 0). The second normal is not used.
  vec3 t(1.0f, h1 - h, 0.0f);
  t.Normalize();
  // At right angles to both slope and normal; on flat ground this is (0, 0, -1).
  vec3 b = -Cross(t, n);
  b.Normalize();
  n.Normalize();
  mtx43 world;
  // The axes have length one by now, so each scaled row is exactly as long as the marker scale.
  world.SetRow(0, t * m_MarkerScale);
  world.SetRow(1, b * m_MarkerScale);
  world.SetRow(2, n * m_MarkerScale);
  // Lifted along the ground's normal from the target's own position; the terrain height serves for
  // the slope alone.
  world.SetRow(3, p + n * m_MarkerHeight);
  m_MarkerLight->SetWorldMatrix(world);
  m_MarkerLight->SetColor(vec3(255.0f, 0.0f, 0.0f));
}

// Makes the light swell and fade once a second in a straight rise and fall: phase 0.25 gives 0.5,
// phase 0.5 gives 1 and phase 0.75 gives 0.5 again. While the window is closing the pulse stands
// still.
void HUDKelvoTutorial::UpdateMarkerPulse(float seconds) {
  const bool light = m_MarkerFlags == kMarkerLight || m_MarkerFlags == kMarkerBoth;
  if (!m_Target || !light || m_Closing) return;
  m_PulsePhase += seconds;
  // Past one second the phase starts again at zero, and the excess is dropped instead of carried
  // over. After a long frame the pulse thus begins from dark, and the intensity cannot go below
  // zero.
  if (m_PulsePhase > 1.0f) m_PulsePhase = 0.0f;
  const float intensity = m_PulsePhase < 0.5f ? 2.0f * m_PulsePhase : 1.0f - 2.0f * (m_PulsePhase - 0.5f);
  if (m_MarkerLight) m_MarkerLight->SetIntensity(intensity);
}
