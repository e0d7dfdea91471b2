/*
 * Builds the tip by weighted draws: a builder picks a text key, has it translated and, for some
 * keys, fills in a number or the name of a control. PickRaceHint chooses the builder and draws
 * again while the result is empty or repeats the last tip, so a builder reports failure simply by
 * returning an empty string. The choices come from the caller's stream, and how many draws one tip
 * takes varies with the rejections.
 */
#include "race/Progression/Stats/RaceHints.h"

#include <cstdint>
#include <string>

#include "foundation/RuntimeRand.h"
#include "foundation/TextUtils.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Input/InputActions.h"
#include "platform/engine/services/tools.h"
#include "race/BoostFeats/BoostFeatDefinition.h"
#include "race/Game/KelvoGame.h"
#include "race/Progression/Stats/KelvoStatisticsManager.h"

namespace {

// The number shown is the statistic's total times the factor; a row qualifies while minimum <=
// number < maximum.
struct FactRow {
  const char* key;
  int statistic;
  double factor, minimum, maximum;  // a negative maximum: none
};

constexpr FactRow kFacts[] = {
    {"&Hint_TraveledOnGround_Manhattan&", STAT_TRAVELLED_DIST_ON_GROUND, 4.637100681780596e-05, 1.0, -1.0},
    {"&Hint_TraveledOnGround_HooverDam&", STAT_TRAVELLED_DIST_ON_GROUND, 0.00263713071679447, 1.0, -1.0},
    {"&Hint_TraveledOnGround_CentralPark&", STAT_TRAVELLED_DIST_ON_GROUND, 0.0002485484702588029, 1.0, -1.0},
    {"&Hint_TraveledOnGround_Colosseum&", STAT_TRAVELLED_DIST_ON_GROUND, 0.00847457627118644, 1.0, -1.0},
    {"&Hint_TraveledOnGround_GrandCanyon&", STAT_TRAVELLED_DIST_ON_GROUND, 0.00027373179843930104, 50.0, -1.0},
    {"&Hint_TraveledOnGround_ParisLondon&", STAT_TRAVELLED_DIST_ON_GROUND, 0.00029364263691087944, 50.0, -1.0},
    {"&Hint_TraveledInTheAir_UssEnterprise&", STAT_TRAVELLED_DIST_IN_AIR, 0.0029239766081871343, 1.0, -1.0},
    {"&Hint_TraveledInTheAir_BarringerCrater&", STAT_TRAVELLED_DIST_IN_AIR, 0.0008431703204047217, 1.0, -1.0},
    {"&Hint_TraveledInTheAir_GoldenGate&", STAT_TRAVELLED_DIST_IN_AIR, 0.0005076142131979696, 1.0, -1.0},
    {"&Hint_TraveledInTheAir_Broadway&", STAT_TRAVELLED_DIST_IN_AIR, 4.438329412809019e-05, 1.0, -1.0},
    {"&Hint_PlayTime_OldFaithful&", STAT_TIME_TOTAL, 1.8518518104597374e-06, 1.0, -1.0},
    {"&Hint_PlayTime_Light&", STAT_TIME_TOTAL, 1.3157894442740239e-05, 1.0, -1.0},
    {"&Hint_PlayTime_Eggs&", STAT_TIME_TOTAL, 1.1111110862758424e-05, 1.0, -1.0},
    {"&Hint_PlayTime_KillerWhale&", STAT_TIME_TOTAL, 9.999999776482581e-05, 1.0, -1.0},
    {"&Hint_PlayTime_Cars&", STAT_TIME_TOTAL, 0.016479999631643295, 1.0, -1.0},
};

constexpr const char* kGeneralHints[] = {
    "&Hint_NarrowingTurningRadius&", "&Hint_BackFlip&",         "&Hint_FrontFlip&",
    "&Hint_MultipleFlips&",          "&Hint_Wheelie&",          "&Hint_KinectFrontFlip&",
    "&Hint_KinectBackFlip&",         "&Hint_PerfectLanding&",   "&Hint_Leaderboards&",
    "&Hint_MultiplayerNotifications&", "&Hint_AirControl&",     "&Hint_AcePlay&",
    "&Hint_KinectTurning&",
};
// Must match the length of kGeneralHints, since it bounds the index drawn into it.
constexpr int kGeneralHintCount = 13;
constexpr int kHintedFeats = 18;
constexpr int kFlipAction = 22;
// Identical or missing texts would otherwise keep the draw going for ever.
constexpr int kMaxDraws = 200;

// 0 .. n - 1.
int Draw(RuntimeRandStream& draws, int n) { return n > 0 ? draws.Next() % n : 0; }

qrv::wstring Translate(const std::string& key) {
  return g_pTools ? g_pTools->TranslateText(key.c_str()) : qrv::wstring();
}

qrv::wstring FlipActionText() {
  auto* controller = dynamic_cast<GameInputController*>(FindLiveObjectOfClass("GameInputController"));
  const InputAction* action = controller ? controller->GetAction(kFlipAction) : nullptr;
  return action ? action->GetBindingText() : qrv::wstring(L"???");
}

// Without a statistics manager the total is 0, which lies below every minimum in kFacts, so no
// fact is offered.
uint32_t GrandTotal(int statistic) {
  const auto* stats = dynamic_cast<const KelvoStatisticsManager*>(g_KelvoManagers.statisticsManager);
  return stats ? stats->GetStatistic(statistic, kStatisticAll) : 0;
}

}  // namespace

// The feat is drawn before its unlock is checked. A locked one gives an empty text, and
// PickRaceHint then draws afresh, possibly a tip of another kind.
qrv::wstring BuildBoostFeatHint(RuntimeRandStream& draws) {
  const int feat = Draw(draws, kHintedFeats);
  const auto* career = dynamic_cast<const ICareerUnlocks*>(KelvoGame::GetKelvoLogic());
  if (!career || !career->IsBoostFeatUnlocked(feat)) return qrv::wstring();
  return Translate("&Hint_BoostFeat_" + GetBoostFeatName(feat) + "&");
}

// Filters the rows first and draws among those left. With 1000 on the ground, the Hoover Dam row
// gives 2.637 and qualifies, while the Manhattan row gives 0.046 and does not.
qrv::wstring BuildFactHint(RuntimeRandStream& draws) {
  const FactRow* candidates[std::size(kFacts)];
  double scaled[std::size(kFacts)];
  int count = 0;
  for (const FactRow& row : kFacts) {
    const double value = row.factor * static_cast<double>(GrandTotal(row.statistic));
    if (!(row.minimum <= value && (row.maximum < 0.0 || row.maximum > value))) continue;
    candidates[count] = &row;
    scaled[count++] = value;
  }
  if (count == 0) return qrv::wstring();
  const int pick = Draw(draws, count);
  // The cast drops the fraction: 2.637 is shown as 2.
  const std::wstring number = std::to_wstring(static_cast<int64_t>(scaled[pick]));
  return ReplaceTextArgument(Translate(candidates[pick]->key), qrv::wstring(number.c_str()));
}

qrv::wstring BuildGeneralHint(RuntimeRandStream& draws) {
  std::string key = "&Hint_MultiplayerNotifications&";
  // Half the draws keep the multiplayer key. The other half choose among the ten keys that survive
  // the loop, that one included, so with even draws it comes up about 55 times in 100.
  if (Draw(draws, 2) != 0) {
    // The motion-control hints belong to a controller this game has not.
    do {
      key = kGeneralHints[Draw(draws, kGeneralHintCount)];
    } while (key.find("Kinect") != std::string::npos);
  }
  if (key == "&Hint_BackFlip&" || key == "&Hint_FrontFlip&") return ReplaceTextArgument(Translate(key), FlipActionText());
  return Translate(key);
}

qrv::wstring PickRaceHint(qrv::wstring& previous, RuntimeRandStream& draws) {
  for (int draw = 0; draw < kMaxDraws; ++draw) {
    // Of the 69 values, 18 go to boost feats, 15 to facts and 36 to general hints.
    const int c = Draw(draws, 69);
    const qrv::wstring hint =
        c < 18 ? BuildBoostFeatHint(draws) : c < 33 ? BuildFactHint(draws) : BuildGeneralHint(draws);
    // Compares translated texts, not keys, so two keys with the same wording count as a repeat.
    if (hint.empty() || hint == previous) continue;
    previous = hint;
    return hint;
  }
  return qrv::wstring();
}
