/*
 * Steps a selection index through the race list of the current game logic and shows it as three
 * pictures: the race before, the race itself and the race after. An arrow press changes the index
 * through SelectIndex, which redraws slots and arrows in UpdateSlots. No race pointer is kept
 * here, so a redraw looks the races up again. Continue stores the selected race in
 * g_KelvoLogic.currentRace before the base class handles the press.
 */
#include "race/Menus/FrontEnd/KelvoSelectTrackMenu.h"

#include "race/Game/KelvoGame.h"
#include "race/Progression/KelvoLogic.h"
#include "race/Progression/RaceInfo.h"
#include "ui/Widgets/Controls/UIButton.h"

CRTTIGameScript<KelvoSelectTrackMenu> KelvoSelectTrackMenu::s_RTTI("KelvoSelectTrackMenu",
                                                                   KelvoSelectTrackMenu::kClassId, &NoRTTIFields,
                                                                   &UIMainMenuScreen::s_RTTI);

namespace {

// Null when the running logic is not a KelvoLogic; GetRaceCount and GetRace then answer 0 and
// null.
KelvoLogic* SelectTrackLogic() { return dynamic_cast<KelvoLogic*>(KelvoGame::GetKelvoLogic()); }

// Written only on a change: an arrow's enable replays its state frames.
void SetSelectTrackArrow(UIButton* arrow, bool enabled) {
  if (arrow && arrow->IsEnabled() != enabled) arrow->SetEnable(enabled);
}

}  // namespace

void KelvoSelectTrackMenu::OnInit() {
  UIMainMenuScreen::OnInit();
  m_pLeftArrow = dynamic_cast<UIButton*>(FindElement("ID_LEFT_ARROW", true));
  m_pRightArrow = dynamic_cast<UIButton*>(FindElement("ID_RIGHT_ARROW", true));
  const char* const slots[3] = {"ID_SLOT_0", "ID_SLOT_1", "ID_SLOT_2"};
  for (int i = 0; i < 3; ++i) m_pSlots[i] = dynamic_cast<IUIImage*>(FindElement(slots[i], true));
  m_pInfoStrip = FindElement("ID_INFO_STRIP", true);
  m_pContinueButton = dynamic_cast<UIButton*>(FindElement("ID_NAVI_CONTINUE", true));
  // SelectIndex returns early when 0 is already selected, so the separate UpdateSlots is what
  // fills the slots if OnInit runs again.
  SelectIndex(0);
  UpdateSlots();
}

// The index is not range-checked, because ClearSelection passes -1; SelectIfValid is the entry for
// an index that may be out of range.
void KelvoSelectTrackMenu::SelectIndex(int index) {
  if (index == m_nSelected) return;
  m_nSelected = index;
  UpdateSlots();
}

int KelvoSelectTrackMenu::GetRaceCount() const {
  const KelvoLogic* logic = SelectTrackLogic();
  return logic ? logic->GetRaceCount() : 0;
}

RaceInfo* KelvoSelectTrackMenu::GetRace(int index) const {
  const KelvoLogic* logic = SelectTrackLogic();
  return logic ? logic->GetRace(index) : nullptr;
}

void KelvoSelectTrackMenu::SelectIfValid(int index) {
  if (index >= 0 && index < GetRaceCount()) SelectIndex(index);
}

void KelvoSelectTrackMenu::SelectNext() {
  const int count = GetRaceCount();
  if (count < 1) return;
  // With five races, 4 goes on to 0, and so does -1 (no selection).
  SelectIndex(m_nSelected < 0 ? 0 : (m_nSelected + 1) % count);
}

void KelvoSelectTrackMenu::SelectPrevious() {
  const int count = GetRaceCount();
  if (count < 1) return;
  SelectIndex(m_nSelected < 1 ? count - 1 : m_nSelected - 1);
}

void KelvoSelectTrackMenu::UpdateSlots() {
  const int count = GetRaceCount();
  // -1 marks an empty slot. With five races, index 0 gives -1, 0, 1 and index 4 gives 3, 4, -1.
  // After ClearSelection the row is -1, -1, 0: the first race stands on the right and the right
  // arrow is enabled.
  const int previous = count >= 1 && m_nSelected >= 1 ? m_nSelected - 1 : -1;
  const int current = count >= 1 ? m_nSelected : -1;
  const int next = count >= 1 && m_nSelected + 1 < count ? m_nSelected + 1 : -1;
  const int shown[3] = {previous, current, next};
  for (int i = 0; i < 3; ++i) {
    IUIImage* slot = m_pSlots[i];
    if (!slot) continue;
    const RaceInfo* race = shown[i] >= 0 ? GetRace(shown[i]) : nullptr;
    if (race) {
      slot->SetTextureTrimExtension(race->m_MenuTexture.c_str());
    } else {
      slot->SetNoTexture();
    }
  }
  SetSelectTrackArrow(m_pLeftArrow, previous >= 0);
  SetSelectTrackArrow(m_pRightArrow, next >= 0);
}

void KelvoSelectTrackMenu::OnButtonPressed(UIButton* button, int parameter) {
  if (button && button == m_pLeftArrow) {
    SelectPrevious();
  } else if (button && button == m_pRightArrow) {
    SelectNext();
  } else if (button && button == m_pContinueButton && m_nSelected >= 0) {
    if (RaceInfo* race = GetSelectedRace()) g_KelvoLogic.currentRace = race;
  }
  UIMainMenuScreen::OnButtonPressed(button, parameter);
}
