#include "ui/Widgets/Text/UIInfoWindow.h"

#include "games/GameEngine/EngineServices.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/services/tools.h"

CRTTIGameScript<UIInfoWindow> UIInfoWindow::s_RTTI("UIInfoWindow", UIInfoWindow::kClassId, &NoRTTIFields,
                                                   IUIGroup::GetNativeClass());

namespace {

constexpr int kInfoWindowTextFitsBox = 0x100;
// Windows taller than this (in layout pixels) take the tall frame.
constexpr float kInfoWindowTallFrameHeight = 100.0f;

template <typename T>
T* InfoWindowFindChild(IUIElement* root, const char* name) {
  return dynamic_cast<T*>(root->FindElement(name, true));
}

template <typename T>
T* InfoWindowFindEither(IUIElement* root, const char* first, const char* second) {
  T* found = InfoWindowFindChild<T>(root, first);
  return found ? found : InfoWindowFindChild<T>(root, second);
}

}  // namespace

void UIInfoWindow::OnInit() {
  m_pTitle = InfoWindowFindEither<IUIText>(this, "T_Title", "ID_TITLE");
  m_pInfo = InfoWindowFindEither<IUIText>(this, "T_Info", "ID_INFO");
  m_pTallBackground = InfoWindowFindChild<IUIImage>(this, "IMAGE_3");
  if (m_pTallBackground) m_pTallBackground->Hide();
  m_pShortBackground = InfoWindowFindChild<IUIImage>(this, "IMAGE_2");
  if (m_pInfo) {
    m_pInfo->SetTextPosFlags(m_pInfo->GetTextPosFlags() | kInfoWindowTextFitsBox);
    m_vInitialTextSize = vec3(m_pInfo->GetWidth(), m_pInfo->GetHeight(), 0.0f);
  } else {
    m_vInitialTextSize = vec3(GetWidth(), GetHeight(), 0.0f);
  }
  JumpToEndHide(this);
}

void UIInfoWindow::SetInfoText(const char* key) {
  if (m_pInfo && g_pTools) {
    const qrv::wstring text = g_pTools->TranslateText(key ? key : "");
    m_pInfo->SetTextExplicit(text.c_str() ? text.c_str() : L"");
  }
  FitToText();
}

void UIInfoWindow::FitToText() {
  if (!m_pInfo) return;
  const float oldWidth = m_pInfo->GetWidth();
  const float oldHeight = m_pInfo->GetHeight();
  m_pInfo->SetSize(m_vInitialTextSize.x, m_vInitialTextSize.y);
  float extentX = 0.0f, extentY = 0.0f;
  m_pInfo->GetTextExtentReal(extentX, extentY);
  m_pInfo->SetSize(oldWidth, oldHeight);
  const float width = 2.0f * m_pInfo->GetX() + extentX;
  const float height = 2.0f * m_pInfo->GetY() + extentY;
  if (m_pShortBackground && m_pTallBackground) {
    const float scale = g_pGame ? g_pGame->GetScreenResolutionScale(2) : 1.0f;
    const bool tall = height > kInfoWindowTallFrameHeight * scale;
    m_pTallBackground->SetVisible(tall);
    m_pShortBackground->SetVisible(!tall);
  }
  SetSize(width, height);
  m_pInfo->SetSize(extentX + 1.0f, extentY);
}

void UIInfoWindow::ShowAnimated() {
  if (IsAnimationPlaying()) {
    if (!m_bShown) ResumeAnimation("Show", 1.0 - GetCurrentanimationProgress());
  } else if (!IsVisible()) {
    Show();
    JumpToNamedFrame(GetNFIdByName("Show"), 0.0);
    PlayAnimation();
  }
  m_bShown = true;
}

void UIInfoWindow::HideAnimated() {
  if (IsAnimationPlaying()) {
    if (m_bShown) ResumeAnimation("Hide", 1.0 - GetCurrentanimationProgress());
  } else if (IsVisible()) {
    if (JumpToNamedFrame(GetNFIdByName("Hide"), 0.0) < 0.0) {
      Hide();
    } else {
      PlayAnimation();
    }
  }
  m_bShown = false;
}

void UIInfoWindow::JumpToEndShow(IUIElement* element) {
  if (!element) return;
  element->Show();
  element->JumpToNamedFrame(element->GetNFIdByName("EndShow"), 0.0);
}

void UIInfoWindow::JumpToEndHide(IUIElement* element) {
  if (!element) return;
  element->JumpToNamedFrame(element->GetNFIdByName("EndHide"), 0.0);
  element->Hide();
}

void UIInfoWindow::CenterInParent(IUIElement* element) {
  IUIElement* parent = element ? element->GetParent() : nullptr;
  if (!parent) return;
  element->SetRelativePos(parent->GetWidth() * 0.5f - element->GetWidth() * 0.5f,
                          parent->GetHeight() * 0.5f - element->GetHeight() * 0.5f);
}

void UIInfoWindow::CenterVertically(IUIElement* element) {
  IUIElement* parent = element ? element->GetParent() : nullptr;
  if (!parent) return;
  element->SetRelativePos(0.0f, parent->GetHeight() * 0.5f - element->GetHeight() * 0.5f);
}
