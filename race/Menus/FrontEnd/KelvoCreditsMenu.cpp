/*
 * Supplies the race game's credits: it builds the roller from its own script, maps Enter and
 * Escape to the two buttons, and lists the logo and music as resources.
 */
#include "race/Menus/FrontEnd/KelvoCreditsMenu.h"

#include "platform/engine/core/object_manager.h"
#include "ui/Widgets/Controls/UIButton.h"

CRTTIGameScript<KelvoCreditsMenu> KelvoCreditsMenu::s_RTTI("KelvoCreditsMenu", KelvoCreditsMenu::kClassId,
                                                           &NoRTTIFields, &MenuCredits::s_RTTI);

namespace {

constexpr int kCreditsCentredColumn = 1;
constexpr int kCreditsPressKind = 4;

}  // namespace

void KelvoCreditsMenu::CreateCreditsRoller() {
  // An existing roller is destroyed first, so a repeated call starts the credits afresh and does
  // not stack a second roller.
  if (m_pMovingCredits) DestroyMovingCredits();
  m_pMovingCredits = dynamic_cast<BrimelMovingCredits*>(CreateObject(&BrimelMovingCredits::s_RTTI, false, nullptr));
  if (!m_pMovingCredits) return;
  m_sCreditsScript = kCreditsScript;
  m_pMovingCredits->BuildFromScript(m_sCreditsScript.c_str(), this, kCreditsCentredColumn);
  // From the menu the credits repeat; after the game they run once and go on.
  m_pMovingCredits->StartCredits(m_nMode != kModeGameEnd, CRTTIVoidFunctor(this, &g_MenuCreditsOnContinueMethod));
}

// Enter prefers Continue and Escape prefers Back; each falls back to the other button when its own
// is hidden. Nothing happens unless both buttons exist.
void KelvoCreditsMenu::OnKeyEnter() {
  if (!m_pBtnContinue || !m_pBtnBack) return;
  OnButtonPressed(m_pBtnContinue->IsVisible() ? m_pBtnContinue : m_pBtnBack, kCreditsPressKind);
}

void KelvoCreditsMenu::OnKeyEscape() {
  if (!m_pBtnContinue || !m_pBtnBack) return;
  OnButtonPressed(m_pBtnBack->IsVisible() ? m_pBtnBack : m_pBtnContinue, kCreditsPressKind);
}

void KelvoCreditsMenu::GetResourcesUsed(std::vector<std::string>& list) const {
  list.emplace_back(kLogoPicture);
  UIMainMenuScreen::GetResourcesUsed(list);
  list.emplace_back(kCreditsMusic);
}
