// The bomb race as it runs: the lottery, passing bombs on, fuses and
// protections every frame, the racers' events and the HUD lines.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/Random.h"
#include "foundation/RuntimeRand.h"
#include "games/GameEngine/GameClassLookup.h"
#include "platform/engine/level/control_object.h"
#include "race/GameModes/Multiplayer/GameModeKelvoDetonator.h"
#include "race/GameModes/ModeWidgetFaces.h"
#include "race/HUD/Widgets/Modes/HUDKelvoDetonator.h"

namespace {
// Drives the bombs through a race: OnPostUpdate runs the lottery, fuses, protections and pending
// bombs, while finishes, deaths, feats and other racer events take a bomb off its carrier and find
// it a new one. m_BombsInPlay is the target number; DrawBomb and PassBomb give nothing once
// carriers plus pending bombs reach it, so a bomb must be removed before it can be replaced. The
// mode in m_Tuning decides whether bombs are drawn, passed or planted on a schedule.
// StartPreparing sets the counts and timers that the frame code relies on, and the HUD methods
// read the same state.
constexpr float kBombMinPassDistance = 10.0f;
constexpr float kBombNoDistance = 1e10f;
// Far above the one second a message lasts, so an idle message timer hides nothing; for the
// lottery it outlasts the default cooldown of 12 seconds, so no draw falls due before the start.
constexpr float kBombTimerIdle = 100.0f;
constexpr float kBombMessageSeconds = 1.0f;
constexpr float kBombPi = 3.14159265358979f;
constexpr int kBombLineCountdown = 1;
constexpr int kBombLineStatus = 2;
constexpr int kBombLineMessage = 4;
constexpr int kBombLineRestart = 7;
constexpr int kBombMaxAnnounced = 3;

vec3 BombRacerPosition(IRaceModeRacer* racer) {
  IControlObject* body = racer ? racer->GetRacerBody() : nullptr;
  return body ? body->GetWorldPosition() : vec3();
}

std::wstring BombFillNames(std::wstring text, const std::vector<std::wstring>& names) {
  size_t at = 0;
  for (const std::wstring& name : names) {
    // Searching resumes behind the name just inserted, so a "%s" inside a racer's name is not
    // taken for a marker. Names without a marker left are appended: "Bomb: %s" with A and B
    // becomes "Bomb: A B".
    const size_t marker = text.find(L"%s", at);
    if (marker == std::wstring::npos) {
      text += L" " + name;
      at = text.size();
      continue;
    }
    text.replace(marker, 2, name);
    at = marker + name.size();
  }
  return text;
}

std::wstring BombOneDecimal(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(value));
  std::wstring text;
  // The formatted number is plain ASCII, so widening it character by character is enough. A value
  // of 4.26 becomes "4.3".
  for (const char* c = buffer; *c; ++c) text += static_cast<wchar_t>(*c);
  return text;
}
}  // namespace

int GameModeKelvoDetonator::TargetKindOf(int mode) {
  switch (mode) {
    case kBombTarsk:
      return kPassNearest;
    case kBombPassBack:
      return kPassBehind;
    case kBombPassFront:
      return kPassAhead;
    default:
      // In the other modes PassBomb finds nobody: a feat just sheds the bomb, and the lottery or
      // the schedule brings the next one.
      return kPassNone;
  }
}

// ---- the lottery ----

int GameModeKelvoDetonator::PickBombIndex() {
  // The list must not be empty, as the draws divide by n; DrawBomb checks that first.
  const int n = static_cast<int>(m_Racers.size());
  const float p = m_Tuning.spBombProbability;
  if (p == 1.0f) return RuntimeRand() % n;
  const auto local = std::find(m_Racers.begin(), m_Racers.end(), m_LocalRacer);
  const int player = local == m_Racers.end() ? -1 : static_cast<int>(local - m_Racers.begin());
  // Every other racer weighs 100 and the player p times 100. With 8 racers and p = 0.5 the modulus
  // is 750, and about the top 50 values pick the player: roughly 1 in 15, against 2 in 15 for each
  // of the others.
  const int modulus = static_cast<int>((static_cast<float>(n) + p - 1.0f) * 100.0f);
  // A lone racer with almost no weight leaves nothing to weigh: a plain draw.
  if (modulus <= 0) return RuntimeRand() % n;
  const int r = RuntimeRand() % modulus;
  if (static_cast<float>(r) * 0.01f >= static_cast<float>(n - 1) && player >= 0) return player;
  // Redrawing until the player is missed cannot hang: with the player as sole racer the test above
  // has already returned. A player absent from the list has index -1, which no draw equals.
  int index = RuntimeRand() % n;
  while (index == player) index = RuntimeRand() % n;
  return index;
}

IRaceModeRacer* GameModeKelvoDetonator::DrawBomb() {
  if (m_Racers.empty()) return nullptr;
  // Pending bombs count as handed out, otherwise a delayed bomb would be drawn again on each call
  // until it arrived.
  if (static_cast<int>(m_Carriers.size()) + CountPendingBombs() >= m_BombsInPlay) return nullptr;
  const int mode = m_Tuning.mode;
  if (mode == kBombScheduled) return nullptr;
  if (mode == kBombRandomScheduled) {
    // The timer is wound up before the draw, so when DrawBomb is called several times in one frame
    // just the first call gives bombs in this mode.
    if (m_LotteryTimer > 0.0f) return nullptr;
    m_LotteryTimer = m_Tuning.bombLotteryInterval;
  }
  if (mode == kBombPassBack) {
    // The list is in place order, so the bomb starts with the frontmost eligible racer and is then
    // passed backward by feats.
    const auto first = std::find_if(m_Racers.begin(), m_Racers.end(), [this](auto* r) { return IsEligible(r); });
    if (first == m_Racers.end()) return nullptr;
    IRaceModeRacer* chosen = *first;
    PlantBomb(chosen);
    return chosen;
  }
  const int draws = mode == kBombRandomScheduled ? m_DrawCount : 1;
  const int attempts = static_cast<int>(m_Racers.size()) + 1;
  std::vector<IRaceModeRacer*> given;
  for (int draw = 0; draw < draws; ++draw) {
    IRaceModeRacer* chosen = nullptr;
    // Random picks may keep hitting racers who are not eligible, so they are limited to n + 1,
    // after which the first eligible racer in place order is taken.
    for (int attempt = 0; attempt < attempts && !chosen; ++attempt) {
      IRaceModeRacer* racer = m_Racers[static_cast<size_t>(PickBombIndex())];
      if (IsEligible(racer)) chosen = racer;
    }
    if (!chosen) {
      const auto first = std::find_if(m_Racers.begin(), m_Racers.end(), [this](auto* r) { return IsEligible(r); });
      if (first != m_Racers.end()) chosen = *first;
    }
    if (!chosen) continue;
    PlantBomb(chosen);
    given.push_back(chosen);
  }
  if (mode == kBombRandomScheduled && !given.empty()) {
    AnnounceBombs(given);
    // Sets how many bombs the next lottery draws, at least 1 and at most the tuned maximum. With 3
    // in play, 1 carried and a maximum of 2 the next draw gives 2; with all 3 carried it is 1.
    const int missing = m_BombsInPlay - static_cast<int>(m_Carriers.size());
    m_DrawCount = std::max(1, std::min(m_Tuning.bombLotteryMaxDrawCount, missing));
  }
  return nullptr;
}

void GameModeKelvoDetonator::AnnounceBombs(const std::vector<IRaceModeRacer*>& given) {
  if (!GetDetonatorWidget()) return;
  const int k = static_cast<int>(given.size());
  std::wstring text;
  // Texts are looked up by number, such as "&Detonator_BombGivenTo2&" for two racers, up to three.
  // Beyond that the line is shown empty.
  if (k <= kBombMaxAnnounced) {
    std::vector<IRaceModeRacer*> order = given;
    const auto local = std::find(order.begin(), order.end(), m_LocalRacer);
    // Puts the player's name first, working on a copy so that the caller's list keeps its order.
    if (local != order.end()) std::iter_swap(order.begin(), local);
    std::vector<std::wstring> names;
    for (IRaceModeRacer* racer : order) {
      names.push_back(IsPlayerVehicle(racer) ? TextOf("&Detonator_You&") : racer->GetRacerName());
    }
    const std::string key = "&Detonator_BombGivenTo" + std::to_string(k) + "&";
    text = BombFillNames(TextOf(key.c_str()), names);
  }
  ShowLine(kBombLineMessage, text);
  m_MessageTimer = 0.0f;
}

// ---- passing bombs on ----

IRaceModeRacer* GameModeKelvoDetonator::PassBomb(float x, float y, float z, int targetKind, IRaceModeRacer* from) {
  // The giver's bomb must be gone before this call; while it still counted, a full field would
  // make each pass fail.
  if (static_cast<int>(m_Carriers.size()) + CountPendingBombs() >= m_BombsInPlay) return nullptr;
  IRaceModeRacer* found = nullptr;
  if (targetKind == kPassNearest) {
    float best = kBombNoDistance;
    for (IRaceModeRacer* racer : m_Racers) {
      if (!IsEligible(racer)) continue;
      const float distance = (BombRacerPosition(racer) - vec3(x, y, z)).Length();
      // The minimum distance also excludes the giver, who stands at distance 0 and may be eligible
      // again after losing the bomb.
      if (distance <= kBombMinPassDistance || distance >= best) continue;
      best = distance;
      found = racer;
    }
  }
  const auto fromAt = std::find(m_Racers.begin(), m_Racers.end(), from);
  if (from && fromAt != m_Racers.end()) {
    const int place = static_cast<int>(fromAt - m_Racers.begin());
    const int count = static_cast<int>(m_Racers.size());
    if (targetKind == kPassBehind) {
      // Starts one place behind the giver and takes the closest eligible racer: from index 3 of 8
      // it tries 4 to 7, and the search ahead tries 2 down to 0. The last racer has nobody behind,
      // which gives null.
      for (int i = place + 1; i < count && !found; ++i) {
        if (IsEligible(m_Racers[static_cast<size_t>(i)])) found = m_Racers[static_cast<size_t>(i)];
      }
    }
    if (targetKind == kPassAhead) {
      for (int i = place - 1; i >= 0 && !found; --i) {
        if (IsEligible(m_Racers[static_cast<size_t>(i)])) found = m_Racers[static_cast<size_t>(i)];
      }
    }
  }
  if (found) PlantBomb(found);
  return found;
}

void GameModeKelvoDetonator::ShowBombPassed(IRaceModeRacer* from, IRaceModeRacer* to) {
  IRaceModeRacer* viewed = GetViewedRacer();
  // The icon shows a direction just when the viewed racer gave the bomb away; in the other cases
  // it is cleared, as it is for a shed bomb in kBombRandomScheduled.
  if (HUDKelvoBombSkip* icon = GetBombIcon()) {
    int state = HUDKelvoBombSkip::kClearText;
    if (from == viewed && to) {
      state = GetRacerProgress(from) > GetRacerProgress(to) ? HUDKelvoBombSkip::kSkippedBackward
                                                            : HUDKelvoBombSkip::kSkippedForward;
    } else if (from == viewed) {
      state = m_Tuning.mode == kBombRandomScheduled ? HUDKelvoBombSkip::kClearText : HUDKelvoBombSkip::kSkippedDown;
    }
    icon->ShowEvent(state, false);
  }
  // A text appears just when the viewed racer is the giver or the receiver, and it names the other
  // one. Resetting the message timer starts its one second on screen.
  if (from && from == viewed && to) {
    ShowLine(kBombLineMessage, BombFillNames(TextOf("&Detonator_PassedBombTo&"), {to->GetRacerName()}));
    m_MessageTimer = 0.0f;
  } else if (to && to == viewed && from) {
    ShowLine(kBombLineMessage, BombFillNames(TextOf("&Detonator_ReceivedBombFrom&"), {from->GetRacerName()}));
    m_MessageTimer = 0.0f;
  }
}

void GameModeKelvoDetonator::OnFeat(IRaceModeRacer* racer, int feat, int value, bool penalised, bool deferred) {
  GameModeKelvoSimpleRace::OnFeat(racer, feat, value, penalised, deferred);
  if (!racer || !HasBomb(racer)) return;
  // Frees a place in the bomb count, without which PassBomb would refuse when all bombs are out.
  RemoveBomb(racer);
  if (m_Tuning.mode != kBombRandomScheduled && IsPlayerVehicle(racer)) HideLine(kBombLineMessage);
  // Protection before the pass keeps this racer from being eligible again at once.
  if (!m_Tuning.allowBombAfterBoostfeat || m_Tuning.mode == kBombScheduled) SetProtection(racer, 0.0f);
  const vec3 at = BombRacerPosition(racer);
  IRaceModeRacer* to = PassBomb(at.x, at.y, at.z, TargetKindOf(m_Tuning.mode), racer);
  ShowBombPassed(racer, to);
}

// ---- every frame ----

void GameModeKelvoDetonator::ExplodeFirstSpentFuse(float step) {
  for (size_t i = 0; i < m_Carriers.size(); ++i) {
    m_Fuses[i] -= step;
    if (m_Fuses[i] > 0.0f) continue;
    // Kept in a local because RemoveBomb changes the list. For the same reason the loop returns
    // after one explosion, and later fuses burn on in the next frame.
    IRaceModeRacer* carrier = m_Carriers[i];
    RemoveBomb(carrier);
    carrier->Respawn(race_mode::kRespawnDamage, true, true);
    if (IsPlayerVehicle(carrier)) {
      auto* badges = dynamic_cast<IRaceExperienceBadges*>(FindOrCreate(mode_widgets::kExperienceManager));
      if (badges) badges->OnPlayerBombed();
    }
    // Set before the draw so that the racer who just exploded is not picked again. In
    // kBombRandomScheduled the replacement waits for the lottery timer instead.
    SetProtection(carrier, 0.0f);
    if (m_Tuning.mode != kBombRandomScheduled) DrawBomb();
    return;
  }
}

void GameModeKelvoDetonator::RunProtections(float step) {
  for (size_t i = 0; i < m_Protected.size(); ++i) {
    m_ProtectionLeft[i] -= step;
    if (m_ProtectionLeft[i] > 0.0f) continue;
    RemoveProtection(m_Protected[i]);
    return;
  }
}

void GameModeKelvoDetonator::RunPendingBombs(float step) {
  // Iterates over a copy, so whatever PlantBomb sets off cannot disturb the loop; the pending
  // entry is looked up afresh for each racer.
  const std::vector<IRaceModeRacer*> racers = m_Racers;
  for (IRaceModeRacer* racer : racers) {
    const auto found = m_PendingBombs.find(racer);
    if (found == m_PendingBombs.end() || !found->second.pending) continue;
    found->second.secondsLeft -= step;
    if (found->second.secondsLeft <= 0.0f) PlantBomb(racer);
  }
}

void GameModeKelvoDetonator::OnPostUpdate() {
  GameModeKelvoSimpleRace::OnPostUpdate();
  if (!IsRacing()) return;
  const float step = m_RaceStep;
  m_ReplantTimer -= step;
  // The lottery clock runs just while a bomb is missing. DrawBomb winds it up again in
  // kBombRandomScheduled alone; in the other drawing modes a spent clock lets a missing bomb be
  // drawn on the next frame.
  if (static_cast<int>(m_Carriers.size()) + CountPendingBombs() < m_BombsInPlay) {
    m_LotteryTimer -= step;
    if (m_LotteryTimer <= 0.0f) DrawBomb();
  }
  if (m_InitialCooldownLeft > 0.0f) {
    m_InitialCooldownLeft -= step;
    if (m_InitialCooldownLeft <= 0.0f) {
      // Replaces the idle value at the moment the cooldown ends. With a positive interval the loop
      // below gives nothing in kBombRandomScheduled, whose first draw comes one interval later.
      m_LotteryTimer = m_Tuning.bombLotteryInterval;
      for (int i = 0; i < m_BombsInPlay; ++i) DrawBomb();
    }
  }
  // Runs before the fuses burn, while carriers and fuses are still the ones the frame began with.
  if (IRaceBombVisuals* visuals = GetBombVisuals()) {
    for (size_t i = 0; i < m_Carriers.size(); ++i) {
      visuals->UpdateBomb(m_Carriers[i]->GetRacerObject(), m_Fuses[i], m_Tuning.bombFuseTime);
    }
  }
  ExplodeFirstSpentFuse(step);
  RunProtections(step);
  const int carriers = static_cast<int>(m_Carriers.size());
  // The shortfall is taken from a count made before the loop, so planting does not shorten it: 3
  // in play and 1 carried means 2 draws. DrawBomb counts pending bombs itself and stops when the
  // number is full.
  if (carriers < m_BombsInPlay && m_ReplantTimer < 0.0f && m_InitialCooldownLeft <= 0.0f) {
    m_ReplantTimer = m_Tuning.bombReplantInitialCooldown;
    for (int i = 0; i < m_BombsInPlay - carriers; ++i) DrawBomb();
  }
  RunPendingBombs(step);
  // From the end of the cooldown this runs each frame, so in this mode a racer's protection
  // running out is what brings the next bomb.
  if (m_Tuning.mode == kBombScheduled && m_InitialCooldownLeft < 0.0f) PlantBombOnAllEligible();
}

// ---- the race around the bombs ----

void GameModeKelvoDetonator::StartPreparing() {
  GameModeKelvoSimpleRace::StartPreparing();
  // The count comes before GetBombCount, which depends on the racers still racing.
  m_RacersStillRacing = GetRacerCount();
  CreateRacerEffects();
  m_BombsInPlay = GetBombCount();
  m_InitialCooldownLeft = m_Tuning.initialCooldown;
  m_ReplantTimer = m_Tuning.bombReplantInitialCooldown;
  ClearBombState();
  m_MessageTimer = kBombTimerIdle;
  m_LotteryTimer = kBombTimerIdle;
  m_DrawCount = m_Tuning.bombLotteryMaxDrawCount;
  // A random draw of 0.5 with the default cooldown gives 12 + 2 * 0.5 = 13 seconds of protection.
  if (m_Tuning.mode != kBombScheduled) return;
  // Staggered, so the first bombs do not all arrive in one frame.
  for (IRaceModeRacer* racer : m_Racers) SetProtection(racer, m_Tuning.initialCooldown + 2.0f * RaceRandom().Float(1.0f));
}

void GameModeKelvoDetonator::ResetForRestart() {
  DestroyRacerEffects();
  CreateRacerEffects();
  ClearBombState();
  m_DrawCount = m_Tuning.bombLotteryMaxDrawCount;
  m_MessageTimer = kBombTimerIdle;
  m_LotteryTimer = kBombTimerIdle;
  HideLine(kBombLineRestart);
  GameModeKelvoSimpleRace::ResetForRestart();
}

void GameModeKelvoDetonator::OnRacerFinished(IRaceModeRacer* racer, float time) {
  // The core takes no second finish from a racer; neither does the count.
  const bool counted = racer && HasRacer(racer) && !(racer->HasFinished() && racer->IsFinishedMarked());
  if (racer && HasBomb(racer)) {
    // The bomb is taken and the finisher protected before the draw, so it cannot come back to the
    // same racer. DrawBomb returns a racer in kBombPassBack alone, so a pass is shown just in that
    // mode.
    RemoveBomb(racer);
    SetProtection(racer, 0.0f);
    if (IRaceModeRacer* to = DrawBomb()) ShowBombPassed(racer, to);
  }
  // Otherwise RunPendingBombs would go on to plant a bomb on a racer who is already through.
  if (racer) ClearPendingBomb(racer);
  GameModeKelvoSimpleRace::OnRacerFinished(racer, time);
  if (!counted) return;
  --m_RacersStillRacing;
  // Lowered after the finish is counted. If more bombs are then carried than wanted, none is taken
  // away; draws and passes simply give nothing until enough have gone.
  m_BombsInPlay = GetBombCount();
}

void GameModeKelvoDetonator::OnRacerDied(IRaceModeRacer* racer) {
  if (!racer) return;
  if (HasBomb(racer)) {
    RemoveBomb(racer);
    // Protects before drawing, as with a finish, so the replacement goes to somebody else.
    SetProtection(racer, 0.0f);
    DrawBomb();
  }
  ClearPendingBomb(racer);
}

void GameModeKelvoDetonator::OnRacerEvent(IRaceModeRacer* racer, int event) {
  if (racer) {
    // Protection is given even to a racer without a bomb, unlike at a finish or a death, and
    // before the draw so that a lost bomb does not return.
    SetProtection(racer, 0.0f);
    if (HasBomb(racer)) {
      RemoveBomb(racer);
      DrawBomb();
    }
    ClearPendingBomb(racer);
  }
  GameModeKelvoSimpleRace::OnRacerEvent(racer, event);
}

void GameModeKelvoDetonator::OnRaceEnd() {
  GameModeKelvoSimpleRace::OnRaceEnd();
  DestroyRacerEffects();
}

void GameModeKelvoDetonator::AfterLocalFinish() {
  if (m_LocalRacer && m_Preparation) UploadRaceStatistic(1);
  GameModeKelvoSimpleRace::AfterLocalFinish();
}

// ---- HUD ----

std::wstring GameModeKelvoDetonator::BuildRaceStatusLine() const {
  std::wstring line;
  for (IRaceModeRacer* racer : m_Racers) {
    wchar_t mark = L'O';
    // The first match wins, so a finisher who is still protected shows "P" and turns to "F" once
    // the protection ends. A player in the lead with a bomb, then a protected and a plain racer,
    // gives ">B<PO".
    if (racer->IsDead()) {
      mark = L'X';
    } else if (HasBomb(racer) || IsBombPending(racer)) {
      mark = L'B';
    } else if (IsProtected(racer)) {
      mark = L'P';
    } else if (racer->HasFinished()) {
      mark = L'F';
    }
    if (IsPlayerVehicle(racer)) {
      line += L'>';
      line += mark;
      line += L'<';
    } else {
      line += mark;
    }
  }
  return line;
}

void GameModeKelvoDetonator::UpdateHUD() {
  GameModeKelvoSimpleRace::UpdateHUD();
  if (m_Tuning.showRaceStatusInfo) ShowLine(kBombLineStatus, BuildRaceStatusLine());
  UpdateDetonatorMessages();
  if (m_MessageTimer < kBombMessageSeconds) {
    m_MessageTimer += GetTimeDelta();
    // Announcements stay one second.
    if (m_MessageTimer >= kBombMessageSeconds) HideLine(kBombLineMessage);
  }
  if (m_LocalRacer && HasBomb(m_LocalRacer)) UpdateBombPulse();
}

void GameModeKelvoDetonator::UpdateDetonatorMessages() {
  IRaceModeRacer* local = m_LocalRacer;
  if (m_Tuning.mode == kBombRandomScheduled) {
    const bool missing = static_cast<int>(m_Carriers.size()) + CountPendingBombs() < m_BombsInPlay;
    const bool soon = m_LotteryTimer >= 0.0f && m_LotteryTimer < m_Tuning.bombLotteryCountdown;
    // A protected player still sees the countdown if the protection ends by the time of the draw:
    // 3 seconds left against a timer of 4.2 counts as open, 6 seconds does not.
    const bool open = local && (!IsProtected(local) || GetProtectionLeft(local) <= m_LotteryTimer) &&
                      !HasBomb(local) && !IsBombPending(local) && !local->HasFinished() && !local->IsDead();
    if (missing && soon && open) {
      ShowLine(kBombLineCountdown, TextOf("&Detonator_NextRandomBombIn&") + BombOneDecimal(m_LotteryTimer));
      return;
    }
  } else if (local && IsBombPending(local)) {
    ShowLine(kBombLineCountdown, TextOf("&Detonator_TimeToBomb&") + BombOneDecimal(GetPendingSecondsLeft(local)));
    return;
  }
  HideLine(kBombLineCountdown);
}

void GameModeKelvoDetonator::UpdateBombPulse() {
  m_PulsePhase += GetTimeDelta();
  const float fuse = m_Tuning.bombFuseTime;
  // The burnt share of the fuse, 0 when fresh and 1 when spent; a fuse time of 0 counts as spent,
  // which avoids dividing by zero.
  const float burnt = fuse > 0.0f ? (fuse - GetFuseLeft(m_LocalRacer)) / fuse : 1.0f;
  const float t = std::clamp(burnt, 0.0f, 1.0f);
  // The pulse quickens from 0.1 to 2 beats a second as the fuse burns; half burnt it is 0.1 + 1.9
  // * 0.5 = 1.05. The quarter turn back makes phase 0 start at opacity 0, and the rest maps the
  // sine from -1..1 to 0..1.
  const float pulse = (std::sin(2.0f * kBombPi * (0.1f + 1.9f * t) * m_PulsePhase - kBombPi / 2.0f) + 1.0f) * 0.5f;
  if (HUDKelvoBombSkip* icon = GetBombIcon()) icon->SetReceiveOpacity(pulse);
}
