// The player's quad feeds the HUD's boost-feat meter: which trick is
// building, how far, and when to let the meter go.
#include <cmath>

#include "race/BoostFeats/BoostFeatManager.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/HUD/HUDManager.h"
#include "race/HUD/Widgets/Boost/HUDKelvoBoostFeatProgress.h"
#include "race/Quad/RaceCarQuad.h"

namespace {

// The share of a full turn the flips must go round to fill the bar.
constexpr float kFrontFlipScale = 0.17683883f;
constexpr float kBackFlipScale = 0.21220659f;
constexpr float kWhipScale = 1.3333334f;
// A hidden meter stays hidden for a trick first seen at 0.75 or beyond; one already open follows
// the trick past this mark.
constexpr float kShowLimit = 0.75f;

struct BuildingTrick {
  int feat = RaceCarQuad::kNoFeat;
  const char* key = nullptr;
  float progress = 0.0f;
  float threshold = 0.25f;
};

}  // namespace

HUDKelvoBoostFeatProgress* RaceCarQuad::GetFeatMeter() const {
  const GameModeKelvo* mode = GetRaceMode();
  HUDManagerKelvo* hud = mode && IsLocalPlayerCar() ? mode->GetHUDManager() : nullptr;
  return hud ? hud->GetBoostFeatProgress() : nullptr;
}

void RaceCarQuad::UpdateFeatMeter() {
  HUDKelvoBoostFeatProgress* meter = GetFeatMeter();
  if (!meter) return;
  const bool visible = meter->IsVisible();
  BuildingTrick trick;
  if (m_Slider.progress > 0.0f) {
    const float speed = std::fabs(GetSpeedKmh());
    // A zero slider time gives progress 0, which fails the threshold test, instead of a division
    // by zero. A slow slide needs 0.15 to open the meter but just 0.01 to keep it open, so it does
    // not flicker.
    trick = {SLIDER, "&BoostFeat_SLIDER&", m_SliderTime > 0.0f ? m_Slider.progress / m_SliderTime : 0.0f,
             speed > 25.0f || visible ? 0.01f : 0.15f};
  } else if (m_StuntState == 2) {
    trick = {FRONT_FLIP, "&BoostFeat_FRONT_FLIP&", std::fabs(m_Stunt.rotation) * kFrontFlipScale, 0.01f};
  } else if (m_StuntState == 1) {
    trick = {BACK_FLIP, "&BoostFeat_BACK_FLIP&", std::fabs(m_Stunt.rotation) * kBackFlipScale, 0.01f};
  } else if (m_StuntState == 3) {
    trick = {FREESTYLE_FLIP, "&BoostFeat_FREESTYLE_FLIP&", m_Stunt.progress, 0.01f};
  } else if (IsWhipping()) {
    trick = {WHIP, "&BoostFeat_WHIP&", m_Stunt.time * kWhipScale, 0.01f};
  } else if (IsSlidingOnRearWheels()) {
    const GameModeKelvo* mode = GetRaceMode();
    // Without a mode or a manager of this type the wheelie counts as 0 and the meter is told to
    // finish.
    const auto* manager = mode ? dynamic_cast<const BoostFeatManager*>(mode->GetBoostFeatManager()) : nullptr;
    trick = {WHEELIE, "&BoostFeat_WHEELIE&", manager ? manager->GetProgress(WHEELIE, this) : 0.0f,
             visible || IsPullingBackLight() ? 0.01f : 0.2f};
  }
  // The quad reads no motion sensor: its icon never triggers.
  meter->UpdateKinectIcon(false);
  // A front flip at rotation 3 gives 3 * 0.1768 = 0.53 and opens the meter; at 4.5 it gives 0.80,
  // which can only update a meter already open.
  if (trick.key && trick.progress > trick.threshold && (trick.progress < kShowLimit || visible)) {
    if (!visible) meter->ShowComponent();
    meter->SetProgress(trick.progress);
    meter->SetFeatText(trick.key);
    meter->PlayProgressSound(trick.feat);
  } else {
    meter->FinishProgress();
  }
}
