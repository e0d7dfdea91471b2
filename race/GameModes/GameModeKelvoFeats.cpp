// Boost feats of the followed racer: the queue shown on the HUD, their
// sounds, their statistics; sensor and badge events of the player.
#include <algorithm>
#include <cctype>

#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/services/tools.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/GameModes/ModeWidgetFaces.h"
#include "race/BoostFeats/BoostFeatDefinition.h"
#include "race/HUD/HUDManager.h"
#include "race/HUD/Widgets/Boost/HUDKelvoBoostFeat.h"
#include "race/Track/Sensors/GateSensors.h"

namespace {
// Feat id that takes a queue slot but shows and plays nothing.
constexpr int kSilentFeat = 22;
// The commentator never speaks this feat.
constexpr int kNoCommentatorFeat = 10;
constexpr float kFeatQueueInterval = 0.1f;
constexpr float kFeatSoundDelay = 0.2f;
constexpr int kFeatSoundGroup = 6;

bool IsStuntWithReaction(int feat) { return feat == 4 || feat == 18 || feat == 19 || feat == 20; }
}  // namespace

void GameModeKelvo::OnFeat(IRaceModeRacer* racer, int feat, int value, bool penalised, bool deferred) {
  // A feat the repeat penalty cut shows as a repeat; a held-back feat
  // belongs to the combo it sums up.
  if (!racer || racer != GetViewedRacer()) return;
  // The deferred flag fills both combo fields, so ProcessFeatQueue adds the value to the combo
  // points when it shows the feat, and DropDeferredFeats can still take it out before that.
  m_FeatQueue.push_back(FeatEvent{feat, value, deferred, deferred, racer, penalised});
  // While the queue is paced by its timer, a new feat waits its turn.
  if (!m_FeatQueueScheduled) ProcessFeatQueue();
}

HUDKelvoBoostFeat* GameModeKelvo::GetBoostFeatPanel() const {
  HUDManagerKelvo* hud = GetHUDManager();
  return hud ? hud->GetBoostFeat() : nullptr;
}

// Runs straight from OnFeat or from its own timer. The flag is cleared first, so an early return
// leaves no timer marked as pending and the next OnFeat tries again.
void GameModeKelvo::ProcessFeatQueue() {
  m_FeatQueueScheduled = false;
  if (m_FeatQueue.empty()) return;
  HUDKelvoBoostFeat* panel = GetBoostFeatPanel();
  // Without the panel the feats wait for it.
  if (!panel) return;
  // A copy, since the erase below would leave a reference to the front element pointing at
  // something else.
  const FeatEvent event = m_FeatQueue.front();
  m_FeatQueue.erase(m_FeatQueue.begin());
  if (event.feat != kSilentFeat) {
    panel->ShowBoostFeat(GetBoostFeatName(event.feat), event.value, event.repeated);
    if (const IRaceNetPlayer* record = GetNetRecord(event.racer)) SendFeatShown(OwnerOfRecord(record), event.feat, event.value, 0);
    if (event.showCombo) panel->AddComboPoints(event.value);
    panel->Show();
    QueueCommentatorFeat(event.feat);
    // The combo is closed once the next waiting feat is not part of one. A silent feat skips this
    // along with the display, but it still uses up its turn in the queue.
    if ((m_FeatQueue.empty() || !m_FeatQueue.front().combo) && m_FeatManager) m_FeatManager->ComboEnded();
  }
  // The timer is armed only while feats remain. Four feats that piled up without a panel come out
  // at 0, 0.1, 0.2 and 0.3 s; after the last one the flag stays false, so a new feat shows at
  // once.
  if (m_FeatQueue.empty()) return;
  ScheduleMethod("ProcessFeatQueue", kFeatQueueInterval);
  m_FeatQueueScheduled = true;
}

void GameModeKelvo::DropDeferredFeats() {
  m_FeatQueue.erase(std::remove_if(m_FeatQueue.begin(), m_FeatQueue.end(), [](const FeatEvent& e) { return e.combo; }),
                    m_FeatQueue.end());
}

void GameModeKelvo::QueueCommentatorFeat(int feat) {
  m_CommentatorFeats.push_back(feat);
  // With the flag set, the oldest waiting sound plays now and the new feat stays in the list. If
  // feat A armed the timer and B arrives 0.1 s later, A sounds at once and the timer's call plays
  // B.
  if (m_FeatSoundScheduled) {
    PlayBoostfeatSound();
    return;
  }
  ScheduleMethod("PlayBoostfeatSound", kFeatSoundDelay);
  m_FeatSoundScheduled = true;
}

void GameModeKelvo::PlayBoostfeatSound() {
  if (m_CommentatorFeats.empty()) return;
  const int feat = m_CommentatorFeats.front();
  // Removed before the checks below, so a feat that turns out to have no sound cannot block those
  // behind it.
  m_CommentatorFeats.erase(m_CommentatorFeats.begin());
  if (feat == kSilentFeat || !m_FeatManager) return;
  const std::string sound = m_FeatManager->GetFeatSoundName(feat) + "_end.wav";
  PlaySound2D(sound.c_str(), false, 1.0f, 0.0f, 0.0f, kFeatSoundGroup);
  // The announcer setting silences only the spoken line; the feat's own sound has already started.
  if (!g_bAnnouncerOn || feat == kNoCommentatorFeat) return;
  std::string line = "commentator_" + m_FeatManager->GetFeatCommentatorName(feat) + ".wav";
  // The unsigned char parameter matters: tolower is undefined for negative values other than EOF.
  std::transform(line.begin(), line.end(), line.begin(), [](unsigned char c) { return std::tolower(c); });
  PlaySound2D(line.c_str(), false, 1.0f, 0.0f, 0.0f, kFeatSoundGroup);
}

void GameModeKelvo::HideBoostfeatEffect() {
  engine::Tools().SetPostProcessFloat(kBlueBoostParameter, 0.0f);
  m_BlueBoostLevel = 0.0f;
  // A negative time marks the effect as idle, and UpdateBoostScreenEffects then leaves its
  // parameter alone. That is why the zero has to be written here.
  m_BlueBoostTime = -1.0f;
}

void GameModeKelvo::StartBoostScreenEffect(bool orange) {
  (orange ? m_OrangeBoostLevel : m_BlueBoostLevel) = 0.0f;
  (orange ? m_OrangeBoostTime : m_BlueBoostTime) = 0.0f;
}

void GameModeKelvo::UpdateBoostScreenEffects(float step) {
  // The references let one loop advance the members of both effects in place.
  struct Effect {
    float& level;
    float& time;
    float rate;
    const char* parameter;
  };
  const Effect effects[] = {{m_BlueBoostLevel, m_BlueBoostTime, 2.0f, kBlueBoostParameter},
                            {m_OrangeBoostLevel, m_OrangeBoostTime, 4.0f, kOrangeBoostParameter}};
  for (const Effect& effect : effects) {
    if (effect.time < 0.0f) continue;
    effect.time += step;
    effect.level += effect.rate * step;
    // Blue climbs to full in 0.5 s, orange in 0.25 s. On reaching 1 the level drops to 0 and is
    // still written below, so the screen is cleared in the same pass: orange with steps of 0.1 s
    // writes 0.4, 0.8, then 0.
    if (effect.level >= 1.0f) {
      effect.level = 0.0f;
      effect.time = -1.0f;
    }
    engine::Tools().SetPostProcessFloat(effect.parameter, effect.level);
  }
}

void GameModeKelvo::OnFeatScored(IRaceModeRacer* racer, int feat, float score, int points) {
  if (!racer) return;
  if (IRaceModeController* controller = racer->GetController()) controller->OnFeatScored(feat, score);
  IRaceStatistics* statistics = GetStatistics();
  if (racer == GetViewedRacer()) {
    // A score of zero or less adds no score or nitro, yet the feat still counts in the statistics
    // below.
    if (score > 0.0f) {
      racer->SetScore(racer->GetScore() + score);
      // A feat's award is its share of the boost tank; the AI riders get
      // theirs from their controllers above.
      if (!racer->IsAIRacer()) racer->AddNitroFraction(score);
    }
    if (!racer->HasFinished() && IsPlayerVehicle(racer) && statistics) {
      statistics->AddStatistic("BOOSTFEATS", 1.0f);
      statistics->AddStatistic("STUNT_POINTS", static_cast<float>(points));
    }
  }
  // From here on it no longer matters whether the racer is the viewed one or has finished.
  if (!IsPlayerVehicle(racer)) return;
  if (IRaceExperienceBadges* badges = GetExperienceBadges()) badges->OnBadgeFeat(feat, score);
  m_FeatPointsTotal += points;
  // Feat 6 counts as a stunt but triggers no reaction; 4, 18, 19 and 20 do both.
  if (IsStuntWithReaction(feat) || feat == 6) {
    if (statistics) statistics->AddStatistic("STUNTS", 1.0f);
    if (IsStuntWithReaction(feat)) racer->OnStuntReaction();
  }
}

IRaceExperienceBadges* GameModeKelvo::GetExperienceBadges() {
  return dynamic_cast<IRaceExperienceBadges*>(FindOrCreate(mode_widgets::kExperienceManager));
}

void GameModeKelvo::OnRacerSensor(IRaceModeRacer* racer, IGSObject* sensor) {
  if (!IsPlayerVehicle(racer)) return;
  if (IRaceExperienceBadges* badges = GetExperienceBadges()) badges->OnBadgeSensor(sensor);
  // Null for other kinds of sensor, which reach the badges only.
  const auto* feat = dynamic_cast<const sensor_BoostFeat*>(sensor);
  IRaceStatistics* statistics = GetStatistics();
  if (feat && statistics && feat->GetSensorType() == sensor_BoostFeat::LANDING_ZONE) {
    statistics->AddStatistic("LANDING_ZONE", 1.0f);
  }
}

void GameModeKelvo::OnRacerBadgeEvent(IRaceModeRacer* racer, int kind) {
  if (!IsPlayerVehicle(racer)) return;
  if (IRaceExperienceBadges* badges = GetExperienceBadges()) badges->OnBadgeEvent(kind);
  IRaceStatistics* statistics = GetStatistics();
  if (!statistics) return;
  // Adds to the same statistic as OnRacerSensor does for a landing zone sensor.
  if (kind == 2) statistics->AddStatistic("LANDING_ZONE", 1.0f);
  if (kind == 0 || kind == 1 || kind == 3) statistics->AddStatistic("GATES", 1.0f);
}

void GameModeKelvo::OnRacerEvent(IRaceModeRacer* racer, int event) {
  if (!IsPlayerVehicle(racer)) return;
  if (IRaceExperienceBadges* badges = GetExperienceBadges()) badges->OnBadgeRacerEvent(event);
}

bool GameModeKelvo::IsLeadingRacer(IRaceModeRacer* racer) const {
  IRaceModeRacer* leader = nullptr;
  float best = 0.0f;
  for (IRaceModeRacer* each : m_Racers) {
    if (!each->GetController()) continue;
    const float progress = GetRacerProgress(each);
    // Strictly greater, starting from 0: nobody leads until someone has made progress, and of two
    // racers level at 0.4 the earlier one in m_Racers leads.
    if (progress > best) {
      best = progress;
      leader = each;
    }
  }
  return racer && racer == leader;
}
