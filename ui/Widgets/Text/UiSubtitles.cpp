/*
 * Finds the strip's text and background in OnInit, scales the authored insets to the screen, and
 * lays both out anew for each subtitle. ShowSubtitle reads the current screen size but uses the
 * insets UpdateMetrics stored, so UpdateMetrics must run again after the screen size changes.
 */
#include "ui/Widgets/Text/UiSubtitles.h"

#include <cstring>

#include "games/GameEngine/EngineServices.h"
#include "platform/engine/core/gs_object.h"

CRTTIGameScript<UiSubtitles> UiSubtitles::s_RTTI("UiSubtitles", UiSubtitles::kClassId, &NoRTTIFields,
                                                 IUIGroup::GetNativeClass());

namespace {

constexpr int kSubtitlesTextFitsBox = 0x100;

int SubtitlesScreenWidth() { return g_pGame ? g_pGame->GetScreenWidth() : 800; }
int SubtitlesScreenHeight() { return g_pGame ? g_pGame->GetScreenHeight() : 600; }

}  // namespace

void UiSubtitles::OnInit() {
  m_pBackground = dynamic_cast<IUIImage*>(FindElement("SubtitleBackground", true));
  m_pText = dynamic_cast<IUIText*>(FindElement("SubtitleText", true));
  Hide();
  if (m_pText) m_pText->SetTextPosFlags(m_pText->GetTextPosFlags() | kSubtitlesTextFitsBox);
  UpdateMetrics();
}

void UiSubtitles::UpdateMetrics() {
  const int width = SubtitlesScreenWidth();
  const int height = SubtitlesScreenHeight();
  // Multiplying before dividing keeps the integer scale from being cut to a whole factor: at
  // height 1080 an inset of 10 gives 10800 / 600 = 18, where 1080 / 600 first would give 10.
  m_nPadY = m_nVerticalInset * height / 600;
  m_nBottom = m_nBottomMargin * height / 600;
  m_nPadX = m_nHorizontalInset * width / 800;
  m_nSide = m_nSideMargin * width / 800;
}

void UiSubtitles::ShowSubtitle(const char* key) {
  if (!m_pText || !m_pBackground) return;
  if (!key || !*key) {
    Hide();
    return;
  }
  const auto width = static_cast<float>(SubtitlesScreenWidth());
  const auto height = static_cast<float>(SubtitlesScreenHeight());
  const float textWidth = width - 2.0f * static_cast<float>(m_nPadX + m_nSide);
  // The full screen height is only for measuring: the text gets its final width first, then the
  // box shrinks to the measured height.
  m_pText->SetSize(textWidth, height);
  m_pText->SetText(key);
  float extentX = 0.0f, extentY = 0.0f;
  m_pText->GetTextExtent(extentX, extentY);
  m_pText->SetSize(textWidth, extentY);
  // At height 1080 with text 60 high, y is 1080 - 60 - 36 - 90 = 894; the background is 96 high
  // and ends at 990, 90 above the screen's bottom.
  const float y = height - extentY - 2.0f * static_cast<float>(m_nPadY) - static_cast<float>(m_nBottom);
  m_pBackground->SetSize(width - static_cast<float>(m_nPadX + m_nSide), extentY + 2.0f * static_cast<float>(m_nPadY));
  m_pBackground->SetPos(static_cast<float>(m_nSide), y);
  m_pText->SetPos(static_cast<float>(m_nPadX + m_nSide), y + static_cast<float>(m_nPadY));
  Show();
}
