/*
 * Turns the viewer's health into panel states and draws the player's figure. Refresh runs
 * UpdatePlayer, which sets textures, stance and dimming, then passes the health to SetHealth for
 * the digits and on to UpdateHealthState for the hit, low or normal state. The being panel holds
 * that state logic and the timed end of a hit, while the player panel supplies the elements.
 * ResetPanel must come before the first update, since its -1 marks mean "no earlier value".
 */
#include "race/HUD/Net/HUDPlayer.h"

#include <algorithm>
#include <cwchar>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Actors/ObjectProperties.h"

CRTTIAbstract<HUDComponentBeing> HUDComponentBeing::s_RTTI("HUDComponentBeing", HUDComponentBeing::kClassId,
                                                           &NoRTTIFields, &HUDComponent::s_RTTI);
CRTTIGameScript<HUDPlayer> HUDPlayer::s_RTTI("HUDPlayer", HUDPlayer::kClassId, &NoRTTIFields,
                                             &HUDComponentBeing::s_RTTI);
namespace {
const CRTTIVoidMethod g_HideHit(&HUDComponentBeing::s_RTTI, "HideHit",
                                &ScriptMethod<HUDComponentBeing, &HUDComponentBeing::HideHit>);
const char* const kStanceSuffix[2] = {"_Standing", "_Duck"};

// A maximum of zero counts as no health, and health above the maximum is cut to 1, so 120 of 100
// gives 1.0.
float Fraction(float health, float maximum) {
  const float f = maximum != 0.0f ? health / maximum : 0.0f;
  return std::clamp(f, 0.0f, 1.0f);
}
}  // namespace

// ---- the being panel ----

int HUDComponentBeing::Percent(float fraction) {
  // Rounds down, but never to 0 while some health is left: 0.199 gives 19, and 0.004 gives 1
  // instead of 0.
  const int percent = static_cast<int>(fraction * 100.0f);
  return percent == 0 && fraction > 0.0f ? 1 : percent;
}

void HUDComponentBeing::ShowPanel() {
  if (!IsVisible()) ShowComponent();
  // Reset even if the panel was already visible, so the next health is not taken for a hit or a
  // gain against the old one.
  ResetPanel();
}

void HUDComponentBeing::ShowHit() {
  StartHit();
  // Cancels the pending end of an earlier hit, so a second hit lasts its full kHitTime.
  DisableCallMethod(&g_HideHit);
  CallMethodIn(&g_HideHit, kHitTime);
}

void HUDComponentBeing::StartHit() {
  m_Hit = true;
  SetHitState(kStateHit);
}

void HUDComponentBeing::HideHit() {
  m_Hit = false;
  SetHitState(kStateNormal);
  // The state is looked at again, but the last percent stays: the low
  // warning marks the drop below a fifth once, not every hit below it.
  m_Dirty = true;
}

void HUDComponentBeing::UpdateHealthState(float health, float maximum) {
  const float f = Fraction(health, maximum);
  if (f != m_LastHealthFraction) {
    // The first value after a reset is only stored. Later, 0.8 falling to 0.6 shows a hit, and a
    // rise calls OnHealthRaised.
    if (m_LastHealthFraction != -1.0f) {
      if (f < m_LastHealthFraction) {
        ShowHit();
      } else {
        OnHealthRaised();
      }
    }
    m_LastHealthFraction = f;
    m_Dirty = true;
  }
  // During a hit the dirty mark stays set, so the low or normal state is worked out on the first
  // update after HideHit.
  if (!m_Dirty || m_Hit) return;
  m_Dirty = false;
  const int p = Percent(f);
  // Falling from 25 to 15 percent gives the low state once the hit ends; a further fall to 10
  // gives normal, as the last percent was already 15. Zero health is never low, and a first
  // reading below 20 after a reset counts as a drop.
  const bool dropped = p < 20 && f > 0.0f && (m_LastPercent > 19 || m_LastPercent == -1);
  SetHitState(dropped ? kStateLow : kStateNormal);
  m_LastPercent = p;
}

// ---- the player panel ----

void HUDPlayer::OnInit() {
  static const char* const kStances[2] = {"ID_POSE_STANDING", "ID_POSE_DUCK"};
  for (int i = 0; i < 2; ++i) {
    m_Stances[i] = BindElement<IUIElement>(kStances[i]);
    m_Masks[i] = m_Stances[i] ? dynamic_cast<IUIImage*>(m_Stances[i]->FindElement("ID_MASK", true)) : nullptr;
    m_Images[i] = m_Stances[i] ? dynamic_cast<IUIImage*>(m_Stances[i]->FindElement("ID_IMAGE", true)) : nullptr;
  }
  m_HealthText = BindElement<IUIText>("ID_HEALTH_TEXT");
  HUDComponentBeing::OnInit();
}

bool HUDPlayer::IsViewerActive() const {
  // The viewer takes part while it is live on its module.
  const IGSObject* viewer = GetViewer();
  return viewer && viewer->IsActiveOnModule();
}

void HUDPlayer::SetContext(IGSObject* viewer, ILevel* level, HUDManager* manager) {
  HUDComponentBeing::SetContext(viewer, level, manager);
  // The panel is kept hidden in network games; without a game object it counts as a local game.
  SetPanelShown(!(g_pGame && g_pGame->IsNetGame()));
}

void HUDPlayer::SetPanelShown(bool shown) {
  if (IsViewerActive() && shown) {
    ShowPanel();
  } else {
    Hide();
  }
}

void HUDPlayer::Refresh() {
  if (IsVisible() && IsViewerActive()) UpdatePlayer();
}

void HUDPlayer::ResetPanel() {
  // Fraction returns 0 to 1, so -1 differs from any real value and forces the text to be written
  // again.
  m_LastHealthFraction = -1.0f;
  m_Hit = false;
  m_LastShownFraction = -1.0f;
  m_LastPercent = -1;
  m_Dirty = true;
  m_ResetFlag = true;
  m_LastUpdateTime = static_cast<float>(GetTime());
  m_FirstUpdate = true;
}

void HUDPlayer::SetHealth(float health, float maximum) {
  const float f = Fraction(health, maximum);
  if (f != m_LastShownFraction && m_HealthText) {
    m_LastShownFraction = f;
    wchar_t digits[8];
    // The percent lies between 0 and 100, so three digits and the terminator fit; 37 percent shows
    // as "037".
    std::swprintf(digits, 8, L"%03d", Percent(f));
    m_HealthText->SetTextExplicit(digits);
  }
  UpdateHealthState(health, maximum);
}

void HUDPlayer::UpdatePlayer() {
  auto* viewer = dynamic_cast<Actor*>(GetViewer());
  // A viewer that is not an Actor changes nothing, and the first-update mark stays set for a later
  // one.
  if (!viewer) return;
  // The figure is the viewer class's player icon and its mask.
  const ObjectProperties* figure = GetObjectPropertiesStore().GetObjectProperties(viewer->GetRTTI()->GetClassNameA());
  const std::string texture = figure ? figure->m_PlayerIcon.c_str() : "";
  const std::string mask = figure ? figure->m_PlayerIconMask.c_str() : "";
  if (m_TextureBase.empty() || m_TextureBase != texture) {
    m_TextureBase = texture;
    for (int i = 0; i < 2; ++i) {
      if (!m_Stances[i]) continue;
      // The image is set before the mask because, without a mask name, the mask takes the image's
      // texture. Each stance adds its own suffix to the base name.
      if (m_Images[i]) m_Images[i]->SetTexture((texture + kStanceSuffix[i]).c_str());
      if (!m_Masks[i]) continue;
      const std::string maskName = mask.empty() ? (m_Images[i] ? m_Images[i]->GetTexture() : "") : mask + kStanceSuffix[i];
      m_Masks[i]->SetTexture(maskName.c_str());
    }
  }
  if (m_CurrentStance != 1 || m_FirstUpdate) {
    if (m_Stances[0]) m_Stances[0]->Show();
    if (m_Stances[1]) m_Stances[1]->Hide();
    m_CurrentStance = 1;
  }
  // A viewer that is down shows its figure dimmed.
  const bool dim = viewer->IsDead() && GetContextLevel();
  if (dim != m_Dimmed || m_FirstUpdate) {
    m_DimOpacity = dim ? kDimmedOpacity : kNormalOpacity;
    m_Dimmed = dim;
  }
  SetHealth(viewer->fHealth, viewer->fMaxHealth);
  m_LastUpdateTime = static_cast<float>(GetTime());
  // Cleared only after the stance and dimming checks, which it forces to run once after a reset.
  m_FirstUpdate = false;
  for (IUIElement* stance : m_Stances) {
    if (stance) stance->SetOpacity(m_DimOpacity);
  }
  OnPlayerUpdated();
}
