#include "games/RoriRUR/Game/AI/Characters/NewAISpawnData.h"

#include "foundation/Random.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "platform/engine/core/rtti_field.h"
#include "platform/engine/model/model_object.h"

CRTTIGameScript<NewAISpawnData> NewAISpawnData::s_RTTI("NewAISpawnData", NewAISpawnData::kClassId,
                                                       &NewAISpawnData::RegisterFields, &GameObject::s_RTTI);
CRTTIGameScript<NewAIHumanSpawnData> NewAIHumanSpawnData::s_RTTI("NewAIHumanSpawnData", NewAIHumanSpawnData::kClassId,
                                                                 &NoRTTIFields, &NewAISpawnData::s_RTTI);

void NewAISpawnData::RegisterFields() {
  using S = NewAISpawnData;
  RTTIFields<S> f(s_RTTI);
  f.String<qrv::string, &S::m_Skins>("m_Skins", "f:EDIT;e:EDIT;");
  f.Pointers<qrv::vector<Weapon*>, Weapon>(&S::m_Weapons, Weapon::s_RTTI, "m_Weapons", "f:EDIT;e:EXPANDABLE;");
  f.Value<CRTTIFieldBool>(&S::m_CanHaveTwoWeapons, "m_CanHaveTwoWeapons", "").Compress<bool>(4, false, true, 2);
  f.Value<CRTTIFieldBool>(&S::m_CanHaveHat, "m_CanHaveHat", "").Compress<bool>(4, false, true, 2);
}

namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1)
    parts.push_back(text.substr(start, at - start));
  parts.push_back(text.substr(start));
  return parts;
}

// One step of the shared stream; its 31-bit draw's lowest bit.
bool DrawLowestBit() {
  rnd::SetState(rnd::Step(rnd::GetState()));
  return ((rnd::GetState() >> 17) & 1) != 0;
}

// An item of the AI that leaves its inventory is deleted; one it never
// took (still lying in the level, hidden) stays where it is.
void DeleteIfRemoved(NewAI& ai, Weapon* weapon) {
  if (weapon && ai.RemoveItem(weapon)) weapon->DeleteThis();
}

}  // namespace

std::vector<std::string>& NewAISpawnData::ColorPresets() {
  static std::vector<std::string> presets;
  return presets;
}

Weapon* NewAISpawnData::CreateWeaponLike(const Weapon* templ) {
  IGSObject* created = CreateObject(templ->GetRTTI(), true, nullptr);
  auto* weapon = dynamic_cast<Weapon*>(created);
  if (!weapon) {
    // Not a weapon after all: it has no place on the AI.
    if (created) created->DeleteThis();
    return nullptr;
  }
  weapon->MakePrivate(this);
  return weapon;
}

void NewAISpawnData::ApplyWeapons(NewAI* ai) {
  DeleteIfRemoved(*ai, ai->GetWeapon(NewAI::kPrimaryRight));
  const Weapon* templ = m_Weapons[static_cast<uint32_t>(RandomInt(static_cast<int32_t>(m_Weapons.size())))];
  Weapon* first = templ ? CreateWeaponLike(templ) : nullptr;
  ai->SetWeapon(NewAI::kPrimaryRight, first);
  if (m_CanHaveTwoWeapons && first && first->GetInvIndex() != kTwoHandedSlotType && DrawLowestBit()) {
    DeleteIfRemoved(*ai, ai->GetWeapon(NewAI::kPrimaryLeft));
    ai->SetWeapon(NewAI::kPrimaryLeft, CreateWeaponLike(first));
  }
  DeleteIfRemoved(*ai, ai->GetWeapon(NewAI::kSecondaryRight));
}

void NewAISpawnData::ApplySkin(NewAI* ai) {
  const std::vector<std::string> entries = Split(m_Skins.c_str(), ';');
  const std::string& entry = entries[static_cast<size_t>(RandomInt(static_cast<int32_t>(entries.size())))];
  ColorPresets() = Split(entry, ',');
  ai->SetPlacedSkin(ColorPresets().front().c_str());
}

void NewAISpawnData::ApplyToAI(NewAI* ai) {
  if (!ai) return;
  if (!m_Weapons.empty()) ApplyWeapons(ai);
  if (!m_Skins.empty()) ApplySkin(ai);
}

void NewAISpawnData::ApplyColorPreset(IModelObject* model) {
  const std::vector<std::string>& parts = ColorPresets();
  if (!model || parts.empty()) return;
  if (parts.size() == 1) {
    const std::vector<std::string> names = model->GetColorPresetNames();
    if (names.empty()) return;
    model->ApplyColorPreset(names[static_cast<size_t>(RandomInt(static_cast<int32_t>(names.size())))].c_str());
    return;
  }
  model->ApplyColorPreset(parts[static_cast<size_t>(RandomIntInRange(1, static_cast<int32_t>(parts.size())))].c_str());
}

void NewAIHumanSpawnData::ApplyToAI(NewAI* ai) {
  NewAISpawnData::ApplyToAI(ai);
  if (!ai || !m_CanHaveHat) return;
  // The draw is kept, unused, so that the stream moves as the game's own
  // spawns have always moved it.
  (void)DrawLowestBit();
  // The hat belongs to the human AI; a body without one has nothing to take off.
  using Flag = CRTTIFieldTyped<bool>;
  if (auto* hat = dynamic_cast<const Flag*>(ai->GetRTTI()->FindField("bHasHat"))) hat->SetValue(ai, false);
}
