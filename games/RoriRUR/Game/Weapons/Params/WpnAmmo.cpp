/*
 * Turns weapon script statements into an ammunition type, a capacity and six reload and unload
 * sounds, and hands the files of those sounds to the resource list. ReadParams has to run before
 * Setup for scripted sounds to be listed, since Setup walks the sound sets as they stand at that
 * moment.
 */
#include "games/RoriRUR/Game/Weapons/Params/WpnAmmo.h"

#include <cstdio>

#include "scripting/Expressions/Reader.h"

// Every setting comes from the weapon script: no class shows editor fields.
CRTTIGameScript<WpnAmmo> WpnAmmo::s_RTTI("WpnAmmo", WpnAmmo::kClassId, &NoRTTIFields, &WpnParam::s_RTTI);
CRTTIGameScript<WpnAmmoRifle> WpnAmmoRifle::s_RTTI("WpnAmmoRifle", WpnAmmoRifle::kClassId, &NoRTTIFields,
                                                   &WpnAmmo::s_RTTI);
CRTTIGameScript<WpnAmmoStationary> WpnAmmoStationary::s_RTTI("WpnAmmoStationary", WpnAmmoStationary::kClassId,
                                                             &NoRTTIFields, &WpnAmmoRifle::s_RTTI);

namespace {

// Indexed by the type number, so the order must follow the constants: 0 (kAmmoRifleBullet) gives
// "_RifleBullet" and 5 (kAmmoUnlimited) gives "_Unlimited".
constexpr const char* kAmmoTypeNames[kNamedAmmoTypes] = {"_RifleBullet", "_ShotgunShell", "_PistolBullet",
                                                         "_Arrow",       "_Dynamite",     "_Unlimited",
                                                         "_WaterSplash", "_Knife"};

struct SoundKey {
  const char* key;
  SoundFileSetRef WpnAmmo::*sound;
};
constexpr SoundKey kSoundKeys[] = {
    {"SBReloadBegin", &WpnAmmo::m_cSBReloadBegin}, {"SBReload", &WpnAmmo::m_cSBReload},
    {"SBReloadEnd", &WpnAmmo::m_cSBReloadEnd},     {"SBUnloadBegin", &WpnAmmo::m_cSBUnloadBegin},
    {"SBUnload", &WpnAmmo::m_cSBUnload},           {"SBUnloadEnd", &WpnAmmo::m_cSBUnloadEnd}};

// The order the editor's resource list names the sounds in.
constexpr SoundFileSetRef WpnAmmo::*kResourceOrder[] = {&WpnAmmo::m_cSBReload,      &WpnAmmo::m_cSBReloadBegin,
                                                         &WpnAmmo::m_cSBReloadEnd,   &WpnAmmo::m_cSBUnload,
                                                         &WpnAmmo::m_cSBUnloadBegin, &WpnAmmo::m_cSBUnloadEnd};

}  // namespace

const char* AmmoTypeName(int type) { return type >= 0 && type < kNamedAmmoTypes ? kAmmoTypeNames[type] : nullptr; }

// Appends the file names of each sound set, in kResourceOrder, to the list from GetResourceNames.
// Without a list, only OnSetup has run.
void WpnAmmo::Setup() {
  OnSetup();
  qrv::vector<qrv::string>* names = GetResourceNames();
  if (!names) return;
  for (SoundFileSetRef WpnAmmo::*sound : kResourceOrder) {
    std::vector<std::string> files;
    (this->*sound).AddFileNames(files);
    for (const std::string& file : files) names->push_back(qrv::string(file.c_str()));
  }
}

// The type is stored without a range check, which is why AmmoTypeName must cope with any number.
// Sound keys pass the whole statement on, because the sound set reads its own arguments.
void WpnAmmo::ReadParams(const parser::function_iterator& statement) {
  if (statement.is_named("Type")) {
    m_eType = statement.param(0).get_int();
    return;
  }
  if (statement.is_named("Capacity")) {
    m_iCapacity = statement.param(0).get_int();
    return;
  }
  for (const SoundKey& key : kSoundKeys) {
    if (!statement.is_named(key.key)) continue;
    (this->*key.sound).ReadFromScript(statement);
    return;
  }
}

void WpnAmmo::DescribeState(std::string& out) {
  const char* name = AmmoTypeName(m_eType);
  char text[96];
  // A type without a name is printed as its number, so a stationary gun shows "type=8
  // capacity=100". The temporary string lives until the snprintf call ends, which keeps its
  // c_str() valid.
  std::snprintf(text, sizeof(text), "type=%s capacity=%d", name ? name : std::to_string(m_eType).c_str(),
                m_iCapacity);
  out = text;
}

// Replaces the type 0 set by the rifle's constructor with 8, one past the last named type. Of the
// sounds, only the start of reloading gets a default here.
WpnAmmoStationary::WpnAmmoStationary() {
  m_eType = kAmmoStationary;
  m_iCapacity = 100;
  m_cSBReloadBegin = SoundFileSetRef("Data/Sounds/weapon/Sig550", "Sig550_Reload", 0, 1.0f, 150.0f);
}
