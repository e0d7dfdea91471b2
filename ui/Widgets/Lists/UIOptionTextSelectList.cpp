/*
 * Finds numbered text widgets, keeps their ids and fills them with the options around the selected
 * index. OnInit builds the two id lists, which SetTextSelected walks each time it runs;
 * OnOptionsChanged goes through it too, so the neighbours follow a changed set of options.
 */
#include "ui/Widgets/Lists/UIOptionTextSelectList.h"

#include <string>

CRTTIGameScript<UIOptionTextSelectList> UIOptionTextSelectList::s_RTTI("UIOptionTextSelectList",
                                                                       UIOptionTextSelectList::kClassId,
                                                                       &NoRTTIFields, &UIOptionTextSelect::s_RTTI);

void UIOptionTextSelectList::CollectTexts(const char* prefix, std::vector<int>& ids) {
  ids.clear();
  for (int i = 0;; ++i) {
    // The numbering must run from 0 without a gap: with texts 0, 1 and 3 present, only 0 and 1 are
    // collected.
    auto* text = dynamic_cast<IUIText*>(FindElement((prefix + std::to_string(i)).c_str(), true));
    if (!text) return;
    ids.push_back(text->GetID());
  }
}

void UIOptionTextSelectList::OnInit() {
  CollectTexts("OptionTextUp", m_UpTexts);
  CollectTexts("OptionTextDown", m_DownTexts);
  UIOptionTextSelect::OnInit();
}

// Option -1 (or none past the end) hides the text.
void UIOptionTextSelectList::ShowOption(int textId, int option) {
  auto* text = dynamic_cast<IUIText*>(GetElementByObjectId(textId));
  if (!text) return;
  const OptionSelectOptionInfo* record = option >= 0 ? GetOptionInfo(option) : nullptr;
  if (!record) return text->Hide();
  text->Show();
  text->SetTextExplicit(record->GetText().c_str());
}

void UIOptionTextSelectList::SetTextSelected() {
  UIOptionTextSelect::SetTextSelected();
  const int selected = GetSelectedIndex();
  const int up = GetUpTextCount();
  for (int k = 0; k < up; ++k) {
    // The last up text is the nearest neighbour: with two up texts and option 5 selected they show
    // 3 and 4; with option 1 selected the first gets -1 and hides.
    ShowOption(m_UpTexts[static_cast<size_t>(k)], selected < 0 ? -1 : selected - up + k);
  }
  for (int k = 0; k < GetDownTextCount(); ++k) {
    ShowOption(m_DownTexts[static_cast<size_t>(k)], selected < 0 ? -1 : selected + 1 + k);
  }
}

void UIOptionTextSelectList::OnOptionsChanged() {
  if (!GetSelectedOptionInfo()) SelectOption(0);
  SetTextSelected();
  UpdateButtonsState();
}
