/*
 * Draws a film's subtitles in one of two layouts, chosen by whether DialogChoice::s_CurrentOptions
 * holds anything: a text with up to four answers, or a single line over a strip fitted to its
 * height. OnInit must run first, as it finds the widgets and saves the text's original place for
 * the answer layout. HideSubtitles reads the same shared list to know which answers to hide, then
 * empties it.
 */
#include "race/Menus/FrontEnd/UIGameMovieBackgroundQX.h"

#include <vector>

#include "games/GameEngine/EngineServices.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/engine/ui/ui_element.h"
#include "scripting/LevelScript/Dialogs/DialogConversation.h"

CRTTIGameScript<UIGameMovieBackgroundQX> UIGameMovieBackgroundQX::s_RTTI(
    "UIGameMovieBackgroundQX", UIGameMovieBackgroundQX::kClassId, &NoRTTIFields, &UIGameMovieBackground::s_RTTI);

namespace {

// Indexed by choice: the first answer is on X, the second on Y, the third on B and the fourth on
// A.
constexpr const char* kMovieQXGlyphs[UIGameMovieBackgroundQX::kChoiceCount] = {"&[X]&", "&[Y]&", "&[B]&", "&[A]&"};

float MovieQXScreenWidth() { return g_pGame ? static_cast<float>(g_pGame->GetScreenWidth()) : 1280.0f; }
float MovieQXScreenHeight() { return g_pGame ? static_cast<float>(g_pGame->GetScreenHeight()) : 720.0f; }

template <typename T>
T* MovieQXFind(IUIElement* in, const std::string& name) {
  return in ? dynamic_cast<T*>(in->FindElement(name.c_str(), true)) : nullptr;
}

}  // namespace

const char* UIGameMovieBackgroundQX::GlyphKey(int choice) {
  // Outside 0 to 3 the result is an empty string, not null, so it can be joined to other text.
  return choice >= 0 && choice < kChoiceCount ? kMovieQXGlyphs[choice] : "";
}

void UIGameMovieBackgroundQX::OnInit() {
  UIGameMovieBackground::OnInit();
  IUIGroup* subtitle = GetSubtitleBox();
  for (int i = 0; i < kChoiceCount; ++i) {
    // The layout counts from 1 and the arrays from 0: entry 0 holds SubtitleTextOption1,
    // SubtitleOption1Group and SubtitleOption1Button.
    const std::string n = std::to_string(i + 1);
    m_pOptionTexts[static_cast<size_t>(i)] = MovieQXFind<IUIText>(subtitle, "SubtitleTextOption" + n);
    m_pOptionGroups[static_cast<size_t>(i)] = MovieQXFind<IUIGroup>(subtitle, "SubtitleOption" + n + "Group");
    m_pOptionButtons[static_cast<size_t>(i)] = MovieQXFind<IUIText>(subtitle, "SubtitleOption" + n + "Button");
  }
  m_pLineBackground = MovieQXFind<IUIImage>(subtitle, "SubtitleLineBackground");
  if (IUIText* text = GetSubtitleTextElement()) {
    // Saved because the single-line layout moves and resizes this element; the answer layout puts
    // these values back.
    m_vTextPos = text->GetPos();
    m_vTextSize = text->GetSize();
  }
}

void UIGameMovieBackgroundQX::ShowSubtitles(const std::string& text, int id) {
  (void)id;
  IUIGroup* subtitle = GetSubtitleBox();
  IUIText* line = GetSubtitleTextElement();
  IUIImage* background = GetSubtitleBackground();
  // All three are required, whichever layout follows. Neither layout hides the other's widgets;
  // that is left to HideSubtitles.
  if (!subtitle || !line || !background) return;
  const std::vector<DialogOption*>& choices = DialogChoice::s_CurrentOptions;
  if (!choices.empty()) {
    background->Show();
    // A fifth answer and later ones are not drawn. A null entry still shows its glyph, with no
    // text after it.
    for (int i = 0; i < kChoiceCount && i < static_cast<int>(choices.size()); ++i) {
      if (IUIText* option = m_pOptionTexts[static_cast<size_t>(i)]) {
        option->Show();
        option->SetFont(kTextFont);
        const char* choice = choices[static_cast<size_t>(i)] ? choices[static_cast<size_t>(i)]->sText.c_str() : "";
        option->SetText((std::string(GlyphKey(i)) + choice).c_str());
      }
      if (IUIText* glyph = m_pOptionButtons[static_cast<size_t>(i)]) {
        glyph->Show();
        glyph->SetFont(kGlyphFont);
        glyph->SetText(GlyphKey(i));
      }
    }
    line->SetFont(kTextFont);
    line->SetText(text.c_str());
    line->SetPos(m_vTextPos.x, m_vTextPos.y);
    line->SetSize(m_vTextSize);
  } else {
    if (m_pLineBackground) m_pLineBackground->Show();
    const float width = MovieQXScreenWidth();
    const float height = MovieQXScreenHeight();
    const auto sides = static_cast<float>(GetInnerSideMargin() + GetOuterSideMargin());
    const auto gap = static_cast<float>(GetVerticalGap());
    const float w = width - 2.0f * sides;
    // The final width is set before measuring, with the screen height as a provisional height. The
    // measured height then replaces it, and the measured width is not used.
    line->SetSize(w, height);
    line->SetText(text.c_str());
    float extentX = 0.0f, h = 0.0f;
    line->GetTextExtent(extentX, h);
    line->SetSize(w, h);
    // On a 720 high screen, a text height of 30, a gap of 5 and a bottom margin of 50 give y = 720
    // - 30 - 10 - 50 = 630. The strip is 40 high and ends at 670, and the text starts one gap
    // lower, at 635.
    const float y = height - h - 2.0f * gap - static_cast<float>(GetBottomMargin());
    if (m_pLineBackground) {
      m_pLineBackground->SetSize(width - sides, h + 2.0f * gap);
      m_pLineBackground->SetPos(static_cast<float>(GetOuterSideMargin()), y);
    }
    line->SetPos(sides, y + gap);
  }
  subtitle->Show();
  UpdateVisibility();
}

void UIGameMovieBackgroundQX::HideSubtitles(int id) {
  (void)id;
  std::vector<DialogOption*>& choices = DialogChoice::s_CurrentOptions;
  for (int i = 0; i < kChoiceCount && i < static_cast<int>(choices.size()); ++i) {
    if (IUIText* option = m_pOptionTexts[static_cast<size_t>(i)]) option->Hide();
    if (IUIText* glyph = m_pOptionButtons[static_cast<size_t>(i)]) glyph->Hide();
  }
  // Both backgrounds are hidden, since either layout may have been showing.
  if (IUIImage* background = GetSubtitleBackground()) background->Hide();
  if (m_pLineBackground) m_pLineBackground->Hide();
  if (IUIGroup* subtitle = GetSubtitleBox()) subtitle->Hide();
  UpdateVisibility();
  // Cleared last, because the loop above takes its count from this list. Only the pointers are
  // dropped; the options are not deleted. Until the list is filled again, ShowSubtitles uses the
  // single-line layout.
  choices.clear();
}
