/*
 * Fills one row of the server browser by finding its child elements by name and setting their
 * text, texture or frame. SetServerInfo takes a whole record and hands it to the single setters,
 * which also work on their own. The text setters slant a text, set it and then choose a font scale
 * from its measured extent, so the order inside them matters. The row keeps no copy of the data:
 * what is shown lives in the elements, and an element that is not found is skipped.
 */
#include "ui/Widgets/Race/KelvoServerIcon.h"

#include <cstring>

#include "games/GameEngine/EngineServices.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_classes.h"

CRTTIGameScript<KelvoServerIcon> KelvoServerIcon::s_RTTI("KelvoServerIcon", KelvoServerIcon::kClassId, &NoRTTIFields,
                                                         &UIButton::s_RTTI);

namespace {

constexpr float kServerSlope = 0.6f;
// The row's design width; the flag and mode images keep their look on any other.
constexpr float kServerDesignWidth = 1087.0f;

// The name must equal the server's string exactly, case included; shortText is a key between
// ampersands that goes through TranslateText before it is shown.
struct SMutator {
  const char* name;
  const char* texture;
  vec4 colour;
  const char* shortText;
};
// Event and ForceFPP share a texture, so only the tint tells their icons apart: cyan for the
// first, yellow for the second.
constexpr SMutator kServerMutators[] = {
    {"BoostMadness", "tour_ico_cupAndes_2_1", {1.0f, 0.5f, 0.0f, 1.0f}, "&SHORT_BoostMadness&"},
    {"Event", "tour_ico_BombCup_2_7", {0.0f, 1.0f, 1.0f, 1.0f}, "&SHORT_Event&"},
    {"NoCollisions", "tour_ico_stundmaniaEl_2_2", {1.0f, 1.0f, 0.0f, 1.0f}, "&SHORT_NoCollisions&"},
    {"ForceFPP", "tour_ico_BombCup_2_7", {1.0f, 1.0f, 0.0f, 1.0f}, "&SHORT_ForceFPP&"},
};

float ServerExtent(const IUIText& text) {
  float width = 0.0f, height = 0.0f;
  text.GetTextExtentReal(width, height);
  return width;
}

// A text too long for its box shrinks in steps.
void ServerFitStep(IUIText& text) {
  // Back to full size first, so the extent is not that of a text shrunk by an earlier call. With a
  // box 200 wide, an extent of 210 gives 0.6, 150 gives 0.85 and 130 gives 0.96.
  text.SetFontScale(1.0f);
  const float width = text.GetWidth();
  const float extent = ServerExtent(text);
  text.SetFontScale(extent > width ? 0.6f : extent > 0.7f * width ? 0.85f : 0.96f);
}

void ServerSlanted(IUIText& text) {
  text.SetItalic(true);
  text.SetItalicSlope(kServerSlope);
}

}  // namespace

// Each limit belongs to the weaker step: 24 gives sq_5, 25 gives sq_4 and 160 gives sq_1.
const char* KelvoServerIcon::PingFrameName(int ping) {
  if (ping < 25) return "sq_5";
  if (ping < 60) return "sq_4";
  if (ping < 100) return "sq_3";
  if (ping < 160) return "sq_2";
  return "sq_1";
}

// "StuntChalange" is how the servers have always written the mode; the
// mode's own name is taken as well.
const char* KelvoServerIcon::GameModeTexture(const std::string& mode) {
  static constexpr std::pair<const char*, const char*> kModes[] = {
      {"StuntChalange", "icon_gamemode_stuntchallenge"}, {"StuntChallenge", "icon_gamemode_stuntchallenge"},
      {"Detonator", "icon_gamemode_detonator"},          {"FreeRace", "icon_gamemode_freerace"},
      {"SimpleRace", "icon_gamemode_simplerace"},        {"Flag", "icon_gamemode_flagrun"},
      {"Eliminator", "icon_gamemode_eliminator"}};
  for (const auto& [name, texture] : kModes) {
    // The match is exact; a mode that is not in the table, the empty string included, ends at
    // "red", the texture SetMutators also uses for unknown names.
    if (mode == name) return texture;
  }
  return "red";
}

// Null both when no element has the name and when the element is not a text, so callers check just
// once.
IUIText* KelvoServerIcon::Text(const char* name) { return dynamic_cast<IUIText*>(FindElement(name)); }

void KelvoServerIcon::SetServerInfo(SServerInfo info) {
  // The c_str() pointers point into info, this call's own copy, and stay valid until it returns.
  SetServerName(info.serverName.c_str());
  SetTrackName(info.trackName.c_str());
  SetFlagTexture(info.flagTexture.c_str());
  SetGameModeIcon(info.gameMode.c_str());
  SetMutators(info.mutators);
  SetPlayers(info.players.c_str());
  SetPing(info.ping);
}

void KelvoServerIcon::SetNameText(IUIText* text, const wchar_t* value) {
  ServerSlanted(*text);
  text->SetMultiline(false);
  text->SetTextExplicit(value ? value : L"");
  text->SetFontScale(1.0f);
  // Measured at full size on a single line. For a box 300 wide, an extent of 400 passes the limit
  // of 390 and wraps at 0.6, while 350 stays on one line and gets its scale from ServerFitStep.
  if (ServerExtent(*text) > 1.3f * text->GetWidth()) {
    text->SetFontScale(0.6f);
    text->SetMultiline(true);
  } else {
    ServerFitStep(*text);
  }
}

void KelvoServerIcon::SetServerName(const wchar_t* text) {
  IUIText* name = Text("OptionName");
  // A name already shown is not set or fitted again; null counts as the empty text here as in
  // SetNameText.
  if (!name || name->GetShownText() == (text ? text : L"")) return;
  SetNameText(name, text);
}

std::wstring KelvoServerIcon::GetServerName() {
  IUIText* name = Text("OptionName");
  return name ? name->GetShownText() : std::wstring();
}

void KelvoServerIcon::SetTrackName(const wchar_t* text) {
  IUIText* track = Text("TrackName");
  if (!track) return;
  SetNameText(track, text);
  track->SetTextExplicit(text ? text : L"");
}

void KelvoServerIcon::ApplyAspectScale(const char* name) {
  IUIElement* image = FindElement(name);
  if (!image || GetWidth() <= 0.0f) return;
  // The factor comes from the row's width, not the image's, and neither axis is ever enlarged. A
  // row 2174 wide gives x = 0.5 and narrows the image to half; one 543.5 wide gives x = 2 and
  // halves its height instead.
  const float x = kServerDesignWidth / GetWidth();
  image->SetScale(x < 1.0f ? vec3(x, 1.0f, 1.0f) : vec3(1.0f, 1.0f / x, 1.0f));
}

void KelvoServerIcon::SetFlagTexture(const char* texture) {
  auto* flag = dynamic_cast<IUIImage*>(FindElement("FlagImg"));
  if (!flag) return;
  flag->SetTexture(texture);
  ApplyAspectScale("FlagImg");
}

// Type 3 names a texture no icon bears; kept as the servers' browsers show it.
void KelvoServerIcon::SetGameTypeIcon(int type) {
  auto* icon = dynamic_cast<IUIImage*>(FindElement("GameTypeIcon"));
  if (!icon) return;
  switch (type) {
    case 1: icon->SetTexture("icon_gamemode_stuntchallenge"); break;
    case 2: icon->SetTexture("icon_gamemode_freerace"); break;
    case 3: icon->SetTexture("ala ma kota"); break;
    default: icon->SetTexture("icon_gamemode_simplerace"); break;
  }
}

void KelvoServerIcon::SetGameModeIcon(const char* mode) {
  auto* icon = dynamic_cast<IUIImage*>(FindElement("GameTypeIcon"));
  if (!icon) return;
  icon->SetTexture(GameModeTexture(mode ? mode : ""));
  ApplyAspectScale("GameTypeIcon");
}

void KelvoServerIcon::SetMutators(const std::vector<std::string>& names) {
  if (IUIElement* group = FindElement("MutatorsIconGrp")) {
    // The frame is chosen by the number of names, known or not: two names ask for "Mutator_2". A
    // negative id means there is no such frame, and the group stays where it is.
    const int frame = engine::ui::GetNFIdByName(("Mutator_" + std::to_string(names.size())).c_str());
    if (frame >= 0) group->JumpToNamedFrame(frame, 0.0);
  }
  static constexpr const char* kIcons[] = {"Icon1", "Icon2", "Icon3", "Icon3"};
  std::wstring collected;
  for (size_t i = 0; i < names.size(); ++i) {
    const SMutator* known = nullptr;
    for (const SMutator& mutator : kServerMutators) {
      if (names[i] == mutator.name) known = &mutator;
    }
    // Names past the end of kIcons get no icon but still add to the text below.
    auto* icon = i < std::size(kIcons) ? dynamic_cast<IUIImage*>(FindElement(kIcons[i])) : nullptr;
    if (icon) {
      icon->SetTexture(known ? known->texture : "red");
      if (known) icon->SetColor(known->colour);
    }
    if (!known) {
      // An unknown mutator leaves an "X " in the text, so the count of entries still matches the
      // names.
      collected += L"X ";
      continue;
    }
    // Without the tools service the translation is empty and a known mutator adds just its space.
    const qrv::wstring text = g_pTools ? g_pTools->TranslateText(known->shortText) : qrv::wstring();
    collected += (text.c_str() ? text.c_str() : L"");
    collected += L' ';
  }
  IUIText* mutators = Text("MutatorsTxt");
  if (!mutators) return;
  ServerSlanted(*mutators);
  mutators->SetTextExplicit(collected.c_str());
  ServerFitStep(*mutators);
}

void KelvoServerIcon::SetPlayers(const wchar_t* text) {
  IUIText* players = Text("Players");
  if (!players) return;
  ServerSlanted(*players);
  players->SetTextExplicit(text ? text : L"");
  ServerFitStep(*players);
  players->SetTextExplicit(text ? text : L"");
}

void KelvoServerIcon::SetPing(int milliseconds) {
  IUIElement* group = FindElement("PingGrp");
  // Looked up by name on each call; the row moves only when both the group and the frame exist.
  const int frame = engine::ui::GetNFIdByName(PingFrameName(milliseconds));
  if (group && frame >= 0) group->JumpToNamedFrame(frame, 1.0);
}

void KelvoServerIcon::SetWhiteBackgroundVisible(bool visible) {
  if (IUIElement* background = FindElement("WhiteBackground")) visible ? background->Show() : background->Hide();
}
