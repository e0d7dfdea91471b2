/*
 * Reads how a weapon looks and sounds from its script, then turns the names into loaded effects
 * and lists of resources. ReadParams fills the fields through key tables, creation looks up the
 * named damage effect, and Setup loads the effects and lists the sound files, so the script has to
 * be read before either. The explosive kind adds a fuse to each of these steps, while the firearm
 * kinds change only defaults and the class of the fallback damage effect.
 */
#include "games/RoriRUR/Game/Weapons/Params/WpnVisual.h"

#include <strings.h>

#include <cstdio>

#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Weapons/Params/WeaponsParams.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnParamKeys.h"

// Every setting comes from the weapon script: no class shows editor fields.
CRTTIGameScript<WpnVisual> WpnVisual::s_RTTI("WpnVisual", WpnVisual::kClassId, &NoRTTIFields, &WpnParam::s_RTTI);
// The parent given to each of these has to match the C++ base, because class checks such as the
// one in OfClass go through this runtime type data.
CRTTIGameScript<WpnVisualExplosive> WpnVisualExplosive::s_RTTI("WpnVisualExplosive", WpnVisualExplosive::kClassId,
                                                               &NoRTTIFields, &WpnVisual::s_RTTI);
CRTTIGameScript<WpnVisualFire> WpnVisualFire::s_RTTI("WpnVisualFire", WpnVisualFire::kClassId, &NoRTTIFields,
                                                     &WpnVisual::s_RTTI);
CRTTIGameScript<WpnVisualRifle> WpnVisualRifle::s_RTTI("WpnVisualRifle", WpnVisualRifle::kClassId, &NoRTTIFields,
                                                       &WpnVisualFire::s_RTTI);
CRTTIGameScript<WpnVisualStationary> WpnVisualStationary::s_RTTI("WpnVisualStationary", WpnVisualStationary::kClassId,
                                                                 &NoRTTIFields, &WpnVisualRifle::s_RTTI);

namespace wpn_visual {

using wpn_keys::Key;

// Kept apart from the tables below because a sound set reads the whole statement itself, and
// wpn_keys::Get has no overload for it.
constexpr Key<WpnVisual, SoundFileSetRef> kSoundKeys[] = {{"SBPullOut", &WpnVisual::m_cSBPullOut},
                                                          {"SBPutAway", &WpnVisual::m_cSBPutAway},
                                                          {"SBStartAlt", &WpnVisual::m_cSBStartAlt},
                                                          {"SBStartNormal", &WpnVisual::m_cSBStartNormal},
                                                          {"SBEmergencyFire", &WpnVisual::m_cSBEmergencyFire}};
// A table holds members of one type only, so a new key goes into the table of its member's type. A
// new table also has to be added to the chain in ReadParams.
constexpr Key<WpnVisual, std::string> kTextKeys[] = {{"WpnFXDamage", &WpnVisual::m_sWpnFXDamage},
                                                     {"RotateElement", &WpnVisual::m_sRotateElement},
                                                     {"ReloadAnim", &WpnVisual::m_sReloadAnim},
                                                     {"MeshFileName", &WpnVisual::m_sMeshFileName},
                                                     {"IconTextureName", &WpnVisual::m_sIconTextureName},
                                                     {"AmmoSkin", &WpnVisual::m_AmmoSkin},
                                                     {"AmmoHandSkin", &WpnVisual::m_AmmoHandSkin},
                                                     {"NoAmmoSkin", &WpnVisual::m_NoAmmoSkin},
                                                     {"NoAmmoHandSkin", &WpnVisual::m_NoAmmoHandSkin},
                                                     {"FXEmergencyName", &WpnVisual::m_sFXEmergencyName},
                                                     {"EmergencyElementName", &WpnVisual::m_sEmergencyElementName}};
constexpr Key<WpnVisual, float> kFloatKeys[] = {{"SoundZTranslation", &WpnVisual::m_fSoundZTranslation},
                                                {"RotateAttack", &WpnVisual::m_fRotateAttack},
                                                {"RotateReload", &WpnVisual::m_fRotateReload}};
constexpr Key<WpnVisual, vec3> kVectorKeys[] = {{"RotateAxis", &WpnVisual::m_vRotateAxis},
                                                {"EmergencyShift", &WpnVisual::m_vEmergencyShift}};
constexpr Key<WpnVisual, bool> kFlagKeys[] = {{"Animated", &WpnVisual::m_bAnimated},
                                              {"BurnWithFireFX", &WpnVisual::m_bBurnWithFireFX},
                                              {"ShowHudInfo", &WpnVisual::m_ShowHudInfo}};
// QualityIcon is an int as well but is missing here on purpose of its range: ReadParams limits it
// before storing.
constexpr Key<WpnVisual, int> kIntKeys[] = {{"RateOfFireInfo", &WpnVisual::m_RateOfFireInfo},
                                            {"RateOfReloadInfo", &WpnVisual::m_RateOfReloadInfo},
                                            {"FirePowerInfo", &WpnVisual::m_FirePowerInfo},
                                            {"RangeInfo", &WpnVisual::m_RangeInfo},
                                            {"AccuracyInfo", &WpnVisual::m_AccuracyInfo}};

// These members belong to the derived class, so they need tables of their own and are read by
// WpnVisualExplosive::ReadParams.
constexpr Key<WpnVisualExplosive, std::string> kFuseTextKeys[] = {
    {"FXFuseFireName", &WpnVisualExplosive::m_sFXFuseFireName},
    {"FuseElementName", &WpnVisualExplosive::m_sFuseElementName}};
constexpr Key<WpnVisualExplosive, vec3> kFuseVectorKeys[] = {{"FuseShift", &WpnVisualExplosive::m_vFuseShift}};

// The fuse effect pairs tried when the fuse has no sequence, in this order.
constexpr const char* kFuseSuffixes[] = {"Sparks", "Sparks2", "Smoke", "Fire"};

// The order set-up lists the sound files in.
constexpr SoundFileSetRef WpnVisual::*kResourceSounds[] = {&WpnVisual::m_cSBEmergencyFire, &WpnVisual::m_cSBPullOut,
                                                           &WpnVisual::m_cSBPutAway, &WpnVisual::m_cSBStartAlt,
                                                           &WpnVisual::m_cSBStartNormal};

// Appends to the list without looking for duplicates; a null list means there is nothing to fill.
void ListSoundFiles(const SoundFileSetRef& sound, qrv::vector<qrv::string>* names) {
  if (!names) return;
  std::vector<std::string> files;
  sound.AddFileNames(files);
  for (const std::string& file : files) names->push_back(qrv::string(file.c_str()));
}

// Gives the component back only if it is of the named class. A null component, a class name that
// is not found and a component of another class all give null, so callers can pass a lookup result
// straight in.
WpnParam* OfClass(WpnParam* component, const char* className) {
  CRTTI* kind = FindGameClass(className);
  return component && kind && component->GetRTTI()->FromClass(kind) ? component : nullptr;
}

}  // namespace wpn_visual

// ---- WpnVisual ---------------------------------------------------------------------------

WpnVisual::WpnVisual() = default;

void WpnVisual::ResolveDamageFX() {
  // Without a name, a module or a database the pointer is left as it was, and GetDamageFX turns to
  // the fallback class.
  if (m_sWpnFXDamage.empty() || !GetOwnerModule() || !GetDatabase()) return;
  m_DamageFX = wpn_visual::OfClass(GetDatabase()->FindParam(m_sWpnFXDamage.c_str()), "WpnFXDamage");
}

void WpnVisual::OnCreate() {
  ResolveDamageFX();
  WpnParam::OnCreate();
}

void WpnVisual::OnCreateEditor() {
  ResolveDamageFX();
  WpnParam::OnCreateEditor();
}

// Prefers the effect found at creation and does not repeat that lookup. Otherwise it asks the
// module for a component of the class that GetDamageFXClass picks, which is how a rifle and a
// stationary gun get different effects without naming one.
WpnParam* WpnVisual::GetDamageFX() const {
  if (m_DamageFX) return m_DamageFX;
  CRTTI* fallback = GetDamageFXClass();
  if (!fallback || !GetOwnerModule()) return nullptr;
  // The fallback is checked against "WpnFXDamage" too, so a class returned by GetDamageFXClass has
  // to pass as that kind or the answer is null.
  return wpn_visual::OfClass(GetOwnerModule()->GetParamOfClass(fallback), "WpnFXDamage");
}

void WpnVisual::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  WpnParam::GetResourcesUsed(resources);
  if (const WpnParam* damage = GetDamageFX()) damage->GetResourcesUsed(resources);
}

void WpnVisual::Setup() {
  OnSetup();
  // OnSetup has run by now in any case; without effect definitions neither the effect pair nor the
  // sound files are handled.
  if (!GetFXDefs()) return;
  m_EmergencyFX = LoadFxPair(m_sFXEmergencyName);
  for (SoundFileSetRef WpnVisual::*sound : wpn_visual::kResourceSounds)
    wpn_visual::ListSoundFiles(this->*sound, GetResourceNames());
}

// Each statement is matched against one group of keys after another and the first match ends the
// search. A known key without an argument still counts as matched in the tables, so its member
// keeps the default.
void WpnVisual::ReadParams(const parser::function_iterator& statement) {
  for (const wpn_keys::Key<WpnVisual, SoundFileSetRef>& key : wpn_visual::kSoundKeys) {
    if (!statement.is_named(key.key)) continue;
    (this->*key.member).ReadFromScript(statement);
    return;
  }
  if (statement.is_named("QualityIcon")) {
    // Taken unsigned: a negative rating is as far out as a large one.
    const parser::param_iterator param = statement.param(0);
    // No argument leaves the rating unchanged.
    if (param.empty()) return;
    const unsigned icon = static_cast<unsigned>(param.get_int());
    // An argument of -1 becomes 4294967295 as unsigned and is stored as kHighestQualityIcon.
    m_QualityIcon = icon > kHighestQualityIcon ? kHighestQualityIcon : static_cast<int>(icon);
    return;
  }
  if (wpn_keys::Read(*this, statement, wpn_visual::kTextKeys) ||
      wpn_keys::Read(*this, statement, wpn_visual::kFloatKeys) ||
      wpn_keys::Read(*this, statement, wpn_visual::kVectorKeys) ||
      wpn_keys::Read(*this, statement, wpn_visual::kFlagKeys)) {
    return;
  }
  // The last table, so the result is not needed: a statement that matches nothing is dropped here.
  wpn_keys::Read(*this, statement, wpn_visual::kIntKeys);
}

// Lists the mesh once for each skin it may wear, written as "mesh;skins=name". With skins Empty,
// none, Full and full the list gets Empty, Full, default and null; with no skin at all it gets
// default and null.
void WpnVisual::AddResources(std::vector<std::string>& resources, const std::string& fallbackMesh) const {
  const std::string mesh = m_sMeshFileName.empty() ? fallbackMesh : m_sMeshFileName;
  std::string last;
  bool anySkin = false;
  bool repeated = false;
  for (const std::string* skin : {&m_NoAmmoSkin, &m_NoAmmoHandSkin, &m_AmmoSkin, &m_AmmoHandSkin}) {
    // The comparison ignores case and looks only at the last skin added, so A, B, A is listed as
    // three entries. An empty skin is passed over without resetting that last one.
    if (skin->empty() || (anySkin && strcasecmp(skin->c_str(), last.c_str()) == 0)) continue;
    // Set once a second, different skin is added, despite the name.
    if (anySkin) repeated = true;
    resources.push_back(mesh + ";skins=" + *skin);
    last = *skin;
    anySkin = true;
  }
  // A single skin stands in for the default entry; none, or more than one, brings it back.
  if (!anySkin || repeated) resources.push_back(mesh + ";skins=default");
  resources.push_back(mesh + ";skins=null");
}

void WpnVisual::DescribeState(std::string& out) {
  char text[256];
  // The ratings are printed as fire power, rate of fire, rate of reload, range and accuracy. Text
  // beyond the buffer is cut.
  std::snprintf(text, sizeof(text), "mesh=%s icon=%s quality=%d ratings=%d/%d/%d/%d/%d%s pullOut=%s",
                m_sMeshFileName.c_str(), m_sIconTextureName.empty() ? "-" : m_sIconTextureName.c_str(), m_QualityIcon,
                m_FirePowerInfo, m_RateOfFireInfo, m_RateOfReloadInfo, m_RangeInfo, m_AccuracyInfo,
                m_ShowHudInfo ? " hud" : "", m_cSBPullOut.GetSet() ? m_cSBPullOut.GetSet()->base.c_str() : "-");
  // Replaces what was in the string, so a derived kind has to call this first and append
  // afterwards.
  out = text;
}

// ---- WpnVisualExplosive ------------------------------------------------------------------

void WpnVisualExplosive::Setup() {
  WpnVisual::Setup();
  if (!GetFXDefs()) return;
  // Cleared before the choice below, so a repeated set-up that finds a sequence does not keep
  // pairs from an earlier one.
  m_FusePairs.clear();
  m_FuseSequence = LoadFxSequence(m_sFXFuseFireName);
  // Zero means that no sequence was loaded; only then are the pairs tried, so the fuse uses one
  // form or the other.
  if (m_FuseSequence == 0) {
    m_FusePairs =
        LoadFxPairs(m_sFXFuseFireName, {std::begin(wpn_visual::kFuseSuffixes), std::end(wpn_visual::kFuseSuffixes)});
  }
  wpn_visual::ListSoundFiles(m_cSBFuseFire, GetResourceNames());
}

// The fuse keys are tried first and anything else goes on to WpnVisual, which ends the search.
void WpnVisualExplosive::ReadParams(const parser::function_iterator& statement) {
  if (statement.is_named("SBFuseFire")) {
    m_cSBFuseFire.ReadFromScript(statement);
    return;
  }
  if (wpn_keys::Read(*this, statement, wpn_visual::kFuseTextKeys) ||
      wpn_keys::Read(*this, statement, wpn_visual::kFuseVectorKeys))
    return;
  WpnVisual::ReadParams(statement);
}

void WpnVisualExplosive::DescribeState(std::string& out) {
  WpnVisual::DescribeState(out);
  // Built as a string after the base text, so the fuse name is not cut by the base's buffer. Two
  // loaded pairs show as " pairs=2".
  out += " fuse=" + m_sFXFuseFireName + (m_FuseSequence ? " sequence" : " pairs=" + std::to_string(m_FusePairs.size()));
}

// ---- the firearm kinds -------------------------------------------------------------------

WpnVisualFire::WpnVisualFire() {
  // Four equal skins make AddResources list "Default" once and add no separate default entry,
  // which leaves two entries with the null one.
  m_AmmoSkin = m_AmmoHandSkin = m_NoAmmoSkin = m_NoAmmoHandSkin = "Default";
  m_bAnimated = true;
}

// These are defaults that SBPullOut and SBPutAway in a script can change; the stationary kind
// starts from them as well.
WpnVisualRifle::WpnVisualRifle() {
  m_cSBPullOut = SoundFileSetRef("Data/Sounds/weapon/Ostrel", "Ostrel_Pull Out", 0, 1.0f, 150.0f);
  m_cSBPutAway = SoundFileSetRef("Data/Sounds/weapon/Ostrel", "Ostrel_PutAway", 0, 1.0f, 150.0f);
}

// Asked only when no named damage effect was found. The class is looked up by name on each call,
// and if it is not found GetDamageFX gives null.
CRTTI* WpnVisualRifle::GetDamageFXClass() const { return FindGameClass("WpnFXRifleDamage"); }

WpnVisualStationary::WpnVisualStationary() {
  // With a mesh set here, AddResources does not use its fallback mesh unless the script empties
  // the name.
  m_sMeshFileName = "Sig550.msh";
  m_sIconTextureName = "Gun_AssaulRifle";
}

// Takes the place of the rifle's class, so a stationary gun does not fall back on the rifle's
// damage effect.
CRTTI* WpnVisualStationary::GetDamageFXClass() const { return FindGameClass("WpnFXStationaryDamage"); }
