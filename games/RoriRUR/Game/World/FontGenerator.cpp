/*
 * Draws a fixed set of characters in one of the level's UI fonts and lets key presses change font,
 * scale, background and video mode. A scene from a level file first gets a screen of its own
 * through a delayed HostInLevelScreen, which then calls OnInit; OnInit builds the background and
 * text children, takes the focus and schedules the first font. From then on OnKeyPressed drives
 * everything, and it writes the characters again after each key. The text child holds the scale,
 * while the scene keeps the font's index and id. The setters tolerate a missing child, so a failed
 * creation leaves the scene running without it.
 */
#include "games/RoriRUR/Game/World/FontGenerator.h"

#include <cstdio>

#include "games/GameEngine/EngineServices.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/level/level.h"
#include "platform/engine/media/display_mode.h"
#include "platform/engine/ui/ui_element.h"

CRTTIGameScript<FontGenerator> FontGenerator::s_RTTI("FontGenerator", FontGenerator::kClassId, &NoRTTIFields,
                                                     IUIScene::GetNativeClass());

namespace font_generator {
namespace {

// The script name "FontUp" runs NextFont; OnInit uses it to pick the first font.
const CRTTIVoidMethod g_FontGeneratorFontUpMethod(&FontGenerator::s_RTTI, "FontUp",
                                                  &ScriptMethod<FontGenerator, &FontGenerator::NextFont>);
const CRTTIVoidMethod g_FontGeneratorShowInfoMethod(&FontGenerator::s_RTTI, "ShowInfo",
                                                    &ScriptMethod<FontGenerator, &FontGenerator::ShowInfo>);
const CRTTIVoidMethod g_FontGeneratorHostMethod(&FontGenerator::s_RTTI, "HostInLevelScreen",
                                                &ScriptMethod<FontGenerator, &FontGenerator::HostInLevelScreen>);

constexpr const char* kCharacterSet = "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789;'[].,/";

// DirectInput scan codes the scene answers.
constexpr int kKey1 = 2, kKey2 = 3, kKey3 = 4, kKeyBackspace = 14;
constexpr int kKeyHome = 199, kKeyUp = 200, kKeyLeft = 203, kKeyRight = 205, kKeyEnd = 207, kKeyDown = 208;

struct SVideoKey {
  int key, width, height;
  float scale;
};
// The scale is the width divided by 800, so text keeps its share of the screen width: 640 / 800 =
// 0.8 and 1024 / 800 = 1.28.
constexpr SVideoKey kVideoKeys[] = {{kKey1, 640, 480, 0.8f}, {kKey2, 800, 600, 1.0f}, {kKey3, 1024, 768, 1.28f}};

// Without a game object both sizes are 0, which gives the scene and its children no extent.
float ScreenWidth() { return g_pGame ? static_cast<float>(g_pGame->GetScreenWidth()) : 0.0f; }
float ScreenHeight() { return g_pGame ? static_cast<float>(g_pGame->GetScreenHeight()) : 0.0f; }

}  // namespace
}  // namespace font_generator

const char* FontGenerator::GetCharacterSet() { return font_generator::kCharacterSet; }

// A scene a layout builds is set up by its OnInit; one a level file placed
// has no screen yet and takes one of its own once the level runs.
void FontGenerator::OnCreate() {
  IUIScene::OnCreate();
  // A parent means a layout already holds the scene, so it needs no screen of its own.
  if ((GetGSOFlags() & kGSOFlagLevelLoad) != 0 && !GetParent())
    CallMethodIn(&font_generator::g_FontGeneratorHostMethod, 0.0f);
}

void FontGenerator::HostInLevelScreen() {
  ILevel* level = GetLevel();
  // The parent is tested again because this runs later than OnCreate, and the scene may have been
  // attached in between.
  if (!level || GetParent()) return;
  const int screen = level->RegisterUIScreen(kScreenLayout, 0, -1, "UIScreen", -1);
  if (!level->LoadUIScreen(screen)) return;
  IUIScreen* host = level->GetUIScreen(screen);
  if (!host || !AttachToElement(host)) return;
  // OnInit has to follow the attachment, since it passes the keyboard setting on to the parent.
  // The screen is shown last, when its contents exist.
  OnInit();
  level->ShowUIScreen(screen, nullptr);
}

void FontGenerator::FitToScreen() { IUIScene::SetSize(font_generator::ScreenWidth(), font_generator::ScreenHeight()); }

void FontGenerator::OnInit() {
  IUIScene::OnInit();
  // The null tests let OnInit run again without making a second background or text.
  if (!m_pBackground) {
    m_pBackground = dynamic_cast<IUIImage*>(CreateObject(IUIImage::GetNativeClass(), true, "Background"));
    if (m_pBackground) {
      m_pBackground->SetLevel(GetLevel());
      m_pBackground->SetTexture("black");
      m_pBackground->SetRelativePos(0.0f, 0.0f);
      m_pBackground->SetSize(font_generator::ScreenWidth(), font_generator::ScreenHeight());
      m_pBackground->AttachToElement(this);
    }
  }
  if (!m_pText) {
    m_pText = dynamic_cast<IUIText*>(CreateObject(IUIText::GetNativeClass(), true, "CharacterSet"));
    if (m_pText) {
      m_pText->SetLevel(GetLevel());
      m_pText->SetRelativePos(0.0f, 0.0f);
      m_pText->SetSize(font_generator::ScreenWidth(), font_generator::ScreenHeight());
      m_pText->SetTextPosFlags(kTextPosFlags);
      m_pText->AttachToElement(this);
      // Brings the text in front of the background, which covers the same area.
      m_pText->MoveTop();
    }
  }
  // The keys come to the screen's focus: the scene takes it.
  ProcessKb(true);
  if (auto* parent = dynamic_cast<IUIScene*>(GetParent())) parent->ProcessKb(true);
  SetFocus(true);
  SetName(kSceneName);
  FitToScreen();
  MoveTop();
  // The index starts at -1 and NextFont adds one first, so the first call selects font 0.
  CallMethodIn(&font_generator::g_FontGeneratorFontUpMethod, 0.0f);
}

// The result tells whether there is a text child to take the font, not whether the font was found.
bool FontGenerator::SetFont(const char* font) {
  if (!m_pText) return false;
  m_pText->SetFont(font);
  return true;
}

void FontGenerator::SetFontScale(float scale) {
  if (m_pText) m_pText->SetFontScale(scale);
}

float FontGenerator::GetFontScale() const { return m_pText ? m_pText->GetFontScale() : 1.0f; }

void FontGenerator::SetText(const char* text) {
  if (m_pText) m_pText->SetText(text);
}

void FontGenerator::ShowCharacterSet() {
  CallMethodIn(&font_generator::g_FontGeneratorShowInfoMethod, 0.0f);
  SetText(GetCharacterSet());
}

void FontGenerator::NextFont() {
  const ILevel* level = GetLevel();
  const int count = level ? level->GetUIFontsCnt() : 0;
  // With three fonts, index 2 becomes 3 and wraps to 0. Without a level the count is 0, the index
  // stays at 0 and the font id is empty.
  if (++m_FontIndex >= count) m_FontIndex = 0;
  m_CurrentFontId = level ? level->GetUIFontId(m_FontIndex) : "";
  SetFont(m_CurrentFontId.c_str());
  ShowCharacterSet();
}

void FontGenerator::PrevFont() {
  const ILevel* level = GetLevel();
  const int count = level ? level->GetUIFontsCnt() : 0;
  // With three fonts, index 0 becomes -1 and wraps to 2. Unlike NextFont this does not write the
  // characters again; OnKeyPressed does so afterwards.
  if (--m_FontIndex < 0) m_FontIndex = count - 1;
  m_CurrentFontId = level ? level->GetUIFontId(m_FontIndex) : "";
  SetFont(m_CurrentFontId.c_str());
}

void FontGenerator::SetVideoMode(int width, int height, float scale) {
  SetFontScale(scale);
  engine::display::RequestResolution(width, height);
  engine::display::ApplyVideoSettings();
  // FitToScreen asks the game for its screen size afresh, so it belongs after the new settings are
  // applied.
  FitToScreen();
}

bool FontGenerator::OnKeyPressed(int key, wchar_t character) {
  (void)character;
  // The three mode keys have no case in the switch below, so a key press performs one action at
  // most.
  for (const font_generator::SVideoKey& mode : font_generator::kVideoKeys) {
    if (key == mode.key) SetVideoMode(mode.width, mode.height, mode.scale);
  }
  switch (key) {
    case font_generator::kKeyBackspace: SetFontScale(1.0f); break;
    case font_generator::kKeyHome:
      if (m_pBackground) m_pBackground->SetTexture("black");
      break;
    case font_generator::kKeyEnd:
      if (m_pBackground) m_pBackground->SetTexture("red");
      break;
    case font_generator::kKeyUp: ScaleUp(); break;
    case font_generator::kKeyDown: ScaleDown(); break;
    // Changing the font also drops the scale of the video mode: after key 3 has set 1.28, an arrow
    // left or right puts it back to 1.
    case font_generator::kKeyLeft: PrevFont(), SetFontScale(1.0f); break;
    case font_generator::kKeyRight: NextFont(), SetFontScale(1.0f); break;
    default: break;
  }
  ShowCharacterSet();
  // The result is false for handled and unhandled keys alike.
  return false;
}

std::string FontGenerator::GetDebugStateText() const {
  char text[160];
  // A long font id is cut to fit the buffer, and the text still ends properly.
  std::snprintf(text, sizeof text, "font=%d id=%s scale=%.2f", m_FontIndex, m_CurrentFontId.c_str(),
                static_cast<double>(GetFontScale()));
  return text;
}
