// What a menu looks and sounds like: its title key, the hint bar at its
// foot, the row of its menu buttons, its background music and the fade of
// the level's music.

#include <algorithm>
#include <cstring>
#include <iterator>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Menu/Screens/MainMenuScreenLinks.h"
#include "games/RoriRUR/Game/Menu/Screens/MenuCommon.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Modules/ModuleSoundLinks.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "ui/Widgets/Race/KelvoNaviHintButton.h"

// Looks up a menu's elements once and then works from the stored pointers: BindPresentation fills
// the hint buttons, the button group and the quit flag, and the layout methods read them on later
// calls. UpdateNavigationHints and LayoutNaviButtons calculate positions from the screen size or
// resolution scale, then ChainNavigation links what is visible. The music half runs on timed
// calls. A fade stores its start time and length, an update method derives the volume from the
// time elapsed, and a stop method cancels the schedule. The screen's own music and the level's
// music keep separate fade state.
#define MAIN_MENU_LOOK_METHOD(name)                          \
  const CRTTIVoidMethod g_UIMainMenuScreen##name##Method(   \
      &UIMainMenuScreen::s_RTTI, #name, &ScriptMethod<UIMainMenuScreen, &UIMainMenuScreen::name>)
// CallMethodIn, CallMethodEvery and DisableCallMethod below take the addresses of these objects,
// so a scheduled call is cancelled through the same object that scheduled it.
MAIN_MENU_LOOK_METHOD(PlayBackgroundMusic);
MAIN_MENU_LOOK_METHOD(StopBackgroundMusic);
MAIN_MENU_LOOK_METHOD(UpdateBackgroundMusicFade);
MAIN_MENU_LOOK_METHOD(OnFadeMusicUpdate);
#undef MAIN_MENU_LOOK_METHOD

namespace {

// A title row names its screen by the framework's id, or by its layout for
// the race game's own screens; a null word gives the empty title.
struct STitleRow {
  // Starts with an underscore because GetMenuTitle joins it directly behind the prefix and the
  // optional suffix.
  const char* word;
  // A pointer to member rather than a copied id, so the value is read from g_MainMenuScreenIds at
  // lookup time and the table can stay constexpr. Each row sets either this or layout, and the
  // other is null.
  int MainMenuScreenIds::*shared;
  const char* layout;
};
// Rows are tried from the top and the first one whose id equals the current screen ends the
// search, so order matters if two rows ever resolve to the same id.
constexpr STitleRow kTitles[] = {
    {"_UI_CHOOSE_MAP_MENU", nullptr, "GameChooseMapsMenu"},
    {"_UI_EVENT_MENU", nullptr, "GameEventMenu"},
    {"_UI_KELVARA_MENU", nullptr, "GameKelvaraMenu"},
    {"_UI_MULTIPLAYER_MENU", nullptr, "GameMultiplayerMenu"},
    {"_UI_LAN_MENU", nullptr, "GameLanMenu"},
    {"_UI_LAN_CREATE_GAME", &MainMenuScreenIds::_UI_LAN_CREATE_GAME, nullptr},
    {"_UI_LEADERBOARDS_MENU", nullptr, "GameLeaderboardsMenu"},
    {"_UI_MPFROMSP_MENU", nullptr, "GameMpFromSpMenu"},
    {"_UI_OPTIONS_MENU", nullptr, "GameOptionsMenu"},
    {"_UI_HOW_TO_PLAY_MENU", nullptr, "GameHowToPlayMenu"},
    {"_UI_SETTINGS_MENU", nullptr, "GameSettingsMenu"},
    {"_UI_TIME_ATTACK_MENU", nullptr, "GameTimeAttackMenu"},
    {"_UI_TOURNAMENT_MENU", nullptr, "GameTournamentMenu"},
    {"_UI_ACHIEVEMENTS_MENU", nullptr, "GameAchievementMenu"},
    {"_UI_MPL_FILTER", nullptr, "GameMenuAdvFiltering"},
    {nullptr, nullptr, "MenuNetInGamePrepareRace"},
    {"_UI_CREDITS", &MainMenuScreenIds::credits, nullptr},
    {"_UI_OPTIONS_AUDIO", &MainMenuScreenIds::optionsAudio, nullptr},
    {"_UI_OPTIONS_CONTROLS", &MainMenuScreenIds::optionsControls, nullptr},
    {"_UI_OPTIONS_VIDEO", &MainMenuScreenIds::optionsDisplay, nullptr},
    {"_UI_LAN_JOIN", &MainMenuScreenIds::multiplayerJoin, nullptr},
    {"_UI_MPL_CREATE_GAME", &MainMenuScreenIds::_UI_MPL_CREATE_GAME, nullptr},
    {"_UI_MPL", &MainMenuScreenIds::_UI_MPL, nullptr},
    {"_UI_GAMMA", &MainMenuScreenIds::gamma, nullptr},
};

// In this and the four lists below, order is priority: a screen that has both ID_SELECT and ID_OK
// gets ID_SELECT as its accept hint.
constexpr const char* kAcceptNames[] = {"ID_SELECT", "ID_OK",       "ID_CONTINUE", "B_Ok",   "B_Select", "B_Continue",
                                        "ButtonOk",  "ID_BUTTON_A", "ID_OKAY",     "B_Save", "B_Play"};
constexpr const char* kBackNames[] = {"ID_BACK", "ID_CANCEL", "B_Back", "ID_BUTTON_B", "ButtonBack", "B_SkipMovie"};
constexpr const char* kHintCNames[] = {"B_Filters", "B_MPClearQueue", "ID_GAMERCARD", "ID_GAMERCARDLB"};
constexpr const char* kHintDNames[] = {"ID_TOGGLE",   "ID_DEFAULT", "ID_RESTART",    "B_Default",
                                       "B_Restart",   "B_RestartRace", "ButtonDefault", "B_Refresh",
                                       "ID_BUTTON_Y", "B_Spectator",   "ID_SPECT",      "ID_KICK"};
constexpr const char* kHintENames[] = {"ID_UNLOCK", "ID_MULTI_SINGLE", "B_MoviesView", "ID_START_RACE", "B_Menu"};

constexpr const char* kMenuSounds[] = {
    "menu_whoosh_01.wav",          "loading_screen_whoosh_left.wav",   "loading_screen_whoosh_right.wav",
    "loading_screen_whoosh_down.wav", "zephy_menu_hit_up_down_01.wav", "menu_up_01.wav",
    "locked.wav",                  "locked_click_menu.wav",            "new_challenge_atv_menu.wav",
    "new_event_unlocked_menu.wav", "new_skill_unlocked_menu.wav",      "new_stunt_unlocked_menu.wav",
    "whoosh_left_menu.wav",        "whoosh_right_menu.wav",            "new_suit_driver_unlocked_menu.wav",
    "new_paint_unlocked_menu.wav", "new_level_reached_menu.wav",       "change_tournament_position_menu.wav",
    "new_atv_class_unlocked_menu.wav",
};

// The pad buttons a hint may answer while another control holds the focus.
constexpr int kHintPadAccept = 0xF00, kHintPadStart = 0xF07;
// The hint bar's row, in layout pixels before the vertical scale.
constexpr float kHintBarY = 630.0f;
constexpr float kHintBarStart = 0.075f, kHintBarSpacing = 0.04f;
// Engine element flag of the second byte the row's buttons carry.
constexpr uint8_t kRowButtonFlag = 0x10;
// The menu module's UI-pack states while a level runs.
constexpr int kPackInLevel = 3, kPackInLevelNet = 4;
// Seconds, used as the step of both music fades.
constexpr float kMusicStep = 0.01f;

// A missing control or presenter counts as empty text, so callers can measure the result without a
// null test of their own.
std::wstring ShownText(IUIElementControl* control, int presenter) {
  IUIText* text = control ? control->FindTextPresenter(presenter, true) : nullptr;
  return text ? text->GetShownText() : std::wstring();
}

float ResolutionScale(int axis) { return g_pGame ? g_pGame->GetScreenResolutionScale(axis) : 1.0f; }

}  // namespace

// ---- the title ---------------------------------------------------------------------------------

void UIMainMenuScreen::GetMenuTitle(std::string& out, const char* suffix) const {
  // Cleared before the first return, so a missing host or level, a negative screen id or an
  // unlisted screen leaves an empty title rather than the caller's old text.
  out.clear();
  IMainMenuScreenHost* host = GetMainMenuHost();
  ILevel* level = GetLevel();
  const int current = host ? host->GetCurrentScreenId() : -1;
  if (current < 0 || !level) return;
  for (const STitleRow& row : kTitles) {
    const int id = row.shared ? g_MainMenuScreenIds.*row.shared : level->GetUIScreenIdByScriptName(row.layout);
    if (id < 0 || id != current) continue;
    // With no suffix the credits row gives &MenuTitle_UI_CREDITS&; a suffix goes between MenuTitle
    // and the row's word.
    if (row.word) out = std::string("&MenuTitle") + (suffix ? suffix : "") + row.word + "&";
    return;
  }
}

// ---- the hint bar ------------------------------------------------------------------------------

KelvoNaviHintButton* UIMainMenuScreen::FindNaviHintButton(const char* const* names, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    // An element that has the right name but is not a KelvoNaviHintButton fails the cast, and the
    // search goes on with the next name.
    if (auto* button = dynamic_cast<KelvoNaviHintButton*>(FindElement(names[i], true))) return button;
  }
  return nullptr;
}

KelvoNaviHintButton* UIMainMenuScreen::FindAcceptHintButton() {
  return FindNaviHintButton(kAcceptNames, std::size(kAcceptNames));
}
KelvoNaviHintButton* UIMainMenuScreen::FindBackHintButton() {
  return FindNaviHintButton(kBackNames, std::size(kBackNames));
}
KelvoNaviHintButton* UIMainMenuScreen::FindHintButtonC() {
  return FindNaviHintButton(kHintCNames, std::size(kHintCNames));
}
KelvoNaviHintButton* UIMainMenuScreen::FindHintButtonD() {
  return FindNaviHintButton(kHintDNames, std::size(kHintDNames));
}
KelvoNaviHintButton* UIMainMenuScreen::FindHintButtonE() {
  return FindNaviHintButton(kHintENames, std::size(kHintENames));
}

// Call this before UpdateNavigationHints or LayoutNaviButtons, and again if the elements are
// replaced, because both use the raw pointers kept here. The array index is the place in the bar
// from left to right. An element that is not found leaves null, which the layout code accepts.
void UIMainMenuScreen::BindPresentation() {
  m_aHintButtons[0] = FindAcceptHintButton();
  m_aHintButtons[1] = FindBackHintButton();
  m_aHintButtons[2] = FindHintButtonC();
  m_aHintButtons[3] = FindHintButtonD();
  m_aHintButtons[4] = FindHintButtonE();
  m_pNaviButtonsGroup = dynamic_cast<IUIGroup*>(FindElement("ID_BUTTONS"));
  m_bHasQuitElement = FindElement("ID_QUIT") != nullptr;
}

// Closes a ring through the list: the last control leads on to the list and the list leads on to
// the first control, with matching links backwards. The links between neighbouring controls are
// not set here. Null entries are skipped, but hidden controls are not, unlike in ChainNavigation.
// With a single control, first and last are the same, and it and the list point at each other both
// ways.
void UIMainMenuScreen::ChainListAboveButtons(IUIElementControl* list, const std::vector<IUIElementControl*>& controls) {
  if (!list || controls.empty()) return;
  IUIElementControl* first = nullptr;
  IUIElementControl* last = nullptr;
  for (IUIElementControl* control : controls) {
    if (!control) continue;
    control->SetNewNavigationConnection(engine::ui::kNavUp, list);
    if (!first) first = control;
    last = control;
  }
  if (last) {
    last->SetNewNavigationConnection(engine::ui::kNavNext, list);
    list->SetNewNavigationConnection(engine::ui::kNavPrevious, last);
  }
  if (first) {
    list->SetNewNavigationConnection(engine::ui::kNavNext, first);
    first->SetNewNavigationConnection(engine::ui::kNavPrevious, list);
  }
  // An existing Down target is kept while it can take focus and is enabled. Otherwise Down goes to
  // the first control that can take focus, and if there is none the old link stays.
  const IUIElementControl* down = list->GetNavigationConnection(engine::ui::kNavDown);
  if (!down || !down->CanFocus() || !down->IsEnabled()) {
    for (IUIElementControl* control : controls) {
      if (!control || !control->CanFocus()) continue;
      list->SetNewNavigationConnection(engine::ui::kNavDown, control);
      break;
    }
  }
}

// Links neighbours both ways and leaves the outer ends alone, so the row does not wrap. Null and
// hidden controls are bridged: for A, hidden B and C, Right on A leads to C. Visibility must
// therefore be final before the call.
void UIMainMenuScreen::ChainNavigation(const std::vector<IUIElementControl*>& controls) {
  IUIElementControl* previous = nullptr;
  for (IUIElementControl* control : controls) {
    if (!control || !control->IsVisible()) continue;
    if (previous) {
      previous->SetNewNavigationConnection(engine::ui::kNavRight, control);
      previous->SetNewNavigationConnection(engine::ui::kNavNext, control);
      control->SetNewNavigationConnection(engine::ui::kNavLeft, previous);
      control->SetNewNavigationConnection(engine::ui::kNavPrevious, previous);
    }
    previous = control;
  }
}

// Works in three passes: input settings, positions, then focus and visibility. The link pass comes
// last because it skips hidden buttons. Call it again when the input mode or the visibility of the
// hints changes, since nothing here watches for that.
void UIMainMenuScreen::UpdateNavigationHints() {
  const bool keyboard = KelvoNaviHintButton::IsKeyboardMode();
  if (m_pFocusedBackButton) m_pFocusedBackButton->SetVisible(keyboard);
  constexpr size_t kPlaces = std::size(decltype(m_aHintButtons){});
  for (KelvoNaviHintButton* button : m_aHintButtons) {
    if (!button) continue;
    button->SetObjectProperty("AutoAdjustWidth", "true");
    // Only hints bound to these two pad buttons are switched, and only if the screen asked for it.
    // Keyboard mode turns the setting off again.
    if (m_bHintUnfocusedInput && (button->IsPressKey(kHintPadAccept) || button->IsPressKey(kHintPadStart))) {
      button->SetUnfocusedInput(!keyboard);
    }
  }
  const float screenWidth = g_pGame ? static_cast<float>(g_pGame->GetScreenWidth()) : 1280.0f;
  const float spacing = screenWidth * kHintBarSpacing;
  const float y = kHintBarY * ResolutionScale(2);
  const MenuCommon* common = MenuCommon::Find();
  auto glyphWidth = [common](KelvoNaviHintButton* button) {
    return button ? MenuCommon::MeasureHintText(ShownText(button, 2), common, L"", true) : 0.0f;
  };
  float x = screenWidth * kHintBarStart;
  // In pad mode the text of presenter 2 is given room to the left of a button's position, so the
  // first button moves right by the width of its own.
  if (!keyboard) x += glyphWidth(m_aHintButtons[0]);
  for (size_t place = 0; place < kPlaces; ++place) {
    KelvoNaviHintButton* button = m_aHintButtons[place];
    float width = 0.0f;
    if (keyboard) {
      width = button ? button->GetSizeX() : 0.0f;
    } else {
      width = button ? MenuCommon::MeasureHintText(L"", common, ShownText(button, 0), true) : 0.0f;
      // The advance covers this button's label plus the next button's presenter 2 text. With 40
      // for each such text, a label of 100 and a 1280 screen, the first button stands at 136 and
      // the second at 136 + 100 + 40 + 51.2 = 327.2.
      if (place + 1 < kPlaces) width += glyphWidth(m_aHintButtons[place + 1]);
    }
    if (!button) {
      // An empty place adds no spacing. In pad mode its width is the room that the next button's
      // presenter 2 text needs, so that button still gets it.
      x += width;
      continue;
    }
    button->SetRelativePos(vec3(x, y, 0.0f));
    if (button->IsVisible()) x += width + spacing;
  }
  const bool canFocus = HintButtonsCanFocus();
  const bool focusedBack = m_pFocusedBackButton != nullptr;
  const bool hasQuit = m_bHasQuitElement;
  std::vector<IUIElementControl*> chain;
  for (KelvoNaviHintButton* button : m_aHintButtons) {
    chain.push_back(button);
    if (!button) continue;
    // Hints take focus only in keyboard mode; in pad mode they are shown but cannot be navigated
    // to.
    button->SetCanFocus(keyboard && canFocus);
    if (!m_bHintButtonsVisible) continue;
    bool visible = canFocus;
    if (keyboard) {
      const char* name = button->GetName();
      // In keyboard mode the focused back button replaces ID_BACK, and either it or a quit element
      // also hides ID_SELECT. The comparison uses the exact name, so hints found under their other
      // names stay visible.
      if (name && std::strcmp(name, "ID_BACK") == 0 && focusedBack) visible = false;
      if (name && std::strcmp(name, "ID_SELECT") == 0 && (hasQuit || focusedBack)) visible = false;
    }
    if (button->IsVisible() != visible) button->SetVisible(visible);
  }
  ChainNavigation(chain);
}

// ---- the menu buttons' row ---------------------------------------------------------------------

void UIMainMenuScreen::LayoutNaviButtons() {
  IMainMenuScreenHost* host = GetMainMenuHost();
  if (!m_pNaviButtonsGroup || !host) return;
  m_pNaviButtonsGroup->SetRelativePos(vec3(0.0f, 0.0f, 0.0f));
  const int pack = host->GetPackState();
  const bool inLevel = pack == kPackInLevel || pack == kPackInLevelNet;
  const vec3& centre = inLevel ? m_MenuButtonsInGamePos : m_MenuButtonsPos;
  const vec3& stepBy = inLevel ? m_MenuButtonsInGameStep : m_MenuButtonsStep;
  int visible = 0;
  // The visible buttons are counted first because the start of the row depends on their number.
  // The placing loop must apply the same test, or the row would no longer be centred.
  for (const auto& entry : m_aNaviButtons) visible += entry.second && entry.second->IsVisible() ? 1 : 0;
  const float sx = ResolutionScale(1), sy = ResolutionScale(2);
  const vec3 step(stepBy.x * sx, stepBy.y * sy, 0.0f);
  // Half the row's length in steps. Three buttons with centre 640, step 200 and scale 1 give half
  // = 1 and stand at 440, 640 and 840; two give 0.5 and stand at 540 and 740.
  const float half = static_cast<float>(visible - 1) * 0.5f;
  const vec3 start(centre.x * sx - step.x * half, centre.y * sy - step.y * half, 0.0f);
  int index = 0;
  for (const auto& entry : m_aNaviButtons) {
    UINaviButton* button = entry.second;
    if (!button || !button->IsVisible()) continue;
    const float i = static_cast<float>(index++);
    button->SetRelativePos(vec3(start.x + step.x * i, start.y + step.y * i, 0.0f));
    button->SetElementFlags2(kRowButtonFlag, true);
    // The button keeps the width of its longer label.
    IUIText* normal = button->FindTextPresenter(0, true);
    const int alternate = button->GetAlternateTextIndex(0);
    IUIText* other = alternate >= 0 ? button->FindTextPresenter(alternate, true) : nullptr;
    if (!normal || !other) continue;
    const std::wstring& label = normal->GetShownText();
    const std::wstring& alternative = other->GetShownText();
    // A copy is passed because the reference may point into text owned by this same button, which
    // the call is about to change. Only a strictly longer alternative replaces the label.
    if (alternative.size() > label.size()) button->SetTextExplicit(std::wstring(alternative).c_str(), 0);
  }
}

// ---- music ---------------------------------------------------------------------------------------

void UIMainMenuScreen::PlayBackgroundMusic() {
  // Drops a pending scheduled call to this method, so a direct call is not followed by a second
  // start. The stop after it ends any wave already playing, since only one sound id is kept.
  DisableCallMethod(&g_UIMainMenuScreenPlayBackgroundMusicMethod);
  StopBackgroundMusic();
  if (m_BackgroundMusic.empty()) return;
  m_BackgroundMusicId = SoundPlaySound2D(this, m_BackgroundMusic.c_str(), true, 1.0f, kMenuMusicGroup, 0);
}

void UIMainMenuScreen::StopBackgroundMusic() {
  // Both schedules are cancelled even when nothing plays. A stop left over from an earlier fade
  // would otherwise cut off music started in the meantime.
  DisableCallMethod(&g_UIMainMenuScreenStopBackgroundMusicMethod);
  DisableCallMethod(&g_UIMainMenuScreenUpdateBackgroundMusicFadeMethod);
  if (m_BackgroundMusicId != 0) StopWave(m_BackgroundMusicId);
  m_BackgroundMusicFadeStartTime = -1.0f;
  // Zero means that no music plays, and the fade methods return early on it.
  m_BackgroundMusicId = 0;
}

// The volume updates and the final stop are scheduled separately: the updates only lower the
// volume, and StopBackgroundMusic ends both the wave and the updates once the time is up.
void UIMainMenuScreen::FadeOutBackgroundMusic(float seconds) {
  if (m_BackgroundMusicId == 0) return;
  m_BackgroundMusicFadeTime = seconds;
  m_BackgroundMusicFadeStartTime = static_cast<float>(GetTime());
  CallMethodEvery(&g_UIMainMenuScreenUpdateBackgroundMusicFadeMethod, kMusicStep, 0.0f);
  CallMethodIn(&g_UIMainMenuScreenStopBackgroundMusicMethod, seconds);
}

void UIMainMenuScreen::UpdateBackgroundMusicFade() {
  if (m_BackgroundMusicId == 0) return;
  float volume = 0.0f;
  // A length of zero or less skips the division and gives silence at once. For a fade of 2
  // seconds, 0.5 seconds in, the volume is 1 - 0.5 / 2 = 0.75.
  if (m_BackgroundMusicFadeTime > 0.0f) {
    const float elapsed = static_cast<float>(GetTime()) - m_BackgroundMusicFadeStartTime;
    volume = std::max(0.0f, 1.0f - elapsed / m_BackgroundMusicFadeTime);
  }
  SoundSetVolume(kMenuMusicGroup, m_BackgroundMusicId, volume);
}

void UIMainMenuScreen::FadeOutGameMusic(float seconds) {
  StopGameMusicFade();
  IModuleMusic* music = BrimelModule::GetCurrentMusic();
  if (!music) {
    // With no music to fade the end hook still runs, inside this call, so a screen that waits for
    // it is not left hanging.
    OnGameMusicFadeEnd();
    return;
  }
  m_fGameMusicFadeStartTime = static_cast<float>(GetTime());
  m_fGameMusicFadeTime = seconds;
  music->SetMusicFadeTime(seconds);
  CallMethodEvery(&g_UIMainMenuScreenOnFadeMusicUpdateMethod, kMusicStep, kMusicStep);
  // The first step runs at once and must follow the scheduling. A fade of zero seconds ends inside
  // this call, and that end has to find the repeated call in order to cancel it.
  OnFadeMusicUpdate();
}

void UIMainMenuScreen::OnFadeMusicUpdate() {
  if (IModuleMusic* music = BrimelModule::GetCurrentMusic()) {
    const float elapsed = static_cast<float>(GetTime()) - m_fGameMusicFadeStartTime;
    if (elapsed <= m_fGameMusicFadeTime && m_fGameMusicFadeTime > 0.0f) {
      const float base = music->GetMusicVolume();
      // With a music volume of 0.8 and a fade of 2 seconds, 0.5 seconds in gives 0.8 - 0.5 * 0.8 /
      // 2 = 0.6.
      music->ApplyMusicVolume(base - elapsed * base / m_fGameMusicFadeTime);
      return;
    }
    music->ApplyMusicVolume(0.0f);
    music->StopMusic();
  }
  // Also reached when the music has disappeared during the fade. The schedule is cancelled before
  // the hook runs, so a new fade started from the hook is not cancelled with the old one.
  StopGameMusicFade();
  OnGameMusicFadeEnd();
}

// Cancels without calling OnGameMusicFadeEnd and leaves the music at its present volume.
void UIMainMenuScreen::StopGameMusicFade() {
  m_fGameMusicFadeStartTime = -1.0f;
  DisableCallMethod(&g_UIMainMenuScreenOnFadeMusicUpdateMethod);
}

// Appends to the list and keeps the entries already in it.
void UIMainMenuScreen::GetResourcesUsed(std::vector<std::string>& list) const {
  list.insert(list.end(), std::begin(kMenuSounds), std::end(kMenuSounds));
}
