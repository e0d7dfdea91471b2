/*
 * Keeps an effect floating above an owner object and decides at intervals whether it is shown.
 * Update drives this: it checks visibility, refreshes the content when due and moves the effect to
 * the owner. Show and Hide create and remove the instance and call OnShown and OnHidden, through
 * which the shared kinds count the labels using one definition. The nick, voice and chatting
 * labels differ in intervals, heights and the question they put to the game mode.
 */
#include "games/RoriRUR/Game/World/FXPlayer.h"

#include <cstdio>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/World/FXDefsManager.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/model/model_object.h"
#include "scripting/LevelScript/Control/ControlFaces.h"

CRTTIGameScript<FXPlayer> FXPlayer::s_RTTI("FXPlayer", FXPlayer::kClassId, &FXPlayer::RegisterFields,
                                           &GameObject::s_RTTI);
CRTTIGameScript<FXPlayerNick> FXPlayerNick::s_RTTI("FXPlayerNick", FXPlayerNick::kClassId,
                                                   &FXPlayerNick::RegisterFields, &FXPlayer::s_RTTI);

CRTTIGameScript<FXPlayerVoice> FXPlayerVoice::s_RTTI("FXPlayerVoice", FXPlayerVoice::kClassId,
                                                     &FXPlayerVoice::RegisterFields, &FXPlayer::s_RTTI);
CRTTIGameScript<FXPlayerChatting> FXPlayerChatting::s_RTTI("FXPlayerChatting", FXPlayerChatting::kClassId,
                                                           &FXPlayerChatting::RegisterFields, &FXPlayer::s_RTTI);

namespace fx_player {
// Each kind has its own handle and use count although the file is the same, so hiding the last
// nick does not clear the handle the voice marks use.
FXPlayerSharedDef& Nick() {
  static FXPlayerSharedDef definition{FXPlayerNick::kEffectFile};
  return definition;
}
FXPlayerSharedDef& Voice() {
  static FXPlayerSharedDef definition{FXPlayerNick::kEffectFile};
  return definition;
}
FXPlayerSharedDef& Chatting() {
  static FXPlayerSharedDef definition{FXPlayerNick::kEffectFile};
  return definition;
}
}  // namespace fx_player

FXPlayer::~FXPlayer() {
  // Hide would not do here: it calls the virtual OnHidden, and in a base destructor the derived
  // version can no longer be reached. FXPlayerShared's destructor has given up its share before
  // this runs.
  if (m_Effect != 0) engine::FXManager().RemoveEffect(m_Effect);
}

void FXPlayer::OnDestroy() {
  Release();
  SetOwner(nullptr);
  GameObject::OnDestroy();
}

void FXPlayer::Show() {
  if (m_Effect != 0) return;
  const int definition = GetEffectDef();
  if (definition == 0) return;
  m_Effect = engine::FXManager().CreateEffect(definition, 0, 0, 0, -1);
  m_Shown = true;
  OnShown();
  // The next update moves and refreshes it at once.
  m_LastPeriodicUpdate = -m_PeriodicInterval;
}

void FXPlayer::Hide() {
  if (m_Effect == 0) return;
  // The instance goes before OnHidden, which may release the definition it was made from.
  engine::FXManager().RemoveEffect(m_Effect);
  m_Effect = 0;
  m_Shown = false;
  OnHidden();
}

// A visible label gets a fresh instance at every check.
void FXPlayer::UpdateVisibility() {
  const bool should = ShouldBeShown();
  if (should != IsShown()) should ? Show() : Hide();
  if (!should) return;
  // A sole label passes through a use count of 0 here, which releases its definition and asks for
  // it again in Show.
  Hide();
  Show();
}

void FXPlayer::Update(bool force) {
  const float now = static_cast<float>(GetTime());
  // Visibility comes first, so a label shown in this call is also filled and placed in it. The
  // comparison is strict: even with an interval of 0, a second call at the same time checks again
  // only when forced.
  if (force || now - m_LastVisibilityCheck > m_VisibilityInterval) {
    UpdateVisibility();
    m_LastVisibilityCheck = now;
  }
  if (!m_Shown) return;
  // Show sets the last update to minus the interval, so a nick shown at time 10 gives 10 + 2,
  // which exceeds its interval of 2.
  if (force || now - m_LastPeriodicUpdate > m_PeriodicInterval) {
    PeriodicUpdate();
    m_LastPeriodicUpdate = now;
  }
  UpdatePosition();
}

void FXPlayer::UpdatePosition() {
  auto* owner = dynamic_cast<IControlObject*>(m_Owner);
  if (m_Effect == 0 || !owner) return;
  vec3 base = owner->GetWorldPosition();
  float height = m_OriginHeight;
  const auto* rider = dynamic_cast<const IHorseRider*>(m_Owner);
  const auto* model = dynamic_cast<const IModelObject*>(m_Owner);
  // On horseback the label follows the head element, whose position is row 3 of its matrix, with
  // m_HeadHeight in place of m_OriginHeight. Without a positive head id it stays with the owner's
  // origin.
  if (rider && model && rider->IsOnHorse()) {
    if (const int head = model->GetElementID(kHeadElement); head > 0) {
      base = model->GetElementWorldMatrix(head).GetRow(3);
      height = m_HeadHeight;
    }
  }
  // The base height follows the owner's up vector, while m_ExtraHeight goes along the world y
  // axis. The extra heights of 20, 30 and 50 thus keep nick, chatting and voice labels apart even
  // when the owner leans.
  const vec3 at = base + owner->GetUpVector() * height + vec3(0.0f, m_ExtraHeight, 0.0f);
  engine::FXManager().SetPosition(m_Effect, at, 0, 0);
}

void FXPlayer::DescribeState(std::string& out) {
  char text[160];
  std::snprintf(text, sizeof text, "owner=%.80s shown=%s", m_Owner ? m_Owner->GetName() : "-",
                m_Shown ? "yes" : "no");
  out += text;
}

void FXPlayer::SaveFXPlayer(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_Owner));
  chunk.GetChunk()->WriteBool(m_Shown);
  chunk.GetChunk()->WriteFloat(m_LastVisibilityCheck);
  chunk.GetChunk()->WriteFloat(m_LastPeriodicUpdate);
}

void FXPlayer::LoadFXPlayer(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  IGSObject* owner = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk));
  const bool shown = chunk.GetChunk()->ReadBool();
  const float visibility = chunk.GetChunk()->ReadFloat();
  const float periodic = chunk.GetChunk()->ReadFloat();
  // The values are read before this test, in the order SaveFXPlayer writes them, so a chunk that
  // fails to read leaves the label unchanged.
  if (chunk.GetChunk()->Failed()) return;
  m_Owner = owner;
  // The instance itself is not saved: a label shown before shows again at
  // its next check.
  Hide();
  (void)shown;
  m_LastVisibilityCheck = visibility;
  m_LastPeriodicUpdate = periodic;
}

void FXPlayer::Save(ISaveFile* file) { SaveFXPlayer(file); }
void FXPlayer::Load(ISaveFile* file) { LoadFXPlayer(file); }

// A label destroyed while shown gives its share of the definition back.
FXPlayerShared::~FXPlayerShared() {
  if (m_Shown) OnHidden();
}

int FXPlayerShared::GetEffectDef() {
  // Loaded on first need and then shared by the labels of the kind; a load that gave 0 is tried
  // again at the next call.
  if (m_Shared.handle == 0) m_Shared.handle = LoadEffectDefOf(this, m_Shared.file, FXDefEntry::kEffect);
  return m_Shared.handle;
}

void FXPlayerShared::OnShown() { ++m_Shared.uses; }

void FXPlayerShared::OnHidden() {
  // With two labels shown, hiding one takes the count from 2 to 1 and keeps the handle; hiding the
  // other gives it back.
  if (--m_Shared.uses > 0) return;
  // The last label gone: the definition goes back (the level's manager
  // keeps its own until the level ends), and the next label asks anew.
  m_Shared.uses = 0;
  ReleaseEffectDefOf(m_Shared.handle, FXDefEntry::kEffect);
}

void FXPlayerShared::DescribeState(std::string& out) {
  FXPlayer::DescribeState(out);
  out += " uses=" + std::to_string(m_Shared.uses);
}

FXPlayerNick::FXPlayerNick() : FXPlayerShared(fx_player::Nick()) {
  m_VisibilityInterval = 0.0f;
  m_PeriodicInterval = 2.0f;
  m_ExtraHeight = 20.0f;
}

bool FXPlayerNick::ShouldBeShown() {
  const GameMode* mode = CurrentGameMode();
  return mode && mode->ShowsPlayerNicks(GetOwner());
}

int FXPlayerNick::GetDefinitionUses() { return fx_player::Nick().uses; }

// The marks look again five times a second and float higher than the nick.
FXPlayerMark::FXPlayerMark(FXPlayerSharedDef& shared, const wchar_t* text, float extraHeight)
    : FXPlayerShared(shared), m_Text(text) {
  m_VisibilityInterval = 0.2f;
  m_PeriodicInterval = 1.0f;
  m_ExtraHeight = extraHeight;
}

void FXPlayerMark::PeriodicUpdate() {
  // The text is set on the instance, so it is needed again after Show has made a new one.
  if (m_Effect != 0) engine::FXManager().SetText(m_Effect, m_Text);
}

FXPlayerVoice::FXPlayerVoice() : FXPlayerMark(fx_player::Voice(), L"!", 50.0f) {}

bool FXPlayerVoice::ShouldBeShown() {
  const GameMode* mode = CurrentGameMode();
  return mode && mode->IsPlayerTalking(GetOwner());
}

int FXPlayerVoice::GetDefinitionUses() { return fx_player::Voice().uses; }

FXPlayerChatting::FXPlayerChatting() : FXPlayerMark(fx_player::Chatting(), L"?", 30.0f) {}

bool FXPlayerChatting::ShouldBeShown() {
  const GameMode* mode = CurrentGameMode();
  return mode && mode->IsPlayerTyping(GetOwner());
}

// Counts the chatting marks now shown, not those that exist.
int FXPlayerChatting::GetDefinitionUses() { return fx_player::Chatting().uses; }
