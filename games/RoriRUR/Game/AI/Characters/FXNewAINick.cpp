/*
 * Keeps a floating label over an AI character, showing its scenario's short name and a few
 * numbers. The base class drives it: ShouldBeShown is asked on each visibility check,
 * PeriodicUpdate rebuilds the text and UpdatePosition moves the effect. These all read the owner
 * afresh through GetNickOwner and cope with there being none. SetNickOwner sets owner, style and
 * name together, and Load goes through it as well.
 */
#include "games/RoriRUR/Game/AI/Characters/FXNewAINick.h"

#include <cmath>
#include <string>

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIBrainFaces.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/core/cached_cast.h"

CRTTIGameScript<FXNewAINick> FXNewAINick::s_RTTI("FXNewAINick", FXNewAINick::kClassId, &FXNewAINick::RegisterFields,
                                                 &FXPlayerNick::s_RTTI);

FXNewAINick::FXNewAINick() {
  // Whether it shows is asked every update; its text every two seconds.
  m_VisibilityInterval = 0.0f;
  m_PeriodicInterval = 2.0f;
}

void FXNewAINick::SetNickOwner(NewAI* owner, bool style) {
  SetOwner(owner);
  m_Style = style;
  // A save makes its objects again without their names: the label's is its owner's.
  if (owner) SetName((std::string("Nick_of_") + owner->GetName()).c_str());
}

NewAI* FXNewAINick::GetNickOwner() const { return engine::CachedCast<NewAI>(GetOwner()); }

bool FXNewAINick::ShouldBeShown() {
  const NewAI* owner = GetNickOwner();
  return owner && owner->IsNickVisible();
}

// With style off, a coop leader at 3 hits of a limit of 8 and 99.9 health reads "*", the short
// name, then " (38%) 99": 37.5 rounds up, while health is cut to a whole number.
std::wstring FXNewAINick::BuildText() const {
  const NewAI* owner = GetNickOwner();
  if (!owner) return std::wstring();
  const auto* brain = dynamic_cast<const AIController*>(owner->GetAIController());
  const IAIScenario* scenario = brain ? brain->GetCurrScenario() : nullptr;
  std::string text;
  const std::string shortName = scenario ? scenario->GetShortName() : "NONE!";
  if (m_Style) {
    text = shortName + owner->GetNickText() + " " + std::to_string(owner->GetNickNumber());
  } else {
    if (owner->IsCoopLeaderMode()) text += "*";
    text += shortName;
    // A limit below 1 leaves the percentage out, which also keeps the division away from zero.
    if (owner->GetNickHitLimit() >= 1) {
      const long percent = std::lround(owner->GetNickHits() * 100.0 / owner->GetNickHitLimit());
      text += " (" + std::to_string(percent) + "%)";
    }
    text += " " + std::to_string(static_cast<int>(owner->fHealth));
  }
  if (!owner->GetCurrentWaypoint()) text += " !<NULL WAYPOINT>!";
  return std::wstring(text.begin(), text.end());
}

void FXNewAINick::PeriodicUpdate() {
  if (m_Effect == 0) return;
  const std::wstring text = BuildText();
  // The text is empty only when there is no owner, and then the effect keeps the last text it was
  // given.
  if (!text.empty()) engine::FXManager().SetText(m_Effect, text.c_str());
}

void FXNewAINick::UpdatePosition() {
  const NewAI* owner = GetNickOwner();
  if (m_Effect == 0 || !owner) return;
  vec3 at = owner->GetWorldPosition() + owner->GetUpVector() * m_OriginHeight;
  // The raise goes along the Y axis, not the owner's up vector, so it stays vertical when the
  // owner tilts.
  if (!m_Style) at = at + vec3(0.0f, kRaise, 0.0f);
  engine::FXManager().SetPosition(m_Effect, at, 0, 0);
}

void FXNewAINick::DescribeState(std::string& out) {
  FXPlayerShared::DescribeState(out);
  const IFXManager::SEffect* effect = m_Effect != 0 ? engine::FXManager().FindEffect(m_Effect) : nullptr;
  if (!effect) return;
  out += " text=\"" + std::string(effect->text.begin(), effect->text.end()) + "\"";
}

// The label's own chunk follows the base's: its owner and its style.
void FXNewAINick::Save(ISaveFile* file) {
  SaveFXPlayer(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(GetOwner()));
  chunk.GetChunk()->WriteBool(m_Style);
}

void FXNewAINick::Load(ISaveFile* file) {
  LoadFXPlayer(file);
  FileChunk chunk(SgOpenChunk(file));
  // Owner and style are read in the order Save writes them; a different chunk or a failed read
  // leaves both as they were.
  if (chunk.GetID() != kSaveChunkId) return;
  auto* owner = dynamic_cast<NewAI*>(SgLoadObjectRef(&chunk));
  const bool style = chunk.GetChunk()->ReadBool();
  if (chunk.GetChunk()->Failed()) return;
  SetNickOwner(owner, style);
}
