// A human burns part by part: fire catches at the part nearest to where it
// came from and goes on from every burning part to the parts next to it. A
// while after catching fire the man throws himself on the ground and rolls
// in it; the roll does not save him.
#include <algorithm>
#include <cstdio>

#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/World/FireEmitterCore.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/rtti.h"

namespace {

// The body's parts over its skeleton and which parts touch: the spine
// carries the fire between the arms and down to the legs.
struct BurningPart {
  const char* bone;
  int neighbours[3];
};
constexpr BurningPart kBurningGraph[NewAIHuman::kBurningParts] = {
    {"bip01 spine", {1, 2, 4}},     {"bip01 spine1", {0, 6, 8}},  {"bip01 l upperarm", {0, 3, -1}},
    {"bip01 l forearm", {2, -1, -1}}, {"bip01 r upperarm", {0, 5, -1}}, {"bip01 r forearm", {4, -1, -1}},
    {"bip01 l thigh", {1, 7, -1}},  {"bip01 l calf", {6, -1, -1}}, {"bip01 r thigh", {1, 9, -1}},
    {"bip01 r calf", {8, -1, -1}}};

// The brain hears that its body caught fire.
constexpr int kBurningEvent = 30;

}  // namespace

const CRTTIVoidMethod g_NewAIHumanEndWallowMethod(&NewAIHuman::s_RTTI, "EndWallow",
                                                   &ScriptMethod<NewAIHuman, &NewAIHuman::EndWallow>);
extern const CRTTIVoidMethod g_NewAIHumanStopBurningMethod;  // used by other files
const CRTTIVoidMethod g_NewAIHumanStopBurningMethod(&NewAIHuman::s_RTTI, "StopBurning",
                                                     &ScriptMethod<NewAIHuman, &NewAIHuman::StopBurning>);
extern const CRTTIVoidMethod g_NewAIHumanUpdateFireMethod;  // used by other files
const CRTTIVoidMethod g_NewAIHumanUpdateFireMethod(&NewAIHuman::s_RTTI, "UpdateFire",
                                                    &ScriptMethod<NewAIHuman, &NewAIHuman::UpdateFire>);

// ---- one part ----

void BurningElement::AddHeat(float amount) {
  m_Heat += amount * kHeatShare;
  if (m_Heat >= kBurningHeat) {
    m_Heat = kBurningHeat;
    Ignite();
  }
}

void BurningElement::Ignite() {
  m_Heat = kBurningHeat;
  if (FireEmitterCore* effect = m_Effect.Get()) effect->m_fFireForce = 1.0f;
  m_Rate = kIgniteRate;
  Update(true);
}

void BurningElement::Extinguish(float rate) {
  m_Rate = -rate;
  if (FireEmitterCore* effect = m_Effect.Get()) effect->m_fFireForce = 0.0f;
  m_Heat = 0.0f;
  Update(true);
}

void BurningElement::Update(bool force) {
  if (m_Rate == 0.0f) return;
  const float before = m_Intensity;
  m_Intensity = std::clamp(m_Intensity + m_Rate, 0.0f, 1.0f);
  if (!force && m_Intensity == before) return;
  FireEmitterCore* effect = m_Effect.Get();
  if (m_Intensity == 0.0f && effect) {
    effect->Stop();
    return;
  }
  if (m_Element >= 0 && m_Intensity > 0.0f && !effect && m_Owner) {
    // The part's own fire: the owner's draws, not the shared stream's, so
    // a burning man leaves every other rider's luck as it was. It lights
    // nothing around; ten small fires on one man would outshine the town.
    effect = m_Owner->OwnRandom().Run([&] {
      return FireEmitterCore::Create(m_Owner, m_Element, "BurningHumanFire", "BurningHumanSmoke",
                                     "BurningHumanSparks", "BurningHumanSteam", false);
    });
    if (effect) {
      effect->SetAttachedObject(m_Owner);
      effect->m_fFireForce = m_Heat > 0.0f ? 1.0f : 0.0f;
      // The fire's own start came with its creation; it is told how strong it burns below.
    }
    m_Effect = effect;
  }
  if (!effect) return;
  const float blend = m_Heat > 0.0f ? 1.0f - 0.5f * m_Intensity : 0.5f * m_Intensity;
  if (before == 0.0f && m_Intensity > 0.0f && !effect->IsRunning())
    m_Owner->OwnRandom().Run([&] { effect->Start(); });
  effect->SetIntensity(blend);
}

void BurningElement::Save(FileChunk& chunk) const {
  ISGChunk* out = chunk.GetChunk();
  out->WriteInt(m_Element);
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_Effect.Get()));
  out->WriteFloat(m_Heat);
  out->WriteFloat(m_Intensity);
  out->WriteFloat(m_Rate);
}

void BurningElement::Load(FileChunk& chunk) {
  ISGChunk* in = chunk.GetChunk();
  m_Element = in->ReadInt();
  m_Effect = dynamic_cast<FireEmitterCore*>(SgLoadObjectRef(&chunk));
  m_Heat = in->ReadFloat();
  m_Intensity = in->ReadFloat();
  m_Rate = in->ReadFloat();
}

// ---- the body ----

const BurningElement* NewAIHuman::GetBurningElement(int index) const {
  return index >= 0 && index < GetBurningElementCount() ? m_BurningElements[static_cast<size_t>(index)].get()
                                                        : nullptr;
}

void NewAIHuman::BuildBurningElements() {
  m_BurningElements.clear();
  for (const BurningPart& part : kBurningGraph)
    m_BurningElements.push_back(std::make_unique<BurningElement>(this, GetElementID(part.bone)));
}

void NewAIHuman::Heat(float amount, int value, bool force, IGSObject* source) {
  if (const auto* fire = dynamic_cast<const IControlObject*>(source)) m_HeatPoint = fire->GetWorldPosition();
  NewAI::Heat(amount, value, force, source);
}

void NewAIHuman::Ignite(int value) {
  (void)value;
  IgniteAt(m_HeatPoint);
}

void NewAIHuman::IgniteAt(const vec3& point) {
  if (!GetAIControllerObject() || !(m_fFlammability > 0.0f)) return;
  if (m_BurningElements.empty()) BuildBurningElements();
  size_t nearest = 0;
  if (point != vec3()) {
    float best = -1.0f;
    for (size_t i = 0; i < m_BurningElements.size(); ++i) {
      const int element = m_BurningElements[i]->GetElement();
      if (element < 0) continue;
      const vec3 offset = GetElementWorldPos(element) - point;
      const float d = Dot(offset, offset);
      if (best < 0.0f || d < best) best = d, nearest = i;
    }
  }
  BurningElement& part = *m_BurningElements[nearest];
  if (IsBurning()) {
    part.AddHeat(m_SpreadHeat);
    return;
  }
  m_OwnRandom.Run([&] {
    if (fTimeToWallowAfterStartBurning >= 0.0f && m_WallowStart < 0.0f)
      m_WallowStart = static_cast<float>(GetTime()) +
                      m_OwnRandom.FloatInRange(m_WallowDelayMin, m_WallowDelayMax) * fTimeToWallowAfterStartBurning;
    part.Ignite();
    if (AIController* brain = GetBrain()) brain->RequestEvent(kBurningEvent, true);
    NewAI::Ignite(0);
  });
  // A fire held while the body was frozen burns on with the new one.
  UnfreezeCallMethod(&g_ActorUpdateFireMethod);
}

void NewAIHuman::UpdateFire() {
  m_OwnRandom.Run([&] { NewAI::UpdateFire(); });
  if (!m_AIDataActive || m_BurningElements.empty()) return;
  // The roll that killed him had timed the next one: the dead roll no more.
  if (!IsFrozen() && !IsDead() && !m_Wallowing && m_WallowStart >= 0.0f && m_WallowStart < GetTime()) StartWallow();
  for (auto& element : m_BurningElements) {
    element->Update(false);
    if (!element->IsBurning()) continue;
    const size_t index = static_cast<size_t>(&element - m_BurningElements.data());
    if (index >= static_cast<size_t>(kBurningParts)) continue;
    for (int neighbour : kBurningGraph[index].neighbours)
      if (neighbour >= 0 && neighbour < GetBurningElementCount())
        m_BurningElements[static_cast<size_t>(neighbour)]->AddHeat(m_SpreadHeat);
  }
}

void NewAIHuman::StopBurning() {
  const std::vector<IControlObject*> children = GetChildren();
  for (IControlObject* child : children)
    if (auto* fire = dynamic_cast<FireEmitterCore*>(child)) fire->Stop();
  NewAI::Extinguish(true);
  for (auto& element : m_BurningElements) element->Extinguish(m_ExtinguishRate);
  if (m_HumanData) m_HumanData->HitReactionsDisabled() = false;
  // A man once put out does not catch fire again.
  m_fFlammability = 0.0f;
}

bool NewAIHuman::IsFireOut() const {
  if (IsBurning()) return false;
  if (!IsActiveOnModule() || m_BurningElements.empty()) return true;
  for (const auto& element : m_BurningElements)
    if (const FireEmitterCore* effect = element->GetEffect(); effect && effect->IsBurning()) return false;
  return true;
}

void NewAIHuman::TakeFireDamage(float amount, int damageType) {
  if (damageType == static_cast<int>(EDamageType::FIRE)) amount = m_DiesAfterWallow ? 0.0f : amount * m_FireDamageFactor;
  NewAI::TakeFireDamage(amount, damageType);
}

void NewAIHuman::StartWallow() {
  m_WallowStart = -1.0f;
  m_Wallowing = true;
  if (AIController* brain = GetBrain(); brain && !brain->IsFrozen()) {
    brain->Freeze();
    FreezeHandWeaponCalls(true);
  }
  GoToFinished(true);
  CallUpdateMotion();
  StopCurrentAnimation(false);
  PlayAnimByIndex(kWallowAnim, 1, false, -1, "", 0.0f, false, 0.0f);
  m_DiesAfterWallow = true;
  DisableCallMethod(&g_NewAIHumanEndWallowMethod);
  CallMethodIn(&g_NewAIHumanEndWallowMethod, GetSlotAnimLength(kWallowAnim));
}

void NewAIHuman::EndWallow() {
  m_WallowStart = -1.0f;
  if (IsBurning() && fTimeToWallowAfterStartBurning >= 0.0f)
    m_WallowStart = static_cast<float>(GetTime()) +
                    m_OwnRandom.FloatInRange(m_WallowDelayMin, m_WallowDelayMax) * fTimeToWallowAfterStartBurning;
  FreezeHandWeaponCalls(false);
  if (AIController* brain = GetBrain(); brain && brain->IsFrozen() && !IsFrozen()) brain->Unfreeze();
  m_Wallowing = false;
  Die();
  // Dead, he lies as the roll left him; the motion update is for one who
  // lived through it and gets up.
  CallUpdateMotion();
}

void NewAIHuman::DeleteBurningEffects() {
  for (auto& element : m_BurningElements) {
    FireEmitterCore* effect = element->GetEffect();
    if (!effect) continue;
    if (!IsBurning()) {
      element->SetIntensity(0.0f);
      element->SetRate(0.0f);
    }
    element->ForgetEffect();
    effect->DeactivateOnModule();
    if (g_pObjectManager) g_pObjectManager->DeleteObject(effect);
  }
}

void NewAIHuman::DescribeBurning(std::string& out) const {
  int burning = 0;
  std::string parts;
  for (int i = 0; i < GetBurningElementCount(); ++i) {
    if (!m_BurningElements[static_cast<size_t>(i)]->IsBurning()) continue;
    ++burning;
    parts += parts.empty() ? "" : ",";
    parts += kBurningGraph[i].bone + 6;  // without "bip01 "
  }
  if (burning > 0) {
    char text[32];
    std::snprintf(text, sizeof text, " burning=%d[", burning);
    out += text;
    out += parts;
    out += "]";
  }
  if (m_Wallowing) out += " wallowing";
}

void NewAIHuman::SaveBurning(FileChunk& chunk) const {
  ISGChunk* out = chunk.GetChunk();
  out->WriteFloat(m_WallowStart);
  out->WriteBool(m_Wallowing);
  out->WriteBool(m_DiesAfterWallow);
  out->WriteInt(GetBurningElementCount());
  for (const auto& element : m_BurningElements) element->Save(chunk);
}

void NewAIHuman::LoadBurning(FileChunk& chunk) {
  ISGChunk* in = chunk.GetChunk();
  m_WallowStart = in->ReadFloat();
  m_Wallowing = in->ReadBool();
  m_DiesAfterWallow = in->ReadBool();
  m_BurningElements.clear();
  const int count = in->ReadInt();
  for (int i = 0; i < count && in->DataRemaining() > 0; ++i) {
    m_BurningElements.push_back(std::make_unique<BurningElement>(this, -1));
    m_BurningElements.back()->Load(chunk);
  }
}
