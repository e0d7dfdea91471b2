/*
 * Keeps a timed refresh running while a race menu is shown and maps list rows to player ids. Show
 * leads to StartRefresh, HideScreen undoes both of its steps, and derived screens supply the work
 * by overriding Update.
 */
#include "race/Menus/Multiplayer/MenuNetBase.h"

#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Loading/FadeOutWindow.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Menus/Results/MenuInGameResultBase.h"

CRTTIGameScript<MenuNetBase> MenuNetBase::s_RTTI("MenuNetBase", MenuNetBase::kClassId, &NoRTTIFields,
                                                 &UIMainMenuScreen::s_RTTI);
const CRTTIVoidMethod g_MenuNetBaseUpdateMethod(&MenuNetBase::s_RTTI, "Update",
                                                &ScriptMethod<MenuNetBase, &MenuNetBase::Update>);

CRTTIGameScript<MenuNetHold> MenuNetHold::s_RTTI("MenuNetHold", MenuNetHold::kClassId, &NoRTTIFields,
                                                 &MenuNetBase::s_RTTI);

MenuNetBase::MenuNetBase() { m_bShowCursor = true; }

void MenuNetBase::Show(void* data) {
  UIMainMenuScreen::Show(data);
  StartRefresh();
}

void MenuNetBase::StartRefresh() {
  RegisterKeyRequest();
  // HideScreen must pass this same descriptor to DisableCallMethod, or Update would go on being
  // called on a hidden screen.
  CallMethodEvery(&g_MenuNetBaseUpdateMethod, kRefreshPeriod, kRefreshPeriod);
}

void MenuNetBase::HideScreen(bool immediate) {
  UIMainMenuScreen::HideScreen(immediate);
  UnregisterKeyRequest();
  DisableCallMethod(&g_MenuNetBaseUpdateMethod);
}

void MenuNetBase::SetRowPlayerId(uint32_t row, uint64_t id) {
  // Grows the list but never shrinks it: row 4 on an empty list makes five entries, with rows 0 to
  // 3 reading 0.
  if (m_PlayerIds.size() <= row) m_PlayerIds.resize(static_cast<size_t>(row) + 1, 0);
  m_PlayerIds[row] = id;
}

void MenuNetBase::ShowSelectedGamerProfile() {
  // The selection starts at -1 and is set without a range check, so both ends are tested here.
  if (m_SelectedRow < 0 || static_cast<size_t>(m_SelectedRow) >= m_PlayerIds.size()) return;
  const uint64_t id = m_PlayerIds[static_cast<size_t>(m_SelectedRow)];
  if (id == 0) return;
  // The id is passed as two halves, high 32 bits first: 0x0000000500000007 becomes 5 and 7.
  ShowGamerProfile(static_cast<uint32_t>(id >> 32), static_cast<uint32_t>(id));
}

void MenuNetBase::QuitRaceToMainMenu() { race_end_actions::QuitToMainMenu(*this); }
