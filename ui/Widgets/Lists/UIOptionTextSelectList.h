#pragma once
// An option selector that also shows its neighbours: the options before the
// selected one in the texts "OptionTextUp0", "OptionTextUp1", ... and the
// ones after it in "OptionTextDown0", ...; a text with no option to show is
// hidden.

#include <vector>

#include "ui/Widgets/Controls/UIOptionTextSelect.h"

class UIOptionTextSelectList : public UIOptionTextSelect {
 public:
  static CRTTIGameScript<UIOptionTextSelectList> s_RTTI;
  static constexpr int kClassId = 0x20060;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  int GetUpTextCount() const { return static_cast<int>(m_UpTexts.size()); }
  int GetDownTextCount() const { return static_cast<int>(m_DownTexts.size()); }

  void SetTextSelected() override;
  void OnOptionsChanged() override;
  void OnInit() override;

 private:
  void CollectTexts(const char* prefix, std::vector<int>& ids);
  void ShowOption(int textId, int option);

  // Kept by id: a text deleted since reads as none.
  std::vector<int> m_UpTexts;
  std::vector<int> m_DownTexts;
};
