/*
 * Covers the picture during a respawn and, in network games, runs a countdown on top.
 * StartCountdown sets m_Countdown; OnPostUpdate then lowers it, prints it and plays the sounds.
 * Reaching zero doesn't close the screen: that takes a call to Hide, from outside or from
 * OnNamedFrame when the component's own timeline arrives at "Hidden".
 */
#include "race/HUD/Widgets/Status/HUDKelvoBlackScreen.h"

#include "foundation/TextUtils.h"
#include "foundation/qrv_string.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/level/level.h"

CRTTIGameScript<HUDKelvoBlackScreen> HUDKelvoBlackScreen::s_RTTI("HUDKelvoBlackScreen", HUDKelvoBlackScreen::kClassId,
                                                                 &NoRTTIFields, &HUDComponent::s_RTTI);

namespace {
// No game object counts as no network game.
bool InNetworkGame() { return g_pGame && g_pGame->IsNetGame(); }

void Jump(IUIElementTimeLine* element, int frame) {
  if (element) element->JumpToNamedFrame(frame, 0.0);
}
}  // namespace

void HUDKelvoBlackScreen::OnInit() {
  m_Time = BindElement<IUIText>("RespawnTime");
  m_TimeUnit = BindElement<IUIText>("RespawnTimeS");
  m_Respawn = BindElement<IUIText>("RespawnTxt");
  m_Info = BindElement<IUIText>("RespawnInfoTxt");
  m_InfoGroup = FindElement("RespawnInfoGrp", true);
  m_BarGroup = FindElement("BarGrp", true);
  m_Background = BindElement<IUIImage>("I_Background");
  m_Background2 = BindElement<IUIImage>("I_Background2");
  if (m_BarGroup) m_BarGroup->SetVisible(false);
  if (m_TimeUnit) m_TimeUnit->SetTextExplicit(L"S");
  if (IUIElement* supervised = FindElement("Image2", true)) supervised->SetAnimationSupervisor(this);
  // The penalty's explanation belongs to the network races' forward respawn.
  if (!InNetworkGame() && m_InfoGroup && m_InfoGroup->IsVisible()) m_InfoGroup->SetVisible(false);
  HUDComponent::OnInit();
}

void HUDKelvoBlackScreen::Show() {
  const int frame = GetNFIdByName("ShowIn");
  Jump(this, frame);
  // The casts give texts and images one common element type for the list. An element the layout
  // lacks is null here, and Jump skips it.
  for (IUIElementTimeLine* element : {static_cast<IUIElementTimeLine*>(m_Time), static_cast<IUIElementTimeLine*>(m_TimeUnit),
                                      static_cast<IUIElementTimeLine*>(m_Info), static_cast<IUIElementTimeLine*>(m_Background),
                                      static_cast<IUIElementTimeLine*>(m_Background2)}) {
    Jump(element, frame);
  }
  m_Shown = true;
  // The frames above restart on every call, but the group itself is shown and its updates switched
  // on only when it was hidden.
  if (!IsVisible()) {
    IUIGroup::Show();
    SetCanUpdate(true);
  }
}

void HUDKelvoBlackScreen::Hide() {
  HUDComponent::Hide();
  Jump(this, GetNFIdByName("ShowOut"));
  Jump(m_InfoGroup, GetNFIdByName("Hidden"));
  m_Countdown = kNoCountdown;
  // m_Shown is tested before it is cleared, so a second Hide in a row makes no sound.
  if (m_Shown) SoundPlaySound2D(this, kTickSound, false, 1.0f, kSoundGroup, 0);
  m_Shown = false;
}

void HUDKelvoBlackScreen::StartCountdown(float seconds, float fade) {
  (void)fade;
  // Written as a negated comparison so that NaN is turned away along with zero and negative times.
  if (!InNetworkGame() || !(seconds > 0.0f)) return;
  m_Countdown = seconds;
  Jump(m_Info, GetNFIdByName("ShowIn"));
  if (m_Info) m_Info->SetText(kRespawnTextKey);
  ShowCountdown();
}

void HUDKelvoBlackScreen::ShowCountdown() {
  if (m_Time) m_Time->SetTextExplicit(ToWideString(FloatToStringPrecision(1, m_Countdown).c_str()).c_str());
}

void HUDKelvoBlackScreen::OnPostUpdate() {
  const float previous = m_Countdown;
  if (m_Countdown >= 0.0f) m_Countdown -= GetTimeDelta();
  // A screen shown without a penalty reads 0.0 from its first frame on.
  if (m_Countdown < 0.0f) m_Countdown = 0.0f;
  ShowCountdown();
  // The sound follows a change of the whole second: 3.02 to 2.99 ticks, 1.01 to 0.99 plays the end
  // sound, and 0.50 to 0.48 is silent because both truncate to 0. A long frame that passes several
  // seconds still plays one sound.
  if (previous > 0.0f && static_cast<int>(previous) != static_cast<int>(m_Countdown)) {
    SoundPlaySound2D(this, m_Countdown < 1.0f ? kEndSound : kTickSound, false, 1.0f, kSoundGroup, 0);
  }
}

void HUDKelvoBlackScreen::OnNamedFrame(int frame, IUIElementTimeLine* timeline) {
  // Hide sends the info group to a frame of the same name, so the timeline has to be checked too;
  // only this component's own one ends the screen.
  if (timeline == this && frame == GetNFIdByName("Hidden")) Hide();
}

void HUDKelvoBlackScreen::GetResourcesUsed(std::vector<std::string>& list) const {
  HUDComponent::GetResourcesUsed(list);
  // The context level is preferred, with the component's own level as the fallback; with neither,
  // the texture isn't registered.
  if (ILevel* level = GetContextLevel() ? GetContextLevel() : GetLevel()) level->AddUIResourceTextureId(kTexture);
  list.push_back(kTickSound);
  list.push_back(kEndSound);
}
