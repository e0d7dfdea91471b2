#include "games/RoriRUR/Game/World/FXPlayer.h"

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/services/tools.h"

CRTTIGameScript<FXPlayer> FXPlayer::s_RTTI("FXPlayer", FXPlayer::kClassId, &FXPlayer::RegisterFields,
                                           &GameObject::s_RTTI);
CRTTIGameScript<FXPlayerNick> FXPlayerNick::s_RTTI("FXPlayerNick", FXPlayerNick::kClassId,
                                                   &FXPlayerNick::RegisterFields, &FXPlayer::s_RTTI);

namespace fx_player {
struct NickDefinition {
  int handle = 0;
  int uses = 0;
};
NickDefinition& Nick() {
  static NickDefinition definition;
  return definition;
}
}  // namespace fx_player

FXPlayer::~FXPlayer() {
  if (m_Effect != 0) engine::FXManager().RemoveEffect(m_Effect);
}

void FXPlayer::Show() {
  if (m_Shown) return;
  m_Effect = engine::FXManager().CreateEffect(GetEffectDefinition(), 0, 0, 0, -1);
  m_Shown = true;
  m_TextPending = true;
  OnShown();
}

void FXPlayer::Hide() {
  if (!m_Shown) return;
  if (m_Effect != 0) engine::FXManager().RemoveEffect(m_Effect);
  m_Effect = 0;
  m_Shown = false;
  OnHidden();
}

void FXPlayer::UpdateVisibility() {
  if (ShouldShow()) {
    Show();
  } else {
    Hide();
  }
}

void FXPlayer::Update(bool force) {
  const float now = static_cast<float>(GetTime());
  if (force || (now > m_LastVisibilityCheck && now - m_LastVisibilityCheck >= m_VisibilityPeriod)) {
    m_LastVisibilityCheck = now;
    UpdateVisibility();
  }
  if (!m_Shown) return;
  if (force || m_TextPending || now - m_LastTextUpdate >= m_TextPeriod) {
    m_TextPending = false;
    m_LastTextUpdate = now;
    UpdateText();
  }
  UpdatePosition();
}

void FXPlayer::UpdatePosition() {
  auto* owner = dynamic_cast<IControlObject*>(m_Owner);
  if (m_Effect == 0 || !owner) return;
  engine::FXManager().SetPosition(m_Effect, owner->GetWorldPosition() + owner->GetUpVector() * m_UpOffset, 0, 0);
}

void FXPlayer::SaveFXPlayer(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_Owner));
  chunk.GetChunk()->WriteBool(m_Shown);
  chunk.GetChunk()->WriteFloat(m_LastVisibilityCheck);
  chunk.GetChunk()->WriteFloat(m_LastTextUpdate);
}

void FXPlayer::LoadFXPlayer(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  IGSObject* owner = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk));
  const bool shown = chunk.GetChunk()->ReadBool();
  const float visibility = chunk.GetChunk()->ReadFloat();
  const float text = chunk.GetChunk()->ReadFloat();
  if (chunk.GetChunk()->Failed()) return;
  m_Owner = owner;
  // The effect itself is not saved: a label shown before shows again at
  // its next check.
  Hide();
  (void)shown;
  m_LastVisibilityCheck = visibility;
  m_LastTextUpdate = text;
}

void FXPlayer::Save(ISaveFile* file) { SaveFXPlayer(file); }
void FXPlayer::Load(ISaveFile* file) { LoadFXPlayer(file); }

FXPlayerNick::FXPlayerNick() {
  m_VisibilityPeriod = 0.0f;
  m_TextPeriod = 2.0f;
  m_UpOffset = 20.0f;
}

// A label destroyed while shown gives its share of the definition back.
FXPlayerNick::~FXPlayerNick() {
  if (m_Shown) OnHidden();
}

int FXPlayerNick::GetEffectDefinition() {
  fx_player::NickDefinition& nick = fx_player::Nick();
  if (nick.handle == 0 && g_pTools) nick.handle = g_pTools->LoadEffectFile(kEffectFile);
  return nick.handle;
}

void FXPlayerNick::OnShown() { ++fx_player::Nick().uses; }

void FXPlayerNick::OnHidden() {
  fx_player::NickDefinition& nick = fx_player::Nick();
  if (--nick.uses > 0) return;
  nick.uses = 0;
  if (nick.handle != 0 && g_pTools) g_pTools->ReleaseEffectFile(nick.handle);
  nick.handle = 0;
}

int FXPlayerNick::GetDefinitionUses() { return fx_player::Nick().uses; }
