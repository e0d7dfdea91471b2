/*
 * Displays what the network game mode reports: points, time, information, warnings and the wanted
 * icon. Refresh drives it by handing the panel to the mode's UpdateHud, after which the setters
 * compare each value with the last one and touch the elements only on a change. Blinks are methods
 * that reschedule themselves, and sounds are kept by handle, so both have to be stopped
 * explicitly. The network manager at the end loads the network layout, keeps its screens up when
 * the HUD hides and forwards chat keys.
 */
#include "race/HUD/Net/HUDNetGameMode.h"

#include "foundation/ConfigScriptParser.h"
#include "foundation/Random.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/level/level.h"
#include "race/HUD/HUDScreen.h"

CRTTIGameScript<HUDNetGameMode> HUDNetGameMode::s_RTTI("HUDNetGameMode", HUDNetGameMode::kClassId, &NoRTTIFields,
                                                       &HUDComponent::s_RTTI);
CRTTIGameScript<HUDNetManager> HUDNetManager::s_RTTI("HUDNetManager", HUDNetManager::kClassId, &NoRTTIFields,
                                                     &HUDManager::s_RTTI);
namespace {
template <void (HUDNetGameMode::*Method)()>
const CRTTIVoidMethod* PanelMethod(const char* name) {
  // One static object per method pointer, so DisableCallMethod is given the very object that
  // CallMethodIn scheduled.
  static const CRTTIVoidMethod method(&HUDNetGameMode::s_RTTI, name, &ScriptMethod<HUDNetGameMode, Method>);
  return &method;
}
const CRTTIVoidMethod* const g_BlinkTime = PanelMethod<&HUDNetGameMode::BlinkTime>("BlinkTime");
const CRTTIVoidMethod* const g_StopSoundTime = PanelMethod<&HUDNetGameMode::StopSoundTime>("StopSoundTime");
const CRTTIVoidMethod* const g_StopSoundWarning = PanelMethod<&HUDNetGameMode::StopSoundWarning>("StopSoundWarning");
const CRTTIVoidMethod* const g_BlinkWarning = PanelMethod<&HUDNetGameMode::BlinkWarning>("BlinkWarning");
const CRTTIVoidMethod* const g_StopSoundRanked =
    PanelMethod<&HUDNetGameMode::StopSoundRankedWarning>("StopSoundRankedWarning");
const CRTTIVoidMethod* const g_BlinkRanked = PanelMethod<&HUDNetGameMode::BlinkRankedWarning>("BlinkRankedWarning");

// The panel initialised last. A panel going away clears it only while it still points to itself,
// so it can't erase a newer one.
HUDNetGameMode* g_CurrentPanel = nullptr;
// Kept outside the panel, so it can be set while no panel exists; Refresh reads it to hide the top
// group.
bool g_ResultsScreenShown = false;

void ShowElement(IUIElement* element, bool show) {
  if (element && element->IsVisible() != show) element->SetVisible(show);
}

// One blink step: flips the element and calls again after the period of
// the state it entered.
void BlinkStep(IGSObject* owner, IUIElement* element, const CRTTIVoidMethod* method, float shown, float hidden) {
  if (!element) return;
  const bool nowShown = !element->IsVisible();
  element->SetVisible(nowShown);
  // The chain has no end of its own: it runs until the method is disabled.
  owner->CallMethodIn(method, nowShown ? shown : hidden);
}
}  // namespace

HUDNetGameMode::~HUDNetGameMode() {
  if (g_CurrentPanel == this) g_CurrentPanel = nullptr;
}

HUDNetGameMode* HUDNetGameMode::GetCurrent() { return g_CurrentPanel; }
void HUDNetGameMode::SetResultsScreenShown(bool shown) { g_ResultsScreenShown = shown; }

void HUDNetGameMode::OnInit() {
  m_Points = BindElement<IUIText>("ID_POINTS");
  m_PointsHtml = BindElement<IUIHtml>("ID_POINTS_HTML");
  m_TimeIcon = BindElement<IUIImage>("ID_TIME_ICON");
  m_Time = BindElement<IUIText>("ID_TIME");
  m_Info = BindElement<IUIText>("ID_INFO");
  m_Warning = BindElement<IUIText>("ID_WARNING");
  m_RankedWarning = BindElement<IUIText>("ID_RANKED_WARNING");
  m_TeamRed = BindElement<IUIElement>("ID_TEAM_RED");
  m_TeamBlue = BindElement<IUIElement>("ID_TEAM_BLUE");
  m_Wanted = BindElement<IUIImage>("ID_WANTED");
  m_TopGroup = BindElement<IUIElement>("G_TopGroup");
  // Remembered before any shake moves the icon, as the centre of later shakes.
  if (m_Wanted) m_WantedRest = m_Wanted->GetRelativePos();
  ShowElement(m_Time, false);
  ShowElement(m_TimeIcon, false);
  g_CurrentPanel = this;
  const int endHide = GetNFIdByName("EndHide");
  for (IUIElement* team : {m_TeamRed, m_TeamBlue}) {
    if (team) team->JumpToNamedFrame(endHide, 0.1);
  }
  // Pretending the icon is shown makes the next call a real change, so it jumps to the Hide frame
  // instead of returning early.
  m_WantedShown = true;
  ShowWanted(false);
  HUDComponent::OnInit();
}

void HUDNetGameMode::OnDestroy() {
  StopSoundTime();
  StopSoundWarning();
  StopSoundRankedWarning();
  if (g_CurrentPanel == this) g_CurrentPanel = nullptr;
  HUDComponent::OnDestroy();
}

void HUDNetGameMode::Hide() {
  // Clearing goes through the setters, because an empty warning and a negative time also stop
  // their blinks and sounds.
  SetPointsText(L"");
  SetInfoText(L"");
  SetWarningText("");
  SetTimeSeconds(-1);
  HUDComponent::Hide();
}

void HUDNetGameMode::SetContext(IGSObject* viewer, ILevel* level, HUDManager* manager) {
  HUDComponent::SetContext(viewer, level, manager);
  m_Bound = viewer;
  if (!viewer) ShowWanted(false);
}

void HUDNetGameMode::Refresh() {
  GameMode* mode = CurrentGameMode();
  if (!mode) return;
  if (!IsVisible()) ShowComponent();
  // Last frame's one-frame text goes before the mode writes. Left in place, a fallback text would
  // look like the mode's own information in the test below.
  if (m_InfoOneFrame) {
    SetInfoText(L"");
    m_InfoOneFrame = false;
  }
  mode->UpdateHud(this);
  ShowElement(m_TopGroup, !g_ResultsScreenShown);
  // The override beats whatever the mode wrote, while the fallback fills in only when the mode
  // wrote nothing. Both last one frame and are set anew on each refresh.
  if (!m_OverrideInfo.empty()) {
    SetInfoForOneFrame(m_OverrideInfo);
  } else if (m_InfoText.empty() && !m_FallbackInfo.empty()) {
    SetInfoForOneFrame(m_FallbackInfo);
  }
  // Being wanted shows only with a viewer bound; without a local player the icon stays as it was.
  if (INetPlayer* local = session::GetLocalPlayer()) ShowWanted(m_Bound && mode->IsWanted(local));
}

void HUDNetGameMode::SetInfoForOneFrame(const std::wstring& text) {
  SetInfoText(text);
  m_InfoOneFrame = true;
}

// ---- score and time ----

void HUDNetGameMode::SetPointsText(const std::wstring& text) {
  if (!m_Points && !m_PointsHtml) return;
  if (IsSameWideText(text, m_PointsText)) return;
  m_PointsText = text;
  const std::wstring shown = L"<font face=\"typodermic\" size=\"4\">" + text + L"</font>";
  // With both elements in the layout the HTML one wins and the plain one is hidden.
  if (m_PointsHtml) {
    m_PointsHtml->SetSourceString(ScriptWideToAnsi(shown).c_str(), true);
    ShowElement(m_PointsHtml, true);
    ShowElement(m_Points, false);
    return;
  }
  m_Points->SetTextExplicit(shown.c_str());
  ShowElement(m_Points, true);
}

// A negative time means no clock. Going from 11 to 10 starts the blink and the sound once, 9 down
// to 0 just change the text, and a jump back to 30 stops both.
void HUDNetGameMode::SetTimeSeconds(int seconds) {
  if (!m_Time || !m_TimeIcon || seconds == m_LastTime) return;
  m_LastTime = seconds;
  if (seconds < 0) {
    // Stopping the blink makes the time visible, so the hiding has to come after it.
    StopTimeBlink();
    StopSoundTime();
    ShowElement(m_Time, false);
    ShowElement(m_TimeIcon, false);
    return;
  }
  const qrv::wstring text = FormatTimeInfo(static_cast<unsigned int>(seconds), 0);
  m_Time->SetTextExplicit(text.c_str());
  // While blinking, an invisible time may just be in its hidden phase, so it is left to the blink.
  if (!m_Time->IsVisible() && !m_TimeBlink) {
    ShowElement(m_Time, true);
    ShowElement(m_TimeIcon, true);
  }
  if (seconds <= 10 && !m_TimeBlink) {
    StartTimeBlink();
    PlayTimeOutSound();
  } else if (seconds > 10 && m_TimeBlink) {
    StopTimeBlink();
    StopSoundTime();
  }
}

void HUDNetGameMode::StartTimeBlink() {
  m_TimeBlink = true;
  // Dropping a pending step first keeps a restart from running two chains that flip the element
  // against each other.
  DisableCallMethod(g_BlinkTime);
  CallMethodIn(g_BlinkTime, kTimeBlinkShown);
}

void HUDNetGameMode::StopTimeBlink() {
  m_TimeBlink = false;
  DisableCallMethod(g_BlinkTime);
  // The blink may stop in its hidden phase, so the element is made visible again.
  ShowElement(m_Time, true);
}

void HUDNetGameMode::BlinkTime() { BlinkStep(this, m_Time, g_BlinkTime, kTimeBlinkShown, kTimeBlinkHidden); }

void HUDNetGameMode::PlayTimeOutSound() {
  // The previous sound is stopped before its handle is overwritten, after which it could no longer
  // be reached.
  StopSoundTime();
  m_TimeSound = SoundPlaySound2D(this, kTimeOutSound, true, 1.0f, kSoundGroup, 0);
}

// A handle of 0 means no sound. The caller's member is reset through the reference, so stopping
// twice does nothing the second time.
void HUDNetGameMode::StopSound(int& handle) {
  if (handle != 0) IGSObject::StopSound(handle, 0.0f);
  handle = 0;
}

void HUDNetGameMode::StopSoundTime() {
  DisableCallMethod(g_StopSoundTime);
  StopSound(m_TimeSound);
}

// ---- information and warnings ----

void HUDNetGameMode::SetInfoText(const std::wstring& text) {
  if (!m_Info || IsSameWideText(text, m_InfoText)) return;
  m_InfoText = text;
  if (text.empty()) {
    ShowElement(m_Info, false);
    return;
  }
  m_Info->SetTextExplicit(text.c_str());
  ShowElement(m_Info, true);
}

// Each new nonempty text restarts both blink and sound; the same text again changes nothing, so it
// can be set every frame.
void HUDNetGameMode::SetWarningText(const std::string& text) {
  if (!m_Warning || IsSameText(text, m_WarningText)) return;
  m_WarningText = text;
  if (text.empty()) {
    // Comes before the hiding, because ending the blink shows the element.
    StopWarningBlink();
    StopSoundWarning();
    ShowElement(m_Warning, false);
    return;
  }
  m_Warning->SetText(text.c_str());
  ShowElement(m_Warning, true);
  StartWarningBlink();
  PlayWarningSound();
}

void HUDNetGameMode::StopSoundWarning() {
  DisableCallMethod(g_StopSoundWarning);
  StopSound(m_WarningSound);
}

void HUDNetGameMode::BlinkWarning() {
  BlinkStep(this, m_Warning, g_BlinkWarning, kWarningBlinkShown, kWarningBlinkHidden);
}

void HUDNetGameMode::StartWarningBlink() {
  m_WarningBlink = true;
  DisableCallMethod(g_BlinkWarning);
  CallMethodIn(g_BlinkWarning, kWarningBlinkShown);
}

void HUDNetGameMode::StopWarningBlink() {
  m_WarningBlink = false;
  DisableCallMethod(g_BlinkWarning);
  ShowElement(m_Warning, true);
}

void HUDNetGameMode::PlayWarningSound() {
  // This also cancels the timed stop of an earlier warning, which would otherwise cut the new
  // sound short.
  StopSoundWarning();
  if (*kWarningSound == '\0') return;
  m_WarningSound = SoundPlaySound2D(this, kWarningSound, true, 1.0f, kSoundGroup, 0);
  // Nobody else has to end the sound: it is stopped after this length even if the warning stays
  // up.
  CallMethodIn(g_StopSoundWarning, kWarningSoundLength);
}

void HUDNetGameMode::SetRankedWarningText(const std::wstring& text, bool blink, bool sound) {
  if (!m_RankedWarning || IsSameWideText(text, m_RankedWarningText)) return;
  // The old blink and sound end first, since the new text may ask for neither. This shows the
  // element for a moment, and an empty text hides it again below.
  StopRankedWarningBlink();
  StopSoundRankedWarning();
  m_RankedWarningText = text;
  if (text.empty()) {
    ShowElement(m_RankedWarning, false);
    return;
  }
  m_RankedWarning->SetTextExplicit(text.c_str());
  ShowElement(m_RankedWarning, true);
  if (blink) StartRankedWarningBlink();
  if (sound) PlayRankedWarningSound();
}

void HUDNetGameMode::StopSoundRankedWarning() {
  DisableCallMethod(g_StopSoundRanked);
  StopSound(m_RankedSound);
}

void HUDNetGameMode::BlinkRankedWarning() {
  BlinkStep(this, m_RankedWarning, g_BlinkRanked, kRankedBlinkShown, kRankedBlinkHidden);
}

void HUDNetGameMode::StartRankedWarningBlink() {
  m_RankedBlink = true;
  DisableCallMethod(g_BlinkRanked);
  CallMethodIn(g_BlinkRanked, kRankedBlinkShown);
}

void HUDNetGameMode::StopRankedWarningBlink() {
  m_RankedBlink = false;
  DisableCallMethod(g_BlinkRanked);
  ShowElement(m_RankedWarning, true);
}

void HUDNetGameMode::PlayRankedWarningSound() {
  StopSoundRankedWarning();
  if (*kRankedWarningSound == '\0') return;
  m_RankedSound = SoundPlaySound2D(this, kRankedWarningSound, true, 1.0f, kSoundGroup, 0);
  CallMethodIn(g_StopSoundRanked, kWarningSoundLength);
}

// ---- the wanted icon ----

void HUDNetGameMode::ShowWanted(bool show) {
  if (!m_Wanted) return;
  const float now = static_cast<float>(GetTime());
  if (show != m_WantedShown) {
    m_WantedShown = show;
    if (show) {
      m_Wanted->JumpToNamedFrame(GetNFIdByName("Show"), 0.1);
      SoundPlaySound2D(this, kWantedSound, false, 1.0f, kSoundGroup, 0);
      // The base tilt lies between 12 and 28 and is kept for the whole appearance.
      m_WantedRotation = 20.0f + RandomFloatInRange(-8.0f, 8.0f);
      // Lets the first shake happen on the next call.
      m_NextShake = now;
    } else {
      m_Wanted->JumpToNamedFrame(GetNFIdByName("Hide"), 0.1);
    }
    m_Wanted->SetRotation(m_WantedRotation);
    return;
  }
  if (!show || now < m_NextShake) return;
  // Each shake starts from the base tilt and the rest position, not from the last shake, so the
  // icon can't drift away. A tilt of 20 stays between 20 and 25, and the place within 3 units on
  // each axis.
  m_Wanted->SetRotation(m_WantedRotation + RandomFloatInRange(0.0f, 5.0f));
  m_Wanted->SetRelativePos(m_WantedRest +
                           vec3(RandomFloatInRange(-3.0f, 3.0f), RandomFloatInRange(-3.0f, 3.0f), 0.0f));
  // Spaces the shakes by time, so a higher frame rate doesn't make them faster.
  m_NextShake = now + kShakePeriod;
}

// ---- the network games' manager ----

void HUDNetManager::LoadHudLayouts(bool withNetLayout) {
  (void)withNetLayout;
  // The network layout is loaded whatever the argument says.
  LoadHudScreen(kNetLayoutPath, 1);
}

void HUDNetManager::HideHud(bool immediate) {
  // The hidden flag keeps its value while the screens are being hidden and is raised afterwards.
  SetHudFlags(false, IsHidden());
  for (HUDScreen* screen : GetHudScreens()) {
    // Network screens are passed over, so chat and messages stay visible while the rest of the HUD
    // is hidden.
    if (!dynamic_cast<HUDNetScreen*>(screen)) screen->HideScreen(immediate);
  }
  SetHudFlags(false, true);
  UnregisterKeyRequest();
  UnregisterMouseButtonRequest();
  UnregisterMouseAxisRequest();
}

void HUDNetManager::PassChatInput(int key) {
  // The class is looked up by name once, at the first call, and the result is kept.
  static CRTTI* const chatEdit = engine::rtti::FindClassByName("HUDNetChatEdit");
  HUDComponent* edit = GetComponent(HUDNetScreen::kChatEditIndex);
  // The key goes on only if the widget at the chat index is active and really of the chat class;
  // otherwise it is dropped.
  if (chatEdit && edit && edit->IsActive() && edit->GetRTTI()->FromClass(chatEdit)) edit->OnKeyPressed(key, 0);
}
