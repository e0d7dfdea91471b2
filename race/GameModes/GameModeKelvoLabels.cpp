// The floating names over the other players' quads in a network race: the
// two nearest in view fade in, the rest fade out.
#include <algorithm>
#include <cmath>

#include "games/RoriRUR/Game/Network/Session.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/media/fx_manager.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/GameModes/GameModeKelvo.h"

namespace {
// Each name label is an effect attached to a racer's object and kept with its racer and current
// alpha in m_NameLabels. RebuildPlayerNameLabels makes the set from the session's player list, and
// the two removal methods take effects down together with their entries. On an update,
// UpdatePlayerNameFx first drops labels of racers no longer in the race, then asks
// NameLabelTargets for the alphas to move toward. Those targets match the labels by index, so the
// list must not change between the two steps.
constexpr const char* kNameLabelEffect = "PlayerName.fx";
constexpr float kLabelGrey = 0.9f;
constexpr float kMaxLabelAlpha = 0.8f;
constexpr float kLabelFadeRate = 3.0f;
constexpr size_t kLabelsShown = 2;
// A quad counts as on screen while any of it is: about its own length.
constexpr float kRacerScreenRadius = 150.0f;

vec3 RacerPosition(IRaceModeRacer* racer) {
  IControlObject* body = racer->GetRacerBody();
  return body ? body->GetWorldPosition() : vec3();
}
}  // namespace

// Effects go before the template they were created from. The -1 left behind makes a repeated call
// release nothing.
void GameModeKelvo::RemovePlayerNameLabels() {
  IFXManager& fx = engine::FXManager();
  for (const NameLabel& label : m_NameLabels) fx.RemoveEffect(label.effect);
  m_NameLabels.clear();
  if (m_NameLabelEffect > 0) fx.ReleaseTemplate(m_NameLabelEffect);
  m_NameLabelEffect = -1;
}

// Clearing first lets this run again whenever the players or the watched view change, without
// doubling labels.
void GameModeKelvo::RebuildPlayerNameLabels() {
  RemovePlayerNameLabels();
  IFXManager& fx = engine::FXManager();
  m_NameLabelEffect = fx.LoadTemplate(kNameLabelEffect);
  if (m_NameLabelEffect <= 0) return;
  for (INetPlayer* player : session::GetPlayerList()) {
    auto* record = dynamic_cast<IRaceNetPlayer*>(player);
    IRaceModeRacer* racer = record ? record->GetRaceVehicle() : nullptr;
    IGSObject* object = racer && HasRacer(racer) ? racer->GetRacerObject() : nullptr;
    // Players without a vehicle, or whose racer is not in this race, get no label.
    if (!object) continue;
    const int effect = fx.CreateEffect(m_NameLabelEffect, 0, 0, 0, 0);
    if (effect == 0) continue;
    fx.AttachEffect(effect, object->GetID());
    fx.SetText(effect, player->GetNick().c_str());
    fx.SetColour(effect, kLabelGrey, kLabelGrey, kLabelGrey, 0.0f);
    m_NameLabels.push_back(NameLabel{true, effect, racer, 1.0f});
  }
}

void GameModeKelvo::RemovePlayerNameLabel(const IRaceModeRacer* racer) {
  std::erase_if(m_NameLabels, [racer](const NameLabel& label) {
    if (label.racer != racer) return false;
    engine::FXManager().RemoveEffect(label.effect);
    return true;
  });
}

// Returns one alpha per label in list order; an entry left at 0 fades that label out.
std::vector<float> GameModeKelvo::NameLabelTargets(const vec3& eye, const IBaseCamera& camera,
                                                   IRaceModeRacer* followed) const {
  std::vector<float> targets(m_NameLabels.size(), 0.0f);
  if (IsBeforeStart()) return targets;
  std::vector<std::pair<float, size_t>> inView;
  for (size_t i = 0; i < m_NameLabels.size(); ++i) {
    IRaceModeRacer* racer = m_NameLabels[i].racer;
    if (racer == followed && !m_Spectating) continue;
    const vec3 position = RacerPosition(racer);
    if (!camera.IsInFrustum(position, kRacerScreenRadius)) continue;
    // Distance comes first in the pair, so the sort puts the nearest racer first.
    inView.emplace_back((position - eye).Length(), i);
  }
  std::sort(inView.begin(), inView.end());
  for (size_t n = 0; n < inView.size() && n < kLabelsShown; ++n) {
    const auto [distance, index] = inView[n];
    // With a range of 100, distance 50 gives 0.5, distance 10 gives 0.9 capped to 0.8, and
    // distance 120 gives -0.2 raised to 0.
    float target = (m_NameLabelRange - distance) / m_NameLabelRange;
    // A zero range at zero distance divides 0 by 0, and clamp would let the NaN through into the
    // stored alpha.
    if (std::isnan(target)) target = m_NameLabels[index].alpha;
    targets[index] = std::clamp(target, 0.0f, kMaxLabelAlpha);
  }
  return targets;
}

void GameModeKelvo::UpdatePlayerNameFx() {
  IRaceModeRacer* followed = GetViewedRacer();
  const CarCameraOffRoad* camera = GetOwnRaceCamera(false);
  if (!followed || !camera || m_NameLabels.empty()) return;
  // Racers the level took away are dropped before their labels are read.
  std::erase_if(m_NameLabels, [this](const NameLabel& label) {
    if (HasRacer(label.racer)) return false;
    engine::FXManager().RemoveEffect(label.effect);
    return true;
  });
  const std::vector<float> targets = NameLabelTargets(camera->GetPosition(), *camera, followed);
  // A negative time step would push alphas away from their targets.
  const float step = std::max(GetTimeDelta(), 0.0f);
  IFXManager& fx = engine::FXManager();
  for (size_t i = 0; i < m_NameLabels.size(); ++i) {
    NameLabel& label = m_NameLabels[i];
    // The gap closes by a share, not a fixed amount: from 0 toward 0.5, a step of 0.1 s gives
    // 0.15.
    const float alpha =
        std::clamp(label.alpha + kLabelFadeRate * step * (targets[i] - label.alpha), 0.0f, kMaxLabelAlpha);
    if (alpha == label.alpha) continue;
    label.alpha = alpha;
    fx.SetColour(label.effect, kLabelGrey, kLabelGrey, kLabelGrey, alpha);
  }
}
