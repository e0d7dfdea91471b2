/*
 * Turns the finished race into one title key, one outcome sound and the id of the screen that
 * follows. The start of the entry animation schedules DoTransIn, which has ChooseTitle work all
 * three out from the game mode and then plays the sounds and animations. The end of the entry
 * animation hands the key to the next screen and switches to it. m_bTitleChosen ties the two
 * together: if the animation ends before the delayed call, the title is chosen on the spot. Hiding
 * the screen cancels a call still waiting.
 */
#include "race/Menus/Results/MenuInGameResultInfo.h"

#include <cwctype>
#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Network/NetFaces.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/services/tools.h"
#include "race/GameModes/Challenges/GameModeKelvoTimeChallenge.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/GameModes/Multiplayer/GameModeKelvoFreeRaceMultiplayer.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Progression/Online/Leaderboard.h"
#include "race/RaceCar/RaceCar.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<MenuInGameResultInfo> MenuInGameResultInfo::s_RTTI("MenuInGameResultInfo",
                                                                   MenuInGameResultInfo::kClassId, &NoRTTIFields,
                                                                   &MenuInGameResultBase::s_RTTI);
namespace {
// This object is also the handle by which the delayed call is scheduled and cancelled. s_RTTI is
// defined above it in the same file and is therefore constructed first.
const CRTTIVoidMethod g_ResultInfoDoTransIn(&MenuInGameResultInfo::s_RTTI, "DoTransIn",
                                            &ScriptMethod<MenuInGameResultInfo, &MenuInGameResultInfo::DoTransIn>);
// The script name "RestartRace" leads to RestartRaceOfMode here, not to the virtual RestartRace of
// the base.
const CRTTIVoidMethod g_ResultInfoRestartRace(
    &MenuInGameResultInfo::s_RTTI, "RestartRace",
    &ScriptMethod<MenuInGameResultInfo, &MenuInGameResultInfo::RestartRaceOfMode>);

constexpr uint32_t kPostUpdateOnly = 0x2000000;
constexpr int kLookingAtResults = 5;
constexpr float kNoLapTime = 900.0f;
constexpr const char* kNotFinishedKey = "&MResultInfo_Place_10&";
constexpr const char* kFirstPlaceKey = "&MResultInfo_Place_1&";
constexpr const char* kTryAgainKey = "&MResultInfo_TryAgain&";
constexpr const char* kSimpleRaceLayout = "MenuInGameResultSimpleRace.xui";
constexpr const char* kExperienceLayout = "MenuInGameAcomplishments.xui";

// One outcome's sounds, found by the value ChooseTitle returns.
struct OutcomeSounds {
  int sound;
  const char* jingle;
  const char* commentator;
};
// The neutral outcome has no row on purpose: it falls through to the neutral jingle and no
// commentator line.
constexpr OutcomeSounds kOutcomeSounds[] = {
    {1, "hud_position_WIN.wav", "commentator_you_won.wav"},
    {2, "hud_position_2nd.wav", "commentator_you_second.wav"},
    {3, "hud_position_3nd.wav", "commentator_you_third.wav"},
    {MenuInGameResultInfo::kSoundTryAgain, "hud_position_TRY_AGAIN.wav", "commentator_try_again.wav"},
};
constexpr const char* kNeutralJingle = "hud_position_info_00.wav";

// Works one character at a time, so the length never changes; which letters have a capital depends
// on the C locale.
std::wstring UpperCaseOf(const std::wstring& text) {
  std::wstring upper(text);
  for (wchar_t& c : upper) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  return upper;
}

// Without the tools service the key itself is widened, so the title shows the key instead of
// staying empty.
std::wstring Translated(const char* key) {
  if (g_pTools) return std::wstring(g_pTools->TranslateText(key).c_str());
  return std::wstring(key, key + std::char_traits<char>::length(key));
}

// Places count from zero and keys from one: place 0 gives "&MResultInfo_Place_1&", or
// "&MResultInfo_Place_1_Mpl&" in a network game.
std::string PlaceKey(int place, bool network) {
  return "&MResultInfo_Place_" + std::to_string(place + 1) + (network ? "_Mpl" : "") + "&";
}
}  // namespace

const char* MenuInGameResultInfo::JingleOf(int sound) {
  for (const OutcomeSounds& row : kOutcomeSounds) {
    if (row.sound == sound) return row.jingle;
  }
  return kNeutralJingle;
}

// Null means that nothing is said; PlayOutcome checks for it before playing.
const char* MenuInGameResultInfo::CommentatorLineOf(int sound) {
  for (const OutcomeSounds& row : kOutcomeSounds) {
    if (row.sound == sound) return row.commentator;
  }
  return nullptr;
}

MenuInGameResultInfo::MenuInGameResultInfo() {
  // The race stays in sight behind the title.
  m_aModuleFlags[0] = false;
}

// Without the group the title texts stay null. The later steps check for that, so the sounds and
// the switch still work.
void MenuInGameResultInfo::OnInit() {
  MenuInGameResultBase::OnInit();
  m_pResultGroup = dynamic_cast<IUIGroup*>(FindElement("G_Group"));
  if (!m_pResultGroup) return;
  m_pResultTitle = dynamic_cast<IUIText*>(m_pResultGroup->FindElement("T_Title"));
  m_pResultTitleGlow = dynamic_cast<IUIText*>(m_pResultGroup->FindElement("T_TitleGlow"));
}

void MenuInGameResultInfo::Show(void* data) {
  MenuInGameResultBase::Show(data);
  if (INetPlayer* local = session::GetLocalPlayer()) local->SetPlayerState(kLookingAtResults);
  // The flag keeps the handler registered once even if Show runs again before OnHide, which takes
  // it off and clears the flag.
  if (!m_bFrameHandler) RegisterFrameHandler(kPostUpdateOnly);
  m_bFrameHandler = true;
}

// A title call still waiting is dropped, or its jingle would play after the screen has gone.
void MenuInGameResultInfo::HideScreen(bool immediate) {
  MenuInGameResultBase::HideScreen(immediate);
  DisableCallMethod(&g_ResultInfoDoTransIn);
}

void MenuInGameResultInfo::OnHide() {
  MenuInGameResultBase::OnHide();
  if (m_bFrameHandler) UnregisterFrameHandler();
  m_bFrameHandler = false;
}

// The flag is cleared for each entry, so a screen shown again chooses its title from the race just
// ended and not from the one before.
void MenuInGameResultInfo::OnTransInStart() {
  MenuInGameResultBase::OnTransInStart();
  m_bTitleChosen = false;
  CallMethodIn(&g_ResultInfoDoTransIn, kTitleDelay);
}

void MenuInGameResultInfo::OnTransOutStart() {
  MenuInGameResultBase::OnTransOutStart();
  if (!m_pResultGroup) return;
  const int frame = GetNFIdByName("TransOutH");
  for (IUIElement* child : GetChildren()) child->JumpToNamedFrame(frame, 0.0);
}

// Reached from the delayed call or, if the animation ends first, from OnNamedFrame. Cancelling the
// call here keeps the sounds from playing a second time.
void MenuInGameResultInfo::DoTransIn() {
  DisableCallMethod(&g_ResultInfoDoTransIn);
  m_bTitleChosen = true;
  PlayOutcome(ChooseTitle());
  if (m_pResultGroup) {
    const int frame = GetNFIdByName("TransInH");
    for (IUIElement* child : m_pResultGroup->GetChildren()) child->JumpToNamedFrame(frame, 0.0);
  }
  JumpToNamedFrame(GetNFIdByName("TransInG"), 0.0);
}

// Starts from the neutral sound and a title by place, which each mode then overrides where needed.
// Without a race mode it returns at once, and the former key and next screen stay.
int MenuInGameResultInfo::ChooseTitle() {
  int sound = kSoundNeutral;
  GameModeKelvo* mode = RaceMode();
  if (!mode) return sound;
  const bool network = IsNetworkGame();
  const KelvoMenuScreenIds& ids = g_KelvoMenuScreenIds;
  m_nNextScreenId = network ? ids._UI_NET_RESULT_SIMPLE_RACE : ids._UI_RESULT_SIMPLE_RACE;
  const int experience = network ? ids._UI_NET_ACOMPLISHMENTS : ids._UI_ACOMPLISHMENTS;
  if (m_pResultGroup) m_pResultGroup->SetVisible(true);
  auto* local = dynamic_cast<RaceCar*>(mode->GetLocalRacer());
  const int place = local ? local->GetPlace() : -1;
  const bool finished = IsRacerFinished(local);
  const bool failed = mode->IsFailed();
  std::string key = kNotFinishedKey;
  // A racer who has not finished keeps the not-finished key, whatever place the car reports.
  if (finished) key = PlaceKey(place, network);
  switch (mode->GetGameModeType()) {
    case race_mode::kModeStuntChallenge:
      if (failed) {
        sound = kSoundTryAgain;
        key = kTryAgainKey;
      } else {
        key = "&MResultInfo_StuntChallenge&";
      }
      break;
    case race_mode::kModeTimeChallenge: {
      m_nNextScreenId = experience;
      auto* challenge = dynamic_cast<GameModeKelvoTimeChallenge*>(mode);
      // A mode object of another type counts as having time left and so as a success.
      const bool timeLeft = !challenge || challenge->GetTimeLeft() > 0.0f;
      sound = timeLeft ? 1 : kSoundTryAgain;
      key = timeLeft ? kFirstPlaceKey : kNotFinishedKey;
      break;
    }
    case race_mode::kModeFreeRace:
      if (auto* free = dynamic_cast<GameModeKelvoFreeRaceMultiplayer*>(mode)) {
        // While the session still runs, the title tells whether the last lap was a new best. The
        // mark is read before it is cleared, so the same lap is not announced twice.
        if (free->GetRemainingTime() > 0.0f && !free->IsTimeOver()) {
          key = free->IsLocalBestLap() ? "&MResultInfo_NewBestTime&" : kTryAgainKey;
          free->ClearLocalBestLap();
        } else if (mode->GetRacerBestLapTime(local) >= kNoLapTime) {
          // At 900 or more there is no lap to rank, so the title only says that the race is over;
          // at 899 the title by place remains.
          key = "&RACE_FINISHED&";
        }
      }
      break;
    case race_mode::kModeTimeAttack:
      // A win keeps the place key set above and changes only the sound; any other result replaces
      // both.
      if (!failed && place == 0) {
        sound = 1;
      } else {
        sound = kSoundTryAgain;
        key = kTryAgainKey;
      }
      break;
    case race_mode::kModeGateChallenge:
    case race_mode::kModeGhostChallenge:
      m_nNextScreenId = experience;
      sound = !failed && place == 0 ? 1 : kSoundTryAgain;
      key = !failed && place == 0 ? "&MResultInfo_ChallengeComplited&" : kTryAgainKey;
      break;
    default:
      // Places 0 to 2 give sounds 1 to 3. Fourth place, 3 here, gets the try-again sound, yet its
      // title still names the place.
      sound = failed || !finished || place < 0 || place > 2 ? kSoundTryAgain : place + 1;
      break;
  }
  m_TitleKey = key;
  ApplyTitle();
  return sound;
}

// The title is translated and capitalised here, while the glow is given the key itself.
void MenuInGameResultInfo::ApplyTitle() {
  if (m_pResultTitle) m_pResultTitle->SetTextExplicit(UpperCaseOf(Translated(m_TitleKey.c_str())).c_str());
  if (m_pResultTitleGlow) m_pResultTitleGlow->SetText(m_TitleKey.c_str());
}

void MenuInGameResultInfo::PlayOutcome(int sound) {
  SoundPlaySound2D(this, JingleOf(sound), false, 1.0f, kJingleGroup, 0);
  if (const char* line = CommentatorLineOf(sound)) SoundPlayExclusive(line, this, true);
}

void MenuInGameResultInfo::OnPostUpdate() {
  MenuInGameResultBase::OnPostUpdate();
  auto* menu = dynamic_cast<MainMenuModule*>(g_GameMenuModules.mainMenuModule);
  if (menu && menu->GetMenuState() == 2) Leaderboard::RequestInitialRead(this);
  // The title's scale animation scales its letters too.
  for (IUIText* text : {m_pResultTitle, m_pResultTitleGlow}) {
    if (text) text->SetFontScale(text->GetScale().x);
  }
}

void MenuInGameResultInfo::OnNamedFrame(int frame, IUIElementTimeLine* timeline) {
  // Either frame name counts as the end of the entry, so the switch does not depend on which one
  // the layout's timeline carries.
  if (frame == GetNFIdByName("EndTransInG") || frame == engine::ui::kNFEndTransIn) {
    // A layout whose entry is shorter than the title's delay ends before the
    // title was chosen: it is chosen now, so the switch takes this race's.
    if (!m_bTitleChosen) DoTransIn();
    SwitchToNextScreen();
  }
  MenuInGameResultBase::OnNamedFrame(frame, timeline);
}

// The layout name has to match the screen id, since both are passed to the check. The data lives
// in a member because SwitchToUI gets a bare pointer, which a local holder would leave dangling on
// return.
void MenuInGameResultInfo::SwitchToNextScreen() {
  const KelvoMenuScreenIds& ids = g_KelvoMenuScreenIds;
  const bool experience = m_nNextScreenId == ids._UI_ACOMPLISHMENTS || m_nNextScreenId == ids._UI_NET_ACOMPLISHMENTS;
  auto* menu = dynamic_cast<MainMenuModule*>(g_GameMenuModules.mainMenuModule);
  const bool there = menu && menu->IdIfShowable(m_nNextScreenId, experience ? kExperienceLayout : kSimpleRaceLayout) >= 0;
  // The next screen takes the key's holder; a screen that is not there none.
  m_pNextScreenData = there ? std::make_unique<UIDataString>(m_TitleKey.c_str()) : nullptr;
  SwitchToUI(m_nNextScreenId, m_pNextScreenData.get(), 0, false, true);
}

void MenuInGameResultInfo::RestartRaceOfMode() {
  if (GameModeKelvo* mode = RaceMode()) mode->RestartRace();
}
