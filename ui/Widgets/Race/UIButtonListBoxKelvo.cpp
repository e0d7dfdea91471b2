/*
 * Fills the rows of several lists, such as leaderboards, regions, the lobby and the HUD's race
 * times, with one button class. m_SpecialIconType says which kind a row is, and each record setter
 * checks it first and does nothing but log when it differs. The setters then find the row's texts
 * by name, set them and shrink what is too wide, using either an exact fit or fixed steps. HUD
 * rows differ in that they look their children up once and keep the pointers.
 */
#include "ui/Widgets/Race/UIButtonListBoxKelvo.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/LocalisedText.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/filesystem/crash_log.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/HUD/RaceTimeText.h"

CRTTIGameScript<UIButtonListBoxKelvo> UIButtonListBoxKelvo::s_RTTI("UIButtonListBoxKelvo", UIButtonListBoxKelvo::kClassId,
                                                                   &NoRTTIFields, &UIButton::s_RTTI);

const vec4 UIButtonListBoxKelvo::kHighlightColour{0.918f, 0.722f, 0.106f, 1.0f};
const vec4 UIButtonListBoxKelvo::kLobbyActiveColour{0.7647059f, 0.0784314f, 0.0784314f, 1.0f};
const vec4 UIButtonListBoxKelvo::kLobbyNormalColour{1.0f, 1.0f, 1.0f, 1.0f};
const vec4 UIButtonListBoxKelvo::kLobbySelectedColour{1.0f, 1.0f, 0.4980392f, 1.0f};
const vec4 UIButtonListBoxKelvo::kHudLocalColour{0.0f, 0.6431373f, 0.1960784f, 1.0f};
const vec4 UIButtonListBoxKelvo::kHudPodiumColour{0.9490196f, 0.5686275f, 0.0f, 1.0f};
const vec4 UIButtonListBoxKelvo::kHudOtherColour{0.8196079f, 0.0941177f, 0.0823529f, 1.0f};

namespace {

// The selected start frame of the kill-normal look.
constexpr int kListRowKillNormalSelectedFrame = 36;
constexpr float kListRowItalicSlope = 0.6f;
// Leaderboard times are stored as this minus the hundredths, so the best time ranks highest.
constexpr int32_t kListRowTimeBase = 999999;
// Compared with the current mode's GetGameModeType() when the lobby row chooses how to show a best
// time.
constexpr int kListRowModeCaptureTheFlag = 6;
constexpr int kListRowModeStuntChallenge = 2;

// The extent is that of the text as it stands, so a caller that wants a scale counted from full
// size must reset the scale and set the text first.
float RowExtent(const IUIText& text) {
  float width = 0.0f, height = 0.0f;
  text.GetTextExtentReal(width, height);
  return width;
}

// Zero when there is no game object; StepScale then treats the screen as narrow, and
// RefreshContent as not wide.
int RowScreenWidth() { return g_pGame ? g_pGame->GetScreenWidth() : 0; }
int RowScreenHeight() { return g_pGame ? g_pGame->GetScreenHeight() : 0; }

// Divided, not multiplied by 0.01f: the product falls a hair short of most
// times, and the formatter truncates, so 65.43 s would read 65.42.
float RowHundredthsToSeconds(int32_t hundredths) { return static_cast<float>(hundredths) / 100.0f; }

std::wstring RowDecimal(int32_t value) { return std::to_wstring(value); }

void RowFitScale(IUIText* text) {
  if (text) text->SetTextScale(UIButtonListBoxKelvo::FitScale(text->GetWidth(), RowExtent(*text)));
}

void RowStepScale(IUIText* text) {
  if (text) text->SetTextScale(UIButtonListBoxKelvo::StepScale(text->GetWidth(), RowExtent(*text), RowScreenWidth()));
}

// Unlike the two fit helpers above, this one needs a text that is not null.
void RowSlanted(IUIText* text) {
  text->SetItalic(true);
  text->SetItalicSlope(kListRowItalicSlope);
}

int RowModeType() {
  const GameModeKelvo* mode = CurrentRaceMode();
  // With no mode running, -1 matches neither mode constant, so best times take the ordinary time
  // format.
  return mode ? mode->GetGameModeType() : -1;
}

}  // namespace

float UIButtonListBoxKelvo::FitScale(float width, float extent) {
  // Only ever shrinks: a box 200 wide gives 0.8 for an extent of 250 and 1 for 150. An empty text
  // can measure zero, which must not reach the division.
  return extent != 0.0f ? std::min(1.0f, width / extent) : 1.0f;
}

float UIButtonListBoxKelvo::StepScale(float width, float extent, int screenWidth) {
  // Tested from the widest down, since the first match wins. In a box 100 wide, 190 gives 0.5, 150
  // gives 0.65 and 130 gives 0.8; 110 keeps full size, except on screens under 1025, where no text
  // gets more than 0.8.
  if (extent > 1.8f * width) return 0.5f;
  if (extent > 1.4f * width) return 0.65f;
  if (extent > 1.2f * width || screenWidth < 1025) return 0.8f;
  return 1.0f;
}

// Guards the record setters, because the rows' kinds have different children under partly the same
// names. The two strings serve the log line alone.
bool UIButtonListBoxKelvo::CheckType(int32_t wanted, const char* typeName, const char* function) const {
  if (m_SpecialIconType == wanted) return true;
  CrashLog("[%s] Try to use special icon type %s, when %d set\n", function, typeName, m_SpecialIconType);
  return false;
}

// ---- looks ---------------------------------------------------------------------------------

void UIButtonListBoxKelvo::Hide() {
  // Cleared before hiding, so a row shown again does not start with the last player's headset.
  if (IUIImage* voice = Image("I_Voice")) voice->SetTexture("");
  UIButton::Hide();
}

void UIButtonListBoxKelvo::OnDeselect() {
  // Set first, so that a PlayKillFocus that follows already takes the other branch.
  m_bDeselected = true;
  PlayCurrentState();
  UIButton::OnDeselect();
}

void UIButtonListBoxKelvo::PlayKillFocus() {
  if (!m_bDeselected) return UIButton::PlayKillFocus();
  // One deselect changes one kill-focus; after that the base animation is back.
  m_bDeselected = false;
  // A negative result means the jump failed, so the kill-normal animation stands in.
  if (JumpToNamedFrame(kListRowKillNormalSelectedFrame, 0.0) < 0.0) PlayKillNormal();
}

void UIButtonListBoxKelvo::RefreshContent() {
  if (IUIText* presenter = Text("TextPrezenter")) presenter->SetScaleToResolution(false);
  // Texts follow the resolution from 1280 up; narrower screens switch that off.
  const bool wide = RowScreenWidth() >= 1280;
  auto scale = [this, wide](const char* name) {
    if (IUIText* text = Text(name)) text->SetScaleToResolution(wide);
  };
  switch (m_SpecialIconType) {
    case kRegionName: {
      IUIText* small = Text("MyText");
      IUIText* big = Text("MyText_Big");
      // The region row changes both of its texts or neither, whereas the columns of the other
      // kinds are handled one by one.
      if (!small || !big) return;
      small->SetScaleToResolution(wide);
      big->SetScaleToResolution(wide);
      return;
    }
    case kLeadRLCButton:
      for (const char* name : {"T_Name", "T_Position", "T_RLC"}) scale(name);
      return;
    case kLeaderboardButton:
      for (const char* name : {"T_Index", "T_Name", "T_Rating"}) scale(name);
      return;
    default:
      return;
  }
}

void UIButtonListBoxKelvo::SetHighlight(bool active, bool useSelected) {
  vec4 primary = active ? kLobbyActiveColour : kLobbyNormalColour;
  // The name differs from the other columns only on an active row with focus: it turns white while
  // they stay red. Without focus an active row is red throughout, and an inactive one white.
  vec4 secondary = active && IsFocus() ? kLobbyNormalColour : primary;
  // Comes last because selection overrides both colours, but only for callers that ask for it.
  if (useSelected && IsSelected()) primary = secondary = kLobbySelectedColour;
  if (IUIText* name = Text("T_PlayerName")) name->SetTextColor(secondary);
  for (const char* column : {"T_Ranking", "T_BestTime", "T_Status"}) {
    if (IUIText* text = Text(column)) text->SetTextColor(primary);
  }
}

void UIButtonListBoxKelvo::SetWhiteBackgroundVisible(bool visible) {
  if (IUIImage* background = Image("WhiteBackground")) background->SetVisible(visible);
}

void UIButtonListBoxKelvo::SetHostIconVisible(bool visible) {
  if (IUIImage* host = Image("I_Host")) host->SetVisible(visible);
}

void UIButtonListBoxKelvo::SetVoiceState(int state) {
  IUIImage* voice = Image("I_Voice");
  if (!voice) return;
  // Any state other than 1 or 2 removes the icon.
  voice->SetTexture(state == 1   ? "PreGame_Lobby_icon_headset"
                    : state == 2 ? "PreGame_Lobby_icon_headset_talking"
                                 : "");
}

// ---- the leaderboard rows ------------------------------------------------------------------

void UIButtonListBoxKelvo::SetLeaderboardsInfo(LeaderboardInfo info) {
  if (!CheckType(kLeaderboardButton, "LeaderboardButton", "UIButtonListBoxKelvo::SetLeaderboardsInfo")) return;
  m_bHighlighted = info.highlighted;
  if (IUIText* index = Text("T_Index")) {
    // Ranks start at 1; anything lower shows the translated N/A text. The temporary strings live
    // until the call ends, so their c_str() may be passed on directly.
    index->SetTextExplicit(info.rank < 1 ? TranslateKey("&ContractMapControl_N/A&").c_str() : RowDecimal(info.rank).c_str());
    if (m_bHighlighted) index->SetTextColor(m_HighlightColour);
  }
  if (IUIText* name = Text("T_Name")) {
    if (m_bHighlighted) name->SetTextColor(m_HighlightColour);
    name->SetTextExplicit(info.name.c_str());
  }
  IUIText* rating = Text("T_Rating");
  if (!rating) return;
  std::wstring value;
  // Kinds 0 to 3 are plain numbers even if the record is marked as time based.
  if (info.statisticKind >= 0 && info.statisticKind <= 3) {
    value = RowDecimal(info.value);
  } else if (info.timeBased) {
    // Undoes the ranking form: a stored 993456 is 999999 - 6543, so 6543 hundredths, shown as
    // 65.43 seconds.
    value = FormatRaceTime(RowHundredthsToSeconds(kListRowTimeBase - info.value), 2).c_str();
  } else {
    value = RowDecimal(info.value);
  }
  // Set, cleared and set again: the renderer measures a changed text anew.
  rating->SetTextExplicit(value.c_str());
  rating->ClearText();
  rating->SetTextExplicit(value.c_str());
  if (m_bHighlighted) rating->SetTextColor(m_HighlightColour);
}

void UIButtonListBoxKelvo::SetRLCName(const std::wstring& name) {
  IUIText* text = Text("T_Name");
  if (!text) return;
  RowSlanted(text);
  // Full size, then the text, then the fit: measured in another order, the scale would belong to
  // the previous name or size.
  text->SetTextScale(1.0f);
  text->SetTextExplicit(name.c_str());
  RowFitScale(text);
}

void UIButtonListBoxKelvo::SetLeadRLCUpdating(const wchar_t* name) {
  if (!CheckType(kLeadRLCButton, "LeadRLCButton", "UIButtonListBoxKelvo::SetLeadRLCInfo")) return;
  // A null name is shown as empty, and the name is set even if the other two texts are missing.
  SetRLCName(name ? name : L"");
  IUIText* position = Text("T_Position");
  IUIText* change = Text("T_RLC");
  for (IUIText* text : {position, change}) {
    if (text) RowSlanted(text);
  }
  if (!position || !change) return;
  position->SetText("&UPDATING&");
  change->SetTextExplicit(L"");
  RowFitScale(position);
}

void UIButtonListBoxKelvo::SetLeadRLCInfo(LeadRLCInfo info) {
  if (!CheckType(kLeadRLCButton, "LeadRLCButton", "UIButtonListBoxKelvo::SetLeadRLCInfo")) return;
  SetRLCName(info.name);
  IUIText* change = Text("T_RLC");
  IUIText* position = Text("T_Position");
  for (IUIText* text : {change, position}) {
    if (!text) continue;
    RowSlanted(text);
    text->SetTextScale(1.0f);
  }
  if (!change || !position) return;
  // A negative position means no results, and the change is then a dash whatever the record holds.
  if (info.position < 0) {
    position->SetText("&NO_RESULTS&");
    change->SetTextExplicit(L"-");
  } else {
    // The sign is written apart from the digits, hence the absolute value: 3 reads " + 3", -2
    // reads " - 2" and no change reads "0".
    const std::wstring moved = info.change > 0   ? L" + " + RowDecimal(info.change)
                               : info.change < 0 ? L" - " + RowDecimal(std::abs(info.change))
                                                 : std::wstring(L"0");
    change->SetTextExplicit(moved.c_str());
    // Shown as it comes, while the HUD row adds one to its place.
    position->SetTextExplicit(RowDecimal(info.position).c_str());
  }
  RowFitScale(change);
  RowFitScale(position);
}

void UIButtonListBoxKelvo::SetLeadRLCText(LeadRLCText record) {
  if (!CheckType(kLeadRLCButton, "LeadRLCButton", "UIButtonListBoxKelvo::SetLeadRLCInfo")) return;
  if (IUIText* name = Text("T_Name")) {
    RowSlanted(name);
    name->SetTextExplicit(record.name.c_str());
    name->SetMultiline(false);
    SetUserValue(2);
    // Read before the box is widened below, since both the limits and the new size are counted
    // from it.
    const float width = name->GetWidth();
    const float extent = RowExtent(*name);
    // In a box 100 wide, an extent of 140 wraps with user value 6 and one of 290 with user value
    // 10, while 110 stays on one line at 0.75. Up to 100 the scale and size are left alone.
    if (extent > 1.3f * width) {
      SetUserValue(extent > 2.8f * width ? 10 : 6);
      name->SetMultiline(true);
      name->SetLineSpacingAdjust(-2.0f);
      name->SetTextScale(0.6f);
      // The factor is 1 / 0.6, so the new width times the text scale gives the old width again.
      name->SetLogicSizeX(width * 1.6666666f);
    } else if (extent > width) {
      name->SetTextScale(0.75f);
      name->SetLogicSizeX(width * 1.2f);
    }
  }
  if (IUIText* position = Text("T_Position")) position->SetTextExplicit(L"");
  IUIText* change = Text("T_RLC");
  if (!change) return;
  RowSlanted(change);
  change->SetFontScale(1.0f);
  change->SetTextExplicit(record.change.c_str());
  if (RowExtent(*change) > change->GetWidth()) {
    change->SetFontScale(0.9f);
    // The same balance as for the wrapped name: 1.1111112 is 1 / 0.9.
    change->SetLogicSizeX(change->GetWidth() * 1.1111112f);
  } else {
    change->SetFontScale(1.0f);
  }
}

// ---- regions, lobby and HUD rows -----------------------------------------------------------

void UIButtonListBoxKelvo::SetRegionName(const wchar_t* name) {
  if (!CheckType(kRegionName, "RegionName", "UIButtonListBoxKelvo::SetRegionName")) return;
  IUIText* small = Text("MyText");
  IUIText* big = Text("MyText_Big");
  if (!small) CrashLog("[%s] Element 'TextPrezenter' (TextPrezenter) not found.\n", "UIButtonListBoxKelvo::SetRegionName");
  if (!big) CrashLog("[%s] Element 'TextPrezenter_Big' (TextPrezenter) not found.\n", "UIButtonListBoxKelvo::SetRegionName");
  if (!small || !big) return;
  const float w = static_cast<float>(RowScreenWidth());
  const float h = static_cast<float>(RowScreenHeight());
  // Makes w * k the mean of the real width and the width a 16:9 screen of this height would have.
  // 1280x720 gives 1280 and takes the big text; 1280x1024 gives about 1550 and takes the small
  // one. With no width k is 1, which avoids the division and leads to the big text.
  const float k = w > 0.0f ? (16.0f * h / (9.0f * w) + 1.0f) * 0.5f : 1.0f;
  IUIText* text = small;
  if (w * k < 1281.0f) {
    // Emptied so that the name does not appear in both sizes.
    small->SetTextExplicit(L"");
    text = big;
  }
  const wchar_t* shown = name ? name : L"";
  RowSlanted(text);
  text->SetFontScale(1.0f);
  text->SetTextExplicit(shown);
  text->SetMultiline(false);
  SetUserValue(0);
  const float extent = RowExtent(*text);
  // The scale at which the name would just fill its box on one line.
  float x = extent != 0.0f ? text->GetWidth() / extent : 1.0f;
  const bool narrow = RowScreenWidth() < 1025;
  if (x > 1.0f) {
    x = 1.0f;
  } else if (x < 0.55f) {
    x *= 1.2f;
    text->SetMultiline(true);
    text->SetLineSpacingAdjust(narrow ? -4.0f : -2.0f);
    SetUserValue(2);
  } else if (x < 0.65f) {
    x *= 1.15f;
    text->SetMultiline(true);
    text->SetLineSpacingAdjust(narrow ? -6.0f : -3.0f);
    SetUserValue(3);
  }
  text->SetFontScale(x);
  // Set once more now that the scale and wrapping are final; the first time served the measuring.
  text->SetTextExplicit(shown);
}

void UIButtonListBoxKelvo::SetLobbyPlayerInfo(LobbyPlayerInfo info) {
  if (!CheckType(kLobbyPlayerInfo, "LobbyPlayerInfo", "UIButtonListBoxKelvo::SetLobbyPlayerInfo")) return;
  // The plain and the focused look have a name text each, and both must carry the same name.
  for (const char* column : {"T_PlayerName", "T_PlayerNameFocused"}) {
    if (IUIText* text = Text(column)) {
      text->SetMultiline(false);
      text->SetTextExplicit(info.name.c_str());
    }
  }
  if (IUIText* ranking = Text("T_Ranking")) {
    ranking->SetTextScale(1.0f);
    // Only a negative ranking is left out, as dashes; zero is printed as a number.
    ranking->SetTextExplicit(info.ranking < 0 ? L"---" : RowDecimal(info.ranking).c_str());
    RowStepScale(ranking);
  }
  if (IUIText* best = Text("T_BestTime")) {
    const int mode = RowModeType();
    if (info.bestTime < 0) {
      if (mode == kListRowModeCaptureTheFlag) best->Hide();
    } else {
      best->SetTextScale(1.0f);
      // Zero shows N/A and stunt challenge prints the bare number. Otherwise the value is in
      // hundredths, not in the leaderboard's reversed form: 6543 is 65.43 seconds.
      if (info.bestTime == 0) {
        best->SetText("&ContractMapControl_N/A&");
      } else if (mode == kListRowModeStuntChallenge) {
        best->SetTextExplicit(RowDecimal(info.bestTime).c_str());
      } else {
        best->SetTextExplicit(FormatRaceTime(RowHundredthsToSeconds(info.bestTime), 2).c_str());
      }
      RowStepScale(best);
    }
  }
  if (IUIText* status = Text("T_Status")) {
    status->SetFontScale(1.0f);
    status->SetTextExplicit(info.status.c_str());
    RowStepScale(status);
  }
}

void UIButtonListBoxKelvo::SetHudTimesInfo(HudTimesInfo info) {
  if (!CheckType(kHudTimesInfo, "HudTimesInfo", "UIButtonListBoxKelvo::SetHudTimesInfo")) return;
  m_bHighlighted = info.localPlayer;
  if (!m_bHudChildrenFound) {
    // Set whether or not the children are found, so a missing one is not searched for on each
    // update. Children replaced later are not picked up either.
    m_bHudChildrenFound = true;
    m_pHudIndex = Text("T_Index");
    m_pHudTime = Text("T_Time");
    m_pHudName = Text("T_Name");
    for (IUIText* text : {m_pHudIndex, m_pHudTime, m_pHudName}) {
      if (text) text->SetShadow(2.0f, 2.0f);
    }
    m_pHudArrow = Image("I_Arrow");
    m_pHudBackground = Image("I_Bg");
  }
  // Places count from zero: 0 reads "1.".
  if (m_pHudIndex) m_pHudIndex->SetTextExplicit((RowDecimal(info.place + 1) + L".").c_str());
  if (m_pHudName) m_pHudName->SetTextExplicit(info.name.c_str());
  if (m_pHudTime) {
    m_pHudTime->SetTextPosFlags(info.textPosFlags);
    m_pHudTime->SetTextExplicit(info.time.c_str());
    // The local player's colour comes before the podium's, so a local leader is green and not
    // orange.
    m_pHudTime->SetTextColor(info.localPlayer ? kHudLocalColour : info.place < 3 ? kHudPodiumColour : kHudOtherColour);
  }
  if (m_pHudArrow) m_pHudArrow->SetVisible(info.localPlayer);
  // Only from fourth place on, as place 2 is the third; on the podium the local row has just its
  // arrow.
  if (m_pHudBackground) m_pHudBackground->SetVisible(info.localPlayer && info.place > 2);
}
