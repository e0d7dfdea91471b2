#include "ui/Widgets/Text/UIMovingCredits.h"

#include <algorithm>
#include <cwctype>
#include <string>

#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Levels/Level.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/filesystem/utf8.h"

CRTTIGameScript<UIMovingCredits> UIMovingCredits::s_RTTI("UIMovingCredits", UIMovingCredits::kClassId, &NoRTTIFields,
                                                         &GameObject::s_RTTI);

namespace {

constexpr uint32_t kCreditsFrameHandler = 0x200000;
constexpr int kCreditsAlignLeft = 16, kCreditsAlignCentre = 32, kCreditsAlignRight = 64;
constexpr float kCreditsEdgeMargin = 0.075f;
constexpr float kCreditsFadeBand = 90.0f;
constexpr float kCreditsLogoWidth = 460.80002f, kCreditsLogoHeight = 350.40002f;

// The header colour lasts for the whole process: a later roll starts with
// the colour the last script left.
vec3& CreditsHeaderColour() {
  static vec3 colour(1.0f, 1.0f, 1.0f);
  return colour;
}

float CreditsScreenWidth() { return g_pGame ? static_cast<float>(g_pGame->GetScreenWidth()) : 1280.0f; }
float CreditsScreenHeight() { return g_pGame ? static_cast<float>(g_pGame->GetScreenHeight()) : 720.0f; }
float CreditsScale(int axis) { return g_pGame ? g_pGame->GetScreenResolutionScale(axis) : 1.0f; }
uint32_t CreditsNow() { return g_pGame ? g_pGame->GetTickCount() : 0; }

std::wstring CreditsTranslate(const qrv::string& key) {
  if (!g_pTools) return fs::utf8::decode(key.c_str() ? key.c_str() : "");
  const qrv::wstring text = g_pTools->TranslateText(key.c_str());
  return text.c_str() ? text.c_str() : L"";
}

}  // namespace

struct UIMovingCredits::SBuild {
  float y = 0.0f;
  float space = 0.0f;
  std::string font;
};

void UIMovingCredits::Create(const char* path, ILevel* level, int layout) {
  auto* scene = dynamic_cast<IUIScene*>(CreateObject(IUIScene::GetNativeClass(), false, "Credits"));
  if (!scene) return;
  scene->SetLevel(level);
  scene->Hide();
  scene->SetPos(0.0f, 0.0f);
  scene->SetSize(CreditsScreenWidth(), CreditsScreenHeight());
  if (IUIScreen* package = GetUIScreenPackage(dynamic_cast<Level*>(level))) scene->AttachToElement(package);
  BuildFromScript(path, scene, layout);
}

void UIMovingCredits::BuildFromScript(const char* path, IUIElement* parent, int layout) {
  m_pParent = parent;
  if (parent) parent->Show();
  ScriptRef script = LoadScript(path ? path : "");
  if (!script) return;
  const float width = CreditsScreenWidth();
  SBuild build;
  build.y = CreditsScreenHeight();
  m_nColumnX = static_cast<int>(width * (layout == 1 ? 0.5f : 0.33333334f));
  m_fLineWidth = 2.0f * (static_cast<float>(m_nColumnX) - kCreditsEdgeMargin * width);
  build.font = g_pGame ? g_pGame->GetDefaultFont() : "";
  for (ScriptRef keyword = script; keyword; keyword = keyword.Next()) ApplyKeyword(keyword, build);
  script.Release();
}

void UIMovingCredits::ApplyKeyword(const ScriptRef& keyword, SBuild& build) {
  if (keyword.IsKeyword("DefaultFont")) {
    build.font = keyword.GetString(0).c_str();
  } else if (keyword.IsKeyword("DefaultFontRes")) {
    if (static_cast<int>(CreditsScreenWidth()) == keyword.GetInt(0)) build.font = keyword.GetString(1).c_str();
  } else if (keyword.IsKeyword("DefaultHeaderFontColor")) {
    CreditsHeaderColour() = vec3(keyword.GetFloat(0), keyword.GetFloat(1), keyword.GetFloat(2));
  } else if (keyword.IsKeyword("DefaultSpace")) {
    build.space = keyword.GetFloat(0);
  } else if (keyword.IsKeyword("HorizPos")) {
    m_nColumnX = static_cast<int>(keyword.GetFloat(0));
  } else if (keyword.IsKeyword("Speed")) {
    Speed = keyword.GetFloat(0);
  } else if (keyword.IsKeyword("LastLineSpacing")) {
    LastLineSpacing = keyword.GetFloat(0);
  } else if (keyword.IsKeyword("Line") || keyword.IsKeyword("LineText") || keyword.IsKeyword("LineTextExplicit")) {
    AddTextLine(keyword, build);
  } else if (keyword.IsKeyword("Logo")) {
    AddLogo(build);
  } else if (keyword.IsKeyword("LineSpace")) {
    build.y += keyword.GetFloat(0);
  }
}

void UIMovingCredits::AddTextLine(const ScriptRef& keyword, SBuild& build) {
  std::wstring text = keyword.IsKeyword("LineTextExplicit") ? fs::utf8::decode(keyword.GetString(0).c_str())
                                                            : CreditsTranslate(keyword.GetString(0));
  std::string font = build.font;
  vec3 colour(1.0f, 1.0f, 1.0f);
  int flags = kCreditsAlignCentre;
  bool upper = true;
  bool italic = false;
  for (ScriptRef nested = keyword.Child(); nested; nested = nested.Next()) {
    if (nested.IsKeyword("Font")) {
      font = nested.GetString(0).c_str();
      colour = CreditsHeaderColour();
    } else if (nested.IsKeyword("Italic")) {
      italic = true;
    } else if (nested.IsKeyword("NormalCase")) {
      upper = false;
    } else if (nested.IsKeyword("Align")) {
      const int align = nested.GetInt(0);
      flags = align == 0 ? kCreditsAlignLeft : align == 2 ? kCreditsAlignRight : kCreditsAlignCentre;
      colour = CreditsHeaderColour();
    } else if (nested.IsKeyword("Color")) {
      colour = vec3(nested.GetFloat(0), nested.GetFloat(1), nested.GetFloat(2));
    }
  }
  if (upper) std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towupper(c); });
  auto* line = dynamic_cast<IUIText*>(CreateObject(IUIText::GetNativeClass(), false, "CreditsLine"));
  if (!line) return;
  line->SetLevel(GetLevel());
  line->AttachToElement(m_pParent);
  line->Hide();
  line->SetFont(font.c_str());
  if (italic) {
    line->SetItalic(true);
    line->SetItalicSlope(1.0f);
  }
  line->SetOutline(true);
  line->SetTextColor(vec4(colour.x, colour.y, colour.z, 1.0f));
  line->SetRoundPosition(false);
  line->SetTextPosFlags(flags);
  line->SetMultiline(true);
  line->SetSize(m_fLineWidth, 1.0f);
  line->SetTextExplicit(text.c_str());
  float extentX = 0.0f, extentY = 0.0f;
  line->GetTextExtent(extentX, extentY);
  m_Lines.push_back(SLine{line, static_cast<float>(m_nColumnX) - m_fLineWidth * 0.5f, build.y, extentY, false});
  build.y += static_cast<float>(static_cast<int>(extentY + build.space));
}

void UIMovingCredits::AddLogo(SBuild& build) {
  auto* logo = dynamic_cast<IUIImage*>(CreateObject(IUIImage::GetNativeClass(), false, "CreditsLogo"));
  if (!logo) return;
  logo->SetLevel(GetLevel());
  logo->AttachToElement(m_pParent);
  logo->Hide();
  logo->SetTexture("game_logo");
  logo->SetSize(kCreditsLogoWidth * CreditsScale(1), kCreditsLogoHeight * CreditsScale(2));
  m_Lines.push_back(SLine{logo, (CreditsScreenWidth() - logo->GetWidth()) * 0.5f, build.y, logo->GetHeight(), true});
  build.y += static_cast<float>(static_cast<int>(logo->GetHeight()));
}

void UIMovingCredits::Start() {
  m_bRunning = true;
  m_nStartTime = CreditsNow();
  ActivateOnModule();
}

void UIMovingCredits::Stop() {
  m_bRunning = false;
  ClearLines();
}

void UIMovingCredits::ClearLines() {
  for (const SLine& line : m_Lines) {
    line.element->DetachFromParent();
    engine::ObjectManager().DeleteObject(line.element);
  }
  m_Lines.clear();
}

void UIMovingCredits::RestartTimer() { m_nStartTime = CreditsNow(); }

void UIMovingCredits::OnCreditsEnd() { RestartTimer(); }

void UIMovingCredits::OnActivateOnModule() { RegisterFrameHandler(kCreditsFrameHandler); }

// Text fades in by its top and out by its bottom; the logo by its bottom and
// its top.
float UIMovingCredits::EdgeOpacity(const SLine& line, float y) const {
  const float height = CreditsScreenHeight();
  const float margin = kCreditsEdgeMargin * height;
  const float band = kCreditsFadeBand * CreditsScale(2);
  const float top = y;
  const float bottom = y + line.height;
  const float entering = line.image ? bottom : top;
  if (entering < margin + band) return std::clamp((entering - margin) / band, 0.0f, 1.0f);
  const float leaving = line.image ? top : bottom;
  if (leaving > height - band - margin) return std::clamp((height - margin - leaving) / band, 0.0f, 1.0f);
  return 1.0f;
}

void UIMovingCredits::OnFrame() {
  if (!m_bRunning || m_Lines.empty()) return;
  const float scroll = static_cast<float>(static_cast<int>(static_cast<float>(CreditsNow() - m_nStartTime) * Speed)) * 0.001f;
  const float height = CreditsScreenHeight();
  float lastY = 0.0f;
  for (const SLine& line : m_Lines) {
    const float y = line.startY - scroll;
    lastY = y;
    if (y < -line.height || y > height) {
      line.element->Hide();
      continue;
    }
    line.element->Show();
    line.element->SetOpacity(EdgeOpacity(line, y));
    line.element->SetPos(line.x, y);
  }
  // Where the last line would stand: once hidden above the screen it is no
  // longer moved, and its element alone would never get past the spacing.
  if (lastY < LastLineSpacing) OnCreditsEnd();
}
