/*
 * Shows one value with a caption, filled by SetTimeLeft, SetChallengeTime or SetPoints; each
 * overwrites the value text, so the latest call wins. Only SetTimeLeft ticks, by comparing the new
 * value with m_LastValue, which SetChallengeTime also writes. Show and Hide send the value,
 * captions and background to named frames, while the panel's place and its fades belong to the
 * value's parent and grandparent.
 */
#include "race/HUD/Widgets/Status/HUDKelvoFETimeLeft.h"

#include <cmath>

#include "foundation/TextUtils.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/HUD/RaceTimeText.h"

namespace {
// The team variant of the flag mode.
constexpr int kFlagTeamMode = 7;
}  // namespace

CRTTIGameScript<HUDKelvoFETimeLeft> HUDKelvoFETimeLeft::s_RTTI("HUDKelvoFETimeLeft", HUDKelvoFETimeLeft::kClassId,
                                                               &NoRTTIFields, &HUDComponent::s_RTTI);

void HUDKelvoFETimeLeft::OnInit() {
  static constexpr const char* kCaptionNames[kCaptionCount] = {"FE_TIME_LEFT_LABEL0", "FE_TIME_LEFT_LABEL1",
                                                               "FE_TIME_LEFT_LABEL2", "FE_TIME_LEFT_LABEL3"};
  m_Value = BindElement<IUIText>("FE_TIME_LEFT");
  for (int i = 0; i < kCaptionCount; ++i) m_Captions[i] = BindElement<IUIText>(kCaptionNames[i]);
  m_Background = BindElement<IUIImage>("FE_TIME_LEFT_BACKGROUND");
  m_LastValue = 0.0f;
  // Only the first caption ever carries words; the others are blanked here and kept blank or
  // invisible by the setters.
  for (int i = 1; i < kCaptionCount; ++i) {
    if (m_Captions[i]) m_Captions[i]->SetTextExplicit(L"");
  }
  HUDComponent::OnInit();
}

void HUDKelvoFETimeLeft::JumpAll(const char* frame) {
  const int id = GetNFIdByName(frame);
  if (m_Value) m_Value->JumpToNamedFrame(id, 0.0);
  for (IUIText* caption : m_Captions) {
    if (caption) caption->JumpToNamedFrame(id, 0.0);
  }
  if (m_Background) m_Background->JumpToNamedFrame(id, 0.0);
}

void HUDKelvoFETimeLeft::Show() {
  // The component is shown only if hidden, but the frames below are played on every call.
  if (!IsVisible()) {
    HUDComponent::Show();
    SetCanUpdate(true);
  }
  JumpAll("Show");
  IUIElement* parent = m_Value ? m_Value->GetParent() : nullptr;
  const GameModeKelvo* mode = CurrentRaceMode();
  // The stunt score takes the panel's usual place.
  const bool stunt = mode && mode->GetGameModeType() == race_mode::kModeStuntChallenge;
  // The place is a frame on the parent's timeline, chosen anew at each Show. Without a race mode
  // it is the normal one.
  if (parent) parent->JumpToNamedFrame(GetNFIdByName(stunt ? "LeftPosition" : "NormalPosition"), 0.0);
  m_Showing = true;
}

void HUDKelvoFETimeLeft::Hide() {
  HUDComponent::Hide();
  JumpAll("Hide");
  m_Showing = false;
}

void HUDKelvoFETimeLeft::GetResourcesUsed(std::vector<std::string>& list) const {
  HUDComponent::GetResourcesUsed(list);
  list.push_back(kEndSound);
  list.push_back(kTickSound);
}

void HUDKelvoFETimeLeft::SetCaptionKey(const char* key) {
  if (m_Captions[0]) {
    m_Captions[0]->SetText(key);
    m_Captions[0]->SetVisible(true);
  }
  for (int i = 1; i < kCaptionCount; ++i) {
    if (m_Captions[i]) m_Captions[i]->SetVisible(false);
  }
}

void HUDKelvoFETimeLeft::SetTimeLeft(float value, bool asRaceTime, bool unused) {
  (void)unused;
  // Also a rise or the first value at ten or below ticks: any change of the whole second does.
  if (value <= kTickSeconds && std::floor(value) != std::floor(m_LastValue)) {
    SoundPlaySound2D(this, kTickSound, false, 1.0f, kSoundGroup, 0);
  }
  // Stored only after the comparison above, which needs the previous value.
  m_LastValue = value;
  if (m_Value) {
    if (asRaceTime) {
      m_Value->SetTextExplicit(FormatRaceTime(value, 2).c_str());
    } else {
      qrv::string text = FloatToString2(value);
      const GameModeKelvo* mode = CurrentRaceMode();
      // With no mode the type is -1, which matches neither flag mode, so no unit is added.
      const int type = mode ? mode->GetGameModeType() : -1;
      if (type == race_mode::kModeFlag || type == kFlagTeamMode) text += " m";
      m_Value->SetTextExplicit(ToWideString(text.c_str()).c_str());
    }
  }
  SetCaptionKey("&FE_RACE_TIME_LEFT&");
}

void HUDKelvoFETimeLeft::SetChallengeTime(float value) {
  // Keeps the stored value current without a tick, so a following SetTimeLeft within the same
  // whole second stays silent.
  m_LastValue = value;
  if (m_Value) m_Value->SetTextExplicit(FormatRaceTime(value, 2).c_str());
  if (m_Captions[0]) {
    // The capitals are made from the translated words, so the result has to be set as explicit
    // text and not as a key.
    qrv::wstring caption = TranslateKey("&TC_TIME_LEFT&");
    caption.make_upper();
    m_Captions[0]->SetTextExplicit(caption.c_str());
  }
  for (int i = 1; i < kCaptionCount; ++i) {
    if (m_Captions[i]) m_Captions[i]->SetTextExplicit(L"");
  }
}

void HUDKelvoFETimeLeft::SetPoints(int points) {
  // Points leave m_LastValue alone and so don't affect the ticking.
  if (m_Value) m_Value->SetTextExplicit(std::to_wstring(points).c_str());
  SetCaptionKey("&FLAG_CARRIER_POINTS&");
}

void HUDKelvoFETimeLeft::FadeIn() {
  // The fade runs on the element two levels above the value. If the value or either ancestor is
  // absent, nothing happens.
  if (IUIElement* grandparent = m_Value && m_Value->GetParent() ? m_Value->GetParent()->GetParent() : nullptr) {
    grandparent->JumpToNamedFrame(GetNFIdByName("FadeInFE"), 0.0);
  }
}

void HUDKelvoFETimeLeft::FadeOut() {
  if (IUIElement* grandparent = m_Value && m_Value->GetParent() ? m_Value->GetParent()->GetParent() : nullptr) {
    grandparent->JumpToNamedFrame(GetNFIdByName("FadeOutFE"), 0.0);
  }
}
