/*
 * OnInit gathers the layout's numbered marks into the indicator list of the base class, and
 * AddSplatter dresses one mark from that list per call. Six draws from the view's random stream
 * settle its look, and the screen size turns the drawn fractions into lengths. Since the stream is
 * shared, adding, dropping or moving a draw changes what later draws return.
 */
#include "race/HUD/Widgets/Popups/HUDOffroadDirt.h"

#include "foundation/Random.h"
#include "games/GameEngine/EngineServices.h"

CRTTIGameScript<HUDOffroadDirt> HUDOffroadDirt::s_RTTI("HUDOffroadDirt", HUDOffroadDirt::kClassId, &NoRTTIFields,
                                                       &HUDDamageIndicator::s_RTTI);

HUDOffroadDirt::HUDOffroadDirt()
    : m_SplatterTextures{"splatter_a", "splatter_b", "splatter_c", "splatter_d", "splatter_e"} {
  SetHudComponentIndex(kHudIndex);
}

void HUDOffroadDirt::OnInit() {
  std::vector<DamageIndicator*> marks = FindNumberedMarks<DirtMark>(kMarkPrefix);
  // When the layout has no such marks, the inherited list stays as it was.
  if (!marks.empty()) m_Indicators = std::move(marks);
  HUDDamageIndicator::OnInit();
}

void HUDOffroadDirt::AddSplatter() {
  DamageIndicator* mark = FreeOrOldestMark();
  if (!mark) return;
  // The draws keep this order: the shared stream replays the same mud.
  const float sizeY = ViewRandom().FloatInRange(0.05f, 0.30f);
  const float sizeX = ViewRandom().FloatInRange(0.05f, 0.30f);
  const int texture = ViewRandom().Int(static_cast<int32_t>(m_SplatterTextures.size()));
  mark->SetTexture(m_SplatterTextures[static_cast<size_t>(texture)].c_str());
  const float posY = ViewRandom().FloatInRange(0.4f, 0.9f);
  // On a screen 1000 wide this runs from -200 to 1200, so a mark can be placed beyond either side
  // edge.
  const float posX = ViewRandom().FloatInRange(-0.2f, 1.2f);
  const float rotation = ViewRandom().FloatInRange(25.0f, 165.0f);
  // Without a game object both lengths are 0, and the mark is started with no size at the origin.
  const float width = g_pGame ? static_cast<float>(g_pGame->GetScreenWidth()) : 0.0f;
  const float height = g_pGame ? static_cast<float>(g_pGame->GetScreenHeight()) : 0.0f;
  mark->Indicate(0.0f, 0.0f);
  // Both sides by the width: a splatter is as round on a wide screen.
  mark->SetSize(sizeX * width, sizeY * width);
  mark->SetRotation(rotation);
  mark->SetPos(posX * width, posY * height);
}
