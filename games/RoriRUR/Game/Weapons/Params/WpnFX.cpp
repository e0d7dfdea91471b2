/*
 * Turns the effect and sound names of a weapon's script into loaded handles and into a list of the
 * files they use. Constructors give each kind its default names, ReadParams overwrites them
 * statement by statement, and Setup then loads whatever names are held, so parameters must be read
 * before Setup. The hit kinds share the surface tables, traces, ricochets and attack sounds of
 * WpnFXHit and add their own effects after its Setup. Missile and damage effects stand apart from
 * the hit kinds and do their own clearing. GetResourcesUsed reports the files, and DescribeState
 * writes the loaded state as text.
 */
#include "games/RoriRUR/Game/Weapons/Params/WpnFX.h"

#include <cstdio>

#include "foundation/ScriptCache.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnParamKeys.h"
#include "games/RoriRUR/Game/World/EffectFileNames.h"
#include "games/RoriRUR/Game/World/FXDefsManager.h"

// Every setting comes from the weapon script: no class shows editor fields.
CRTTIGameScript<WpnFX> WpnFX::s_RTTI("WpnFX", WpnFX::kClassId, &NoRTTIFields, &WpnParam::s_RTTI);
// Fire, explosion, throw and melee effects sit below WpnFXHit, while WpnFXMissile and WpnFXDamage
// hang directly below WpnFX. A search for a hit effect therefore cannot end in one of those two.
CRTTIGameScript<WpnFXHit> WpnFXHit::s_RTTI("WpnFXHit", WpnFXHit::kClassId, &NoRTTIFields, &WpnFX::s_RTTI);
CRTTIGameScript<WpnFXFire> WpnFXFire::s_RTTI("WpnFXFire", WpnFXFire::kClassId, &NoRTTIFields, &WpnFXHit::s_RTTI);
CRTTIGameScript<WpnFXRifleFire> WpnFXRifleFire::s_RTTI("WpnFXRifleFire", WpnFXRifleFire::kClassId, &NoRTTIFields,
                                                       &WpnFXFire::s_RTTI);
CRTTIGameScript<WpnFXGatlingFire> WpnFXGatlingFire::s_RTTI("WpnFXGatlingFire", WpnFXGatlingFire::kClassId,
                                                           &NoRTTIFields, &WpnFXFire::s_RTTI);
CRTTIGameScript<WpnFXStationaryFire> WpnFXStationaryFire::s_RTTI("WpnFXStationaryFire", WpnFXStationaryFire::kClassId,
                                                                 &NoRTTIFields, &WpnFXRifleFire::s_RTTI);
CRTTIGameScript<WpnFXExplosion> WpnFXExplosion::s_RTTI("WpnFXExplosion", WpnFXExplosion::kClassId, &NoRTTIFields,
                                                       &WpnFXHit::s_RTTI);
CRTTIGameScript<WpnFXThrow> WpnFXThrow::s_RTTI("WpnFXThrow", WpnFXThrow::kClassId, &NoRTTIFields, &WpnFXHit::s_RTTI);
CRTTIGameScript<WpnFXMelee> WpnFXMelee::s_RTTI("WpnFXMelee", WpnFXMelee::kClassId, &NoRTTIFields, &WpnFXHit::s_RTTI);
CRTTIGameScript<WpnFXMissile> WpnFXMissile::s_RTTI("WpnFXMissile", WpnFXMissile::kClassId, &NoRTTIFields,
                                                   &WpnFX::s_RTTI);
CRTTIGameScript<WpnFXDamage> WpnFXDamage::s_RTTI("WpnFXDamage", WpnFXDamage::kClassId, &NoRTTIFields,
                                                 &WpnFX::s_RTTI);
CRTTIGameScript<WpnFXRifleDamage> WpnFXRifleDamage::s_RTTI("WpnFXRifleDamage", WpnFXRifleDamage::kClassId,
                                                           &NoRTTIFields, &WpnFXDamage::s_RTTI);
CRTTIGameScript<WpnFXStationaryDamage> WpnFXStationaryDamage::s_RTTI("WpnFXStationaryDamage",
                                                                     WpnFXStationaryDamage::kClassId, &NoRTTIFields,
                                                                     &WpnFXRifleDamage::s_RTTI);

// The record is a function-local static, built on the first call and shared by later ones. It has
// no parent record, unlike the effect classes above.
CRTTI* WpnAttackFireFXContainer::GetNativeClass() {
  static CRTTINative<WpnAttackFireFXContainer> record("WpnAttackFireFXContainer", kClassId, &NoRTTIFields, nullptr);
  return &record;
}

namespace wpn_fx {
namespace {

using wpn_keys::Key;

// Each table pairs script keywords with members of one type. ReadParams tries the tables in turn,
// so a keyword belongs in just one table of a class.
constexpr Key<WpnFXHit, std::string> kHitTexts[] = {{"SBRicochetScript", &WpnFXHit::m_sSBRicochetScript},
                                                    {"FXHitScript", &WpnFXHit::m_sFXHitScript},
                                                    {"FXTraceScript", &WpnFXHit::m_sFXTraceScript}};
constexpr Key<WpnFXHit, bool> kHitFlags[] = {{"TraceGasoline", &WpnFXHit::m_bTraceGasoline},
                                             {"DropBlood", &WpnFXHit::m_bDropBlood}};

using Fire = WpnFXFire;
// The keyword is the text that script statements are matched against, so its spelling has to stay
// as it is even where the member is spelled differently.
constexpr Key<Fire, std::string> kFireTexts[] = {{"BarrelElementName", &Fire::m_sBarrelElementName},
                                                 {"FXRepeteSeqName", &Fire::m_sRepeatSeqName},
                                                 {"FXReloadSeqName", &Fire::m_sReloadSeqName}};
constexpr Key<Fire, float> kFireFloats[] = {{"ShotLightScale", &Fire::m_fShotLightScale},
                                            {"ShotLightDurationIn", &Fire::m_fShotLightDurationIn},
                                            {"ShotLightDurationOut", &Fire::m_fShotLightDurationOut},
                                            {"FXReloadSeqMaxShootDelay", &Fire::m_fReloadSeqMaxShootDelay}};
constexpr Key<Fire, vec3> kFireVectors[] = {{"ShotLightColor", &Fire::m_vShotLightColor}};
constexpr Key<Fire, bool> kFireFlags[] = {{"UseDynLight", &Fire::m_bUseDynLight}};
constexpr Key<Fire, SoundFileSetRef> kFireSounds[] = {{"SBAttackNoAmmo", &Fire::m_cSBAttackNoAmmo},
                                                      {"SBDeactivate", &Fire::m_cSBDeactivate},
                                                      {"SBWhistle", &Fire::m_cSBWhistle}};

using Blast = WpnFXExplosion;
constexpr Key<Blast, std::string> kBlastTexts[] = {{"FXExplosionName", &Blast::m_sFXExplosionName},
                                                   {"FXExplosionWaterName", &Blast::m_sFXExplosionWaterName},
                                                   {"FXExplosionInsideName", &Blast::m_sFXExplosionInsideName}};
constexpr Key<Blast, float> kBlastFloats[] = {{"ExplosionLightScale", &Blast::m_fExplosionLightScale},
                                              {"ExplosionLightDurationIn", &Blast::m_fExplosionLightDurationIn},
                                              {"ExplosionLightDurationOut", &Blast::m_fExplosionLightDurationOut}};
constexpr Key<Blast, vec3> kBlastVectors[] = {{"ExplosionLightColor", &Blast::m_vExplosionLightColor}};
constexpr Key<Blast, bool> kBlastFlags[] = {{"UseDynLight", &Blast::m_bUseDynLight}};

using Missile = WpnFXMissile;
constexpr Key<Missile, std::string> kMissileTexts[] = {{"FXMissileFireName", &Missile::m_sFXMissileFireName},
                                                       {"MissileFXElementName", &Missile::m_sMissileFXElementName}};

using Damage = WpnFXDamage;
constexpr Key<Damage, std::string> kDamageTexts[] = {{"FXDamageName", &Damage::m_sFXDamageName},
                                                     {"DamageElementName", &Damage::m_sDamageElementName}};
constexpr Key<Damage, float> kDamageFloats[] = {{"DamageLightScale", &Damage::m_fDamageLightScale},
                                                {"DamageLightDurationIn", &Damage::m_fDamageLightDurationIn},
                                                {"DamageLightDurationOut", &Damage::m_fDamageLightDurationOut}};
constexpr Key<Damage, vec3> kDamageVectors[] = {{"DamageLightColor", &Damage::m_vDamageLightColor}};
constexpr Key<Damage, bool> kDamageFlags[] = {{"UseDynLight", &Damage::m_bUseDynLight}};

// A hit surface's effect may come in up to three variants.
const std::vector<const char*> kHitSuffixes = {"", "2", "3"};
// These endings go to LoadFxPairs with the base name from the script; effects that should load for
// a new ending need it added here.
const std::vector<const char*> kFireSuffixes = {"Comb",  "blast",  "Smoke",   "Smoke2",
                                                "Smoke3", "sparks", "sparks2", "sparks3"};
const std::vector<const char*> kMissileSuffixes = {"Spark", "Smoke"};
const std::vector<const char*> kDamageSuffixes = {"Comb", "Smoke", "Smoke2"};

// The hit, trace and ricochet scripts live with the manager's own traces.
std::string HitScriptPath(const std::string& name) { return std::string(FXDefsManager::kHitEffectFolder) + "/" + name; }

// A sound statement: its path read as a set, the range and volume kept.
bool ReadSound(SoundFileSetRef& sound, const parser::function_iterator& statement) {
  // An empty text leaves the default sound in place. The statement still counts as read, so the
  // caller does not go on to other tables.
  const std::string text = wpn_keys::Text(statement);
  if (!text.empty()) sound.SetFromText(text);
  return true;
}

template <class C, size_t N>
bool ReadSounds(C& object, const parser::function_iterator& statement, const Key<C, SoundFileSetRef> (&keys)[N]) {
  // False means that no key matched, which lets the caller chain this with the other tables by ||.
  for (const Key<C, SoundFileSetRef>& key : keys) {
    if (statement.is_named(key.key)) return ReadSound(object.*key.member, statement);
  }
  return false;
}

// Up to `count` names of a text split at "#"; the rest is dropped.
void SplitNames(const std::string& text, std::string* names, size_t count) {
  // Clearing all slots first keeps a shorter text from leaving old names behind: "A#B" into three
  // slots gives "A", "B" and an empty one, and "A#B#C#D" drops "D".
  for (size_t i = 0; i < count; ++i) names[i].clear();
  size_t start = 0;
  // After a trailing "#" start equals the text's size, where substr still gives an empty string,
  // hence <= and not <. An empty text leaves the loop after one empty name.
  for (size_t i = 0; i < count && start <= text.size(); ++i) {
    const size_t end = text.find('#', start);
    names[i] = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

std::string Describe(const FxPairList& list) {
  // A sequence takes precedence over pairs. The forms are "seq:12" for a sequence, "3/4,5/6" for
  // two emitter and particle pairs, and "-" for nothing loaded.
  if (list.sequence != 0) return "seq:" + std::to_string(list.sequence);
  if (list.pairs.empty()) return "-";
  std::string out;
  for (const FxPairList::Pair& pair : list.pairs) {
    if (!out.empty()) out += ",";
    out += std::to_string(pair.emitter) + "/" + std::to_string(pair.particle);
  }
  return out;
}

std::string SoundBase(const SoundFileSetRef& sound) {
  // Gives the set's base and its number of files, such as "Henry_(4)" for a set of four, or "-"
  // without a set.
  return sound.GetSet() ? sound.GetSet()->base + "(" + std::to_string(sound.GetSet()->files.size()) + ")" : "-";
}

int CountLoaded(const std::vector<FxPairList>& lists) {
  int loaded = 0;
  for (const FxPairList& list : lists) loaded += list.IsEmpty() ? 0 : 1;
  return loaded;
}

}  // namespace
}  // namespace wpn_fx

// ---- WpnFX -------------------------------------------------------------------------------

void WpnFX::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  // While resource names are being gathered the base class answers. Otherwise the held file names
  // are appended; entries already in the list stay and duplicates are not filtered.
  if (GetResourceNames()) {
    WpnParam::GetResourcesUsed(resources);
    return;
  }
  for (const qrv::string& name : m_Files) resources.push_back(name);
}

// Appends every file of a sound set to the list that the effect loaders also write to, so sounds
// and effects are reported together.
void WpnFX::ListSound(const SoundFileSetRef& sound) {
  std::vector<std::string> names;
  sound.AddFileNames(names);
  for (const std::string& name : names) Files()->push_back(qrv::string(name.c_str()));
}

// ---- WpnFXHit ----------------------------------------------------------------------------

void WpnFXHit::SetSoundTriple(SoundFileSetRef (&sounds)[3], const std::string& path) {
  // An empty path keeps the sounds already set. Otherwise the path serves as it stands and with
  // two endings: ".../Henry_" also gives ".../Henry_left_" and ".../Henry_right_". The path should
  // therefore end where the endings can follow.
  if (path.empty()) return;
  sounds[0].SetFromText(path);
  sounds[1].SetFromText(path + "left_");
  sounds[2].SetFromText(path + "right_");
}

void WpnFXHit::SetTripleRange(SoundFileSetRef (&sounds)[3], float range) {
  for (SoundFileSetRef& sound : sounds) sound.SetDistance(range);
}

void WpnFXHit::ClearTriple(SoundFileSetRef (&sounds)[3]) {
  for (SoundFileSetRef& sound : sounds) sound.SetSet(nullptr);
}

// Drops what an earlier Setup loaded. An empty table means that nothing was loaded, and readers
// rely on its size to tell.
void WpnFXHit::OnSetup() {
  m_RicochetSounds.clear();
  for (std::vector<FxPairList>& table : m_HitFX) table.clear();
  m_TraceFX.clear();
}

void WpnFXHit::Setup() {
  OnSetup();
  // Without this a second Setup would list the files of the first one again.
  ForgetFiles();
  // Without the effect definitions nothing is loaded and the attack sounds are not listed either.
  if (!GetFXDefs()) return;
  if (!m_sFXHitScript.empty()) LoadHitTables();
  if (!m_sFXTraceScript.empty()) LoadTraceTable();
  if (!m_sSBRicochetScript.empty()) LoadRicochets();
  // The loop runs over pointers to the three arrays, so each keeps its length of three and can be
  // walked with a range-for.
  for (SoundFileSetRef(*triple)[3] : {&m_cSBAttack, &m_cSBAttackBegin, &m_cSBAttackEnd}) {
    for (const SoundFileSetRef& sound : *triple) ListSound(sound);
  }
}

void WpnFXHit::LoadHitTables() {
  qrv::vector<qrv::string> names[4];
  // One script fills all four lists. The first two are indexed by surface and the last two by leaf
  // kind, which is why the limit below changes at table 2.
  GetFXDefs()->GetTraceSetLists(wpn_fx::HitScriptPath(m_sFXHitScript), names[0], names[1], names[2], names[3]);
  for (int table = 0; table < 4; ++table) {
    const uint32_t limit = table < 2 ? kSurfaces : kLeafKinds;
    for (uint32_t i = 0; i < names[table].size() && i < limit; ++i) {
      const qrv::string& base = names[table][i];
      if (base.empty()) continue;
      // The table gets its full size at the first name that is not empty. It is therefore either
      // empty or complete, and one size check is enough for any valid index.
      if (m_HitFX[table].empty()) m_HitFX[table].resize(limit);
      ::LoadFxPairs(m_HitFX[table][i], GetFXDefs(), base.c_str(), &wpn_fx::kHitSuffixes, Files());
    }
  }
}

void WpnFXHit::LoadTraceTable() {
  qrv::vector<qrv::string> names[4];
  // The call fills four lists, but traces are taken from the first one alone, by surface.
  GetFXDefs()->GetTraceSetLists(wpn_fx::HitScriptPath(m_sFXTraceScript), names[0], names[1], names[2], names[3]);
  for (uint32_t i = 0; i < names[0].size() && i < kSurfaces; ++i) {
    const qrv::string& base = names[0][i];
    if (base.empty()) continue;
    // A handle of 0 stands for a surface without a trace; DescribeState counts the others.
    if (m_TraceFX.empty()) m_TraceFX.assign(kSurfaces, 0);
    m_TraceFX[i] = LoadFxTrace(base.c_str(), Files(), GetFXDefs());
  }
}

void WpnFXHit::LoadRicochets() {
  ScriptRef root = LoadScript(wpn_fx::HitScriptPath(m_sSBRicochetScript).c_str());
  for (ScriptRef line = root; line; line = line.Next()) {
    if (!line.IsKeyword("RicSound")) continue;
    const int surface = line.GetInt(0);
    // The table is indexed by the surface: a line past it has no entry.
    if (surface < 0 || surface >= kSurfaces) continue;
    // As with the hit tables, the first valid line sizes the table for all surfaces. A script
    // without one leaves it empty, and GetRicochetSound then answers with its empty sound.
    if (m_RicochetSounds.empty()) m_RicochetSounds.resize(kSurfaces);
    // A later line for the same surface overwrites the earlier one.
    SoundFileSetRef& sound = m_RicochetSounds[static_cast<size_t>(surface)];
    sound.Set(line.GetString(1).c_str(), line.GetString(2).c_str());
    sound.SetMode(line.GetInt(3));
    sound.SetVolume(line.GetFloat(4));
    sound.SetDistance(line.GetFloat(5));
  }
  // The lines are reached from the root, so it is released after the walk and not before.
  root.Release();
}

SoundFileSetRef& WpnFXHit::GetRicochetSound(int surface) {
  // One empty sound is shared by every miss, which spares callers a null check. The reference can
  // be written through, so a change made to it would show up at each later miss.
  static SoundFileSetRef none;
  if (surface < 0 || static_cast<size_t>(surface) >= m_RicochetSounds.size()) return none;
  return m_RicochetSounds[static_cast<size_t>(surface)];
}

void WpnFXHit::ReadParams(const parser::function_iterator& statement) {
  const struct {
    const char* key;
    // The entries point into this object's own arrays, so the table is built on each call and
    // cannot be a shared constant like the others.
    SoundFileSetRef (*sounds)[3];
  } triples[] = {{"SBAttack", &m_cSBAttack}, {"SBAttackBegin", &m_cSBAttackBegin}, {"SBAttackEnd", &m_cSBAttackEnd}};
  for (const auto& triple : triples) {
    if (!statement.is_named(triple.key)) continue;
    SetSoundTriple(*triple.sounds, wpn_keys::Text(statement));
    return;
  }
  if (wpn_keys::Read(*this, statement, wpn_fx::kHitTexts)) return;
  // This is the end of the chain for hit effects: a keyword unknown here as well is dropped
  // without a word.
  wpn_keys::Read(*this, statement, wpn_fx::kHitFlags);
}

void WpnFXHit::DescribeState(std::string& out) {
  int traces = 0;
  for (const int handle : m_TraceFX) traces += handle != 0 ? 1 : 0;
  int ricochets = 0;
  for (const SoundFileSetRef& sound : m_RicochetSounds) ricochets += sound.IsEmpty() ? 0 : 1;
  char text[256];
  // The strings made by SoundBase are temporaries that last until snprintf returns, so their
  // c_str() may be used here but not kept.
  std::snprintf(text, sizeof(text), "hits=%d/%d/%d/%d traces=%d ricochets=%d attack=%s%s%s",
                wpn_fx::CountLoaded(m_HitFX[0]), wpn_fx::CountLoaded(m_HitFX[1]), wpn_fx::CountLoaded(m_HitFX[2]),
                wpn_fx::CountLoaded(m_HitFX[3]), traces, ricochets, wpn_fx::SoundBase(m_cSBAttack[0]).c_str(),
                m_bDropBlood ? " blood" : "", m_bTraceGasoline ? " gasoline" : "");
  // Assigns where the derived kinds append, so they must call this first or lose their own text.
  out = text;
  for (int surface : {6, 11, 16}) {
    if (static_cast<size_t>(surface) < m_HitFX[0].size())
      out += " hit" + std::to_string(surface) + "=" + wpn_fx::Describe(m_HitFX[0][static_cast<size_t>(surface)]);
  }
}

// ---- WpnFXFire ---------------------------------------------------------------------------

void WpnFXFire::Setup() {
  // The base must run first because it clears the file list; run last, it would drop the files
  // listed below.
  WpnFXHit::Setup();
  if (!GetFXDefs()) return;
  // Slot i of the fire names and slot i of the barrel names are loaded together, into m_FireFX[i]
  // and m_BarrelFX[i].
  for (int i = 0; i < 3; ++i) {
    ::LoadFxPairs(m_FireFX[i], GetFXDefs(), m_asFXFireName[i], &wpn_fx::kFireSuffixes, Files());
    LoadFxSequenceOrPair(GetFXDefs(), m_BarrelFX[i], m_asFXFireBarrelName[i], Files());
  }
  LoadFxSequenceOrPair(GetFXDefs(), m_RepeatFX, m_sRepeatSeqName, Files());
  LoadFxSequenceOrPair(GetFXDefs(), m_ReloadFX, m_sReloadSeqName, Files());
  for (const SoundFileSetRef* sound : {&m_cSBAttackNoAmmo, &m_cSBDeactivate, &m_cSBWhistle}) ListSound(*sound);
}

void WpnFXFire::ReadParams(const parser::function_iterator& statement) {
  if (statement.is_named("FXFireName") || statement.is_named("FXFireBarrelName")) {
    std::string* names = statement.is_named("FXFireName") ? m_asFXFireName : m_asFXFireBarrelName;
    // Both keywords take up to three names split at "#". A script that gives a single name empties
    // the other two slots, including any that a constructor had filled.
    wpn_fx::SplitNames(wpn_keys::Text(statement), names, 3);
    return;
  }
  if (statement.is_named("SBAttack")) {
    // A firearm's shot carries further than a blow or a throw.
    SetTripleRange(m_cSBAttack, 1500.0f);
    // The base sets the three paths. The range was set just before, because the sound keeps its
    // range when a path is read into it.
    WpnFXHit::ReadParams(statement);
    return;
  }
  if (wpn_fx::ReadSounds(*this, statement, wpn_fx::kFireSounds) ||
      wpn_keys::Read(*this, statement, wpn_fx::kFireTexts) ||
      wpn_keys::Read(*this, statement, wpn_fx::kFireFloats) ||
      wpn_keys::Read(*this, statement, wpn_fx::kFireVectors) || wpn_keys::Read(*this, statement, wpn_fx::kFireFlags))
    return;
  WpnFXHit::ReadParams(statement);
}

void WpnFXFire::PlayRepeatFX(IFXManager* manager, const FxPlacement& where) const {
  StartFxPairs(m_RepeatFX, where, nullptr, false, manager);
}

void WpnFXFire::PlayReloadFX(IFXManager* manager, float sinceLastShot, const FxPlacement& where) const {
  // A limit of 0 or less means no limit. With a limit of 0.5 a reload 0.7 after the last shot
  // shows nothing, while one at exactly 0.5 still plays.
  if (m_fReloadSeqMaxShootDelay > 0.0f && m_fReloadSeqMaxShootDelay < sinceLastShot) return;
  StartFxPairs(m_ReloadFX, where, nullptr, false, manager);
}

// Sets every sound of a firearm at once for the kinds' constructors. The begin and end triples are
// cleared, leaving the shot itself as the attack sound until a script names others.
void WpnFXFire::SetFirearmSounds(const std::string& folder, const std::string& shot, const std::string& empty) {
  SetSoundTriple(m_cSBAttack, folder + "/" + shot);
  SetTripleRange(m_cSBAttack, 1500.0f);
  ClearTriple(m_cSBAttackBegin);
  ClearTriple(m_cSBAttackEnd);
  m_cSBAttackNoAmmo = SoundFileSetRef(folder, empty, 0, 1.0f, 150.0f);
  m_cSBWhistle = SoundFileSetRef("Data/Sounds/whistle", "BulletWhistle_", 0, 1.0f, 200.0f);
  m_cSBDeactivate.SetSet(nullptr);
}

void WpnFXFire::DescribeState(std::string& out) {
  // The base starts the text afresh; everything after this line is appended to it.
  WpnFXHit::DescribeState(out);
  out += " barrel=" + m_sBarrelElementName;
  for (int i = 0; i < 3; ++i) {
    // Slots without a name are left out. A named slot that loaded nothing still appears, ending in
    // "-", which tells the two cases apart.
    if (m_asFXFireName[i].empty()) continue;
    out += " fire" + std::to_string(i) + "=" + m_asFXFireName[i] + ":" + wpn_fx::Describe(m_FireFX[i]);
  }
  for (int i = 0; i < 3; ++i) {
    if (m_asFXFireBarrelName[i].empty()) continue;
    out += " smoke" + std::to_string(i) + "=" + wpn_fx::Describe(m_BarrelFX[i]);
  }
  if (!m_ReloadFX.IsEmpty()) out += " reload=" + wpn_fx::Describe(m_ReloadFX);
  if (!m_RepeatFX.IsEmpty()) out += " repeat=" + wpn_fx::Describe(m_RepeatFX);
  char text[96];
  std::snprintf(text, sizeof(text), " light=%s%.0f", m_bUseDynLight ? "" : "off:", m_fShotLightScale);
  out += text;
}

// The shot path becomes "Data/Sounds/weapon/Henry/Henry_", from which the left and right sets are
// derived.
WpnFXRifleFire::WpnFXRifleFire() { SetFirearmSounds("Data/Sounds/weapon/Henry", "Henry_", "Henry_Empty"); }

WpnFXGatlingFire::WpnFXGatlingFire() { SetFirearmSounds("Data/Sounds/weapon/Gatling", "Gatling_", "Gatling_Empty"); }

WpnFXStationaryFire::WpnFXStationaryFire() {
  // Fills the same three slots as the FXFireName keyword.
  m_asFXFireName[0] = "AssaultRifle";
  m_asFXFireName[1] = "BTAssaultRifle";
  m_asFXFireName[2] = "AIAssaultRifle";
  m_sBarrelElementName = "BarrelL";
  // Replaces just the shot of the rifle constructor, which has already run. The empty-magazine and
  // whistle sounds remain the rifle's, and the range drops from 1500 to 500.
  SetSoundTriple(m_cSBAttack, "Data/Sounds/weapon/Sig550/Sig550_");
  SetTripleRange(m_cSBAttack, 500.0f);
}

// ---- the other hit kinds -----------------------------------------------------------------

WpnFXExplosion::WpnFXExplosion()
    : m_cSBExplosion("Data/Sounds/explosion", "dynamite_explosion", 0, 1.0f, 1600.0f) {}

void WpnFXExplosion::Setup() {
  // The base clears the file list, so it has to run before the sequences and the explosion sound
  // add theirs.
  WpnFXHit::Setup();
  if (!GetFXDefs()) return;
  // The order of the names fixes the meaning of the handles: 0 is the plain explosion, 1 the one
  // in water, 2 the one inside. Code that picks a handle depends on it.
  const std::string* names[3] = {&m_sFXExplosionName, &m_sFXExplosionWaterName, &m_sFXExplosionInsideName};
  for (int i = 0; i < 3; ++i) m_ExplosionFX[i] = ::LoadFxSequence(*names[i], Files(), GetFXDefs());
  ListSound(m_cSBExplosion);
}

void WpnFXExplosion::ReadParams(const parser::function_iterator& statement) {
  if (statement.is_named("SBExplosion")) {
    // Reading a new path keeps the range given in the constructor, so a script can change the
    // sound without restating it.
    wpn_fx::ReadSound(m_cSBExplosion, statement);
    return;
  }
  if (wpn_keys::Read(*this, statement, wpn_fx::kBlastTexts) ||
      wpn_keys::Read(*this, statement, wpn_fx::kBlastFloats) ||
      wpn_keys::Read(*this, statement, wpn_fx::kBlastVectors) ||
      wpn_keys::Read(*this, statement, wpn_fx::kBlastFlags))
    return;
  // An explosion is a hit effect too, so the remaining keywords, such as FXHitScript or SBAttack,
  // are read by the base.
  WpnFXHit::ReadParams(statement);
}

void WpnFXExplosion::DescribeState(std::string& out) {
  WpnFXHit::DescribeState(out);
  char text[160];
  std::snprintf(text, sizeof(text), " blast=%d/%d/%d sound=%s light=%.0f", m_ExplosionFX[0], m_ExplosionFX[1],
                m_ExplosionFX[2], wpn_fx::SoundBase(m_cSBExplosion).c_str(), m_fExplosionLightScale);
  out += text;
}

WpnFXThrow::WpnFXThrow() {
  // An empty trace script makes Setup skip the trace table, so a throw leaves no traces unless its
  // script names one.
  m_sFXTraceScript.clear();
  m_sSBRicochetScript = "WpnRicochetThrow.scr";
  SetSoundTriple(m_cSBAttack, "Data/Sounds/weapon/DynamiteStickShoot");
  SetTripleRange(m_cSBAttack, 400.0f);
  m_bTraceGasoline = false;
  m_bDropBlood = false;
}

WpnFXMelee::WpnFXMelee() {
  // As for a throw, no traces are loaded by default; a blow differs from a throw in that it drops
  // blood.
  m_sFXTraceScript.clear();
  m_sSBRicochetScript = "WpnRicochetMelee.scr";
  m_bTraceGasoline = false;
  m_bDropBlood = true;
}

// ---- WpnFXMissile ------------------------------------------------------------------------

WpnFXMissile::WpnFXMissile() { m_cSBMissileAttached.SetFromText("Data/Sounds/Weapon/rocket/rocket_engine"); }

void WpnFXMissile::Setup() {
  // This class is not a hit effect, so it has to clear its state and its file list itself before
  // loading.
  OnSetup();
  ForgetFiles();
  ::LoadFxPairs(m_MissileFireFX, GetFXDefs(), m_sFXMissileFireName, &wpn_fx::kMissileSuffixes, Files());
  ListSound(m_cSBMissileAttached);
}

void WpnFXMissile::ReadParams(const parser::function_iterator& statement) {
  if (statement.is_named("SBMissileAttached")) {
    wpn_fx::ReadSound(m_cSBMissileAttached, statement);
    return;
  }
  // The result is ignored: WpnFX has no keywords to try after these, and an unknown one is
  // dropped.
  wpn_keys::Read(*this, statement, wpn_fx::kMissileTexts);
}

void WpnFXMissile::DescribeState(std::string& out) {
  // Assigns the text, since no base description comes before it.
  out = "fire=" + m_sFXMissileFireName + ":" + wpn_fx::Describe(m_MissileFireFX) + " element=" +
        m_sMissileFXElementName + " sound=" + wpn_fx::SoundBase(m_cSBMissileAttached);
}

// ---- WpnFXDamage -------------------------------------------------------------------------

void WpnFXDamage::Setup() {
  OnSetup();
  ForgetFiles();
  ::LoadFxPairs(m_DamageFX, GetFXDefs(), m_sFXDamageName, &wpn_fx::kDamageSuffixes, Files());
  ListSound(m_cSBDamage);
}

void WpnFXDamage::ReadParams(const parser::function_iterator& statement) {
  if (statement.is_named("SBDamage")) {
    wpn_fx::ReadSound(m_cSBDamage, statement);
    // A script's sound gets the same range of 1500 that the rifle damage constructor uses,
    // whatever range was held before.
    m_cSBDamage.SetDistance(1500.0f);
    return;
  }
  if (statement.is_named("ElementsToHideNames")) {
    std::string names[64];
    // Up to 64 names are split off and any beyond that are dropped. Empty ones are filtered out
    // below, so "A##B" hides two elements and an empty text clears the list.
    wpn_fx::SplitNames(wpn_keys::Text(statement), names, 64);
    m_asElementsToHideNames.clear();
    for (const std::string& name : names) {
      if (!name.empty()) m_asElementsToHideNames.push_back(name);
    }
    return;
  }
  if (wpn_keys::Read(*this, statement, wpn_fx::kDamageTexts) ||
      wpn_keys::Read(*this, statement, wpn_fx::kDamageFloats) ||
      wpn_keys::Read(*this, statement, wpn_fx::kDamageVectors))
    return;
  wpn_keys::Read(*this, statement, wpn_fx::kDamageFlags);
}

void WpnFXDamage::DescribeState(std::string& out) {
  out = "damage=" + (m_sFXDamageName.empty() ? std::string("-") : m_sFXDamageName) + ":" +
        wpn_fx::Describe(m_DamageFX) + " sound=" + wpn_fx::SoundBase(m_cSBDamage) +
        " hides=" + std::to_string(m_asElementsToHideNames.size());
}

WpnFXRifleDamage::WpnFXRifleDamage() {
  // Default effect and sound of a broken rifle; FXDamageName and SBDamage in the script replace
  // them.
  m_sFXDamageName = "AssaultRifleBlow";
  m_cSBDamage = SoundFileSetRef("Data/Sounds/weapon", "weapon_exploded", 0, 1.0f, 1500.0f);
}

// ---- WpnAttackFireFXContainer ------------------------------------------------------------

void WpnAttackFireFXContainer::Load(FXDefsManager* defs) {
  // Zeroing both handles first means that an empty name or missing definitions leave no handle of
  // an earlier name behind.
  m_Emitter = m_Particle = 0;
  if (m_sName.empty() || !defs) return;
  m_Emitter = defs->LoadEmitterDef(GetEmiterFxName(m_sName));
  m_Particle = defs->LoadParticleDef(GetParticleFxName(m_sName));
}

void WpnAttackFireFXContainer::AddResources(qrv::vector<qrv::string>& resources) const {
  if (m_sName.empty()) return;
  // One trail name stands for two files: "Trail" gives "Trail_emiter.fx" and "Trail_particle.fx".
  // The names are built from m_sName alone, so Load need not have run, but the behaviour script
  // must have been read. The spelling is part of the file name.
  resources.push_back(qrv::string((m_sName + "_emiter.fx").c_str()));
  resources.push_back(qrv::string((m_sName + "_particle.fx").c_str()));
}
