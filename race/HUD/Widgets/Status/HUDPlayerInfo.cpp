/*
 * Binds and drives three small panels. Each OnInit looks up its own elements before handing on to
 * HUDComponent, and the show and hide methods pair the component's visibility with a jump to a
 * named frame of the layout.
 */
#include "race/HUD/Widgets/Status/HUDPlayerInfo.h"

#include "race/GameModes/GameModeKelvo.h"

CRTTIGameScript<HUDPlayerInfo> HUDPlayerInfo::s_RTTI("HUDPlayerInfo", HUDPlayerInfo::kClassId, &NoRTTIFields,
                                                     &HUDComponent::s_RTTI);
CRTTIGameScript<HUDRespawn> HUDRespawn::s_RTTI("HUDRespawn", HUDRespawn::kClassId, &NoRTTIFields,
                                               &HUDComponent::s_RTTI);
CRTTIGameScript<HUDKinectInfo> HUDKinectInfo::s_RTTI("HUDKinectInfo", HUDKinectInfo::kClassId, &NoRTTIFields,
                                                     &HUDComponent::s_RTTI);


void HUDPlayerInfo::OnInit() {
  m_Background = BindElement<IUIImage>("PlayerInfoBackground");
  m_Name = BindElement<IUIText>("PlayerName");
  m_Rank = BindElement<IUIText>("PlayerRank");
  m_Score = BindElement<IUIText>("PlayerScore");
  m_Ranking = BindElement<IUIText>("PlayerRanking");
  HUDComponent::OnInit();
}

void HUDPlayerInfo::ShowPlayerInfo() {
  ShowComponent();
  JumpToNamedFrame(GetNFIdByName("TransIn"), 0.0);
}

void HUDPlayerInfo::Hide() {
  HUDComponent::Hide();
  JumpToNamedFrame(GetNFIdByName("TransOut"), 0.0);
}

// Ranking and score have the same type and come in that order, so swapped arguments would still
// compile. Each text is optional and is skipped when the layout lacks it. Only the name is widened
// here, since the explicit setter takes wide text.
void HUDPlayerInfo::SetPlayerInfo(const qrv::string& name, const qrv::wstring& ranking, const qrv::wstring& score,
                                  const qrv::string& rank) {
  if (m_Name) m_Name->SetTextExplicit(ToWideString(name.c_str()).c_str());
  if (m_Ranking) m_Ranking->SetTextExplicit(ranking.c_str());
  if (m_Score) m_Score->SetTextExplicit(score.c_str());
  // The rank may be a key of the texts table.
  if (m_Rank) m_Rank->SetText(rank.c_str());
}

void HUDRespawn::OnInit() {
  m_Background = BindElement<IUIImage>("RESPAWN_BKG");
  HUDComponent::OnInit();
}

void HUDRespawn::ShowRespawn() {
  // A player who only watches is never the one put back on the track.
  const GameModeKelvo* mode = CurrentRaceMode();
  // Without a current mode nobody counts as spectating, and the panel is shown.
  if (mode && mode->IsSpectating()) return;
  ShowComponent();
  if (m_Background) m_Background->JumpToNamedFrame(GetNFIdByName("Show"), 0.0);
}

void HUDKinectInfo::OnInit() {
  m_OffIndicator = BindElement<IUIImage>("I_KinectOffIndicator");
  // The indicator starts hidden; nothing else in this class shows it again.
  if (m_OffIndicator) m_OffIndicator->Hide();
  HUDComponent::OnInit();
}
