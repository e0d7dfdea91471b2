// Hats by skin: "AiHats.scr" lists, per skin, the hats that go with it. A
// human set up with a hat wears one of its skin's, tinted like its clothes;
// a hit near the head may knock it off, and the fallen hat lies in the level
// until its former wearer goes.
#include <cctype>
#include <cmath>
#include <string>

#include "foundation/ScriptCache.h"
#include "foundation/qrv_hash_map.h"
#include "games/GameEngine/EngineServices.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/core/scheduler.h"
#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/Props/Physics/Hat.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/physics/ode_physics_bind.h"

namespace {

using HatTable = qrv::hash_map<qrv::string, qrv::vector<qrv::string>>;

HatTable& Hats() {
  static HatTable table;
  return table;
}

qrv::string LowerSkin(const char* text) {
  std::string lower = text ? text : "";
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return qrv::string(lower.c_str());
}

}  // namespace

const CRTTIVoidMethod g_NewAIHumanPutOnFirstHatMethod(&NewAIHuman::s_RTTI, "PutOnFirstHat",
                                                      &ScriptMethod<NewAIHuman, &NewAIHuman::PutOnFirstHat>);

void NewAIHuman::QueuePutOnHat() {
  if (!g_pGame) {
    PutOnHat();
    return;
  }
  const CRTTIVoidFunctor put(this, &g_NewAIHumanPutOnFirstHatMethod);
  g_pGame->RemoveFromFrameEnd(put);
  g_pGame->CallOnFrameEnd(put);
}

void NewAIHuman::PutOnFirstHat() {
  if (IsDestroyed() || !m_HatName.empty() || m_Hat.Get() || m_DroppedHat.Get()) return;
  PutOnHat();
}

void NewAIHuman::LoadHats() {
  HatTable& table = Hats();
  if (!table.empty()) return;
  ScriptRef root = LoadScript(kHatsScript);
  for (ScriptRef keyword = root; keyword; keyword = keyword.Next()) {
    if (!keyword.IsKeyword("Skin")) continue;
    qrv::vector<qrv::string>& hats = table[LowerSkin(keyword.GetString(0).c_str())];
    for (ScriptRef hat = keyword.Child(); hat; hat = hat.Next())
      if (hat.IsKeyword("Hat")) hats.push_back(hat.GetString(0));
  }
  root.Release();
}

const qrv::vector<qrv::string>* NewAIHuman::FindHatsForSkin(const char* skin) {
  const HatTable& table = Hats();
  const auto found = table.find(LowerSkin(skin));
  if (found == table.end() || found->value.empty()) return nullptr;
  return &found->value;
}

void NewAIHuman::ClearHatTable() { Hats().clear(); }

Hat* NewAIHuman::GetDroppedHat() const { return m_DroppedHat.Get(); }
Hat* NewAIHuman::GetWornHat() const { return m_Hat.Get(); }
IModelObject* NewAIHuman::GetHat() const { return m_Hat.Get(); }

void NewAIHuman::PutOnHat() {
  LoadHats();
  RemoveHat();
  const qrv::vector<qrv::string>* hats = FindHatsForSkin(GetSkinName());
  m_HatName = hats ? (*hats)[static_cast<size_t>(m_OwnRandom.Int(static_cast<int32_t>(hats->size())))]
                   : qrv::string();
  if (m_HatName.empty()) return;
  // Named after its wearer, so the world's list tells whose hat it is.
  const std::string name = std::string(GetName()) + "Hat";
  // The hat's own start draws on this body's stream, not the riders'.
  auto* hat = m_OwnRandom.Run([this, &name] {
    auto* made = dynamic_cast<Hat*>(CreateObjectUncreated(&Hat::s_RTTI, name.c_str()));
    if (!made) return made;
    made->m_sMeshName = m_HatName;
    made->CompleteCreation(true);
    made->InitObject(nullptr);
    return made;
  });
  if (!hat) return;
  m_Hat = hat;
  hat->PutOn(this);
  hat->SetFlammability(0.0f);
  for (int i = 0; i < GetMeshAttributeMaxNum(); ++i) hat->SetMeshAttribute(i, GetMeshAttribute(i));
}

void NewAIHuman::RemoveHat() {
  Hat* hat = m_Hat.Get();
  m_Hat = nullptr;
  if (hat && g_pObjectManager) g_pObjectManager->DeleteObject(hat);
}

void NewAIHuman::KnockOffHat() {
  if (Hat* hat = m_Hat.Get()) hat->KnockOff();
}

void NewAIHuman::OnHatKnockedOff(Hat* hat) {
  if (m_Hat.Get() == hat) m_Hat = nullptr;
  m_DroppedHat = hat;
}

void NewAIHuman::KnockOffHatByHit(float damage, float factor, const vec3& position, const vec3& impulse) {
  Hat* hat = m_Hat.Get();
  if (!hat || position == vec3() || impulse == vec3() || damage < kHatHitMinDamage) return;
  const vec3 apart = hat->GetWorldPosition() - position;
  const float d2 = Dot(apart, apart);
  if (d2 >= kHatHitReach * kHatHitReach) return;
  bool falls = d2 < kHatHitNear && m_OwnRandom.Int(100) < kHatHitFirstChance;
  if (!falls) falls = m_OwnRandom.Int(100) < kHatHitSecondChance;
  if (!falls) return;
  KnockOffHat();
  vec3 throwing = impulse;
  throwing.y = std::fabs(0.2f * impulse.z);
  if (throwing.Length() >= 0.001f) throwing.Normalize();
  throwing = throwing * (kHatThrowStrength * damage * factor);
  // A direction of the throw's size is drawn from the body's own chances and
  // left unused, so that its later draws come where they always came.
  (void)Hat::RandomDirectionOfLength(m_OwnRandom, throwing);
  // The throw is the shot's kind of push, not a speed: a hat set going at
  // the throw's size flew clean out of the level.
  hat->PushBody(throwing);
  hat->TwistBody(throwing);
}

void NewAIHuman::PostDisappear(bool release) {
  // The level's own teardown takes the fallen hat with everything else.
  if (m_AIDataActive && !m_Destroying) {
    Hat* dropped = m_DroppedHat.Get();
    m_DroppedHat = nullptr;
    if (dropped && g_pObjectManager) g_pObjectManager->DeleteObject(dropped);
  }
  NewAI::PostDisappear(release);
}

void NewAIHuman::SaveHatRefs(FileChunk& chunk) const {
  chunk.GetChunk()->WriteString(m_HatName.c_str());
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_Hat.Get()));
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_DroppedHat.Get()));
}

void NewAIHuman::LoadHatRefs(FileChunk& chunk) {
  m_HatName = qrv::string(chunk.GetChunk()->ReadString().c_str());
  m_Hat = dynamic_cast<Hat*>(SgLoadObjectRef(&chunk));
  m_DroppedHat = dynamic_cast<Hat*>(SgLoadObjectRef(&chunk));
}

void NewAIHuman::DescribeHat(std::string& out) const {
  if (const Hat* hat = GetWornHat()) {
    out += " hat=";
    out += hat->GetMeshName();
  } else if (GetDroppedHat()) {
    out += " hat dropped";
  }
}
