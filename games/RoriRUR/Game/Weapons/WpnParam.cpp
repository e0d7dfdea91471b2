/*
 * Names, sets up and tears down a weapon component, loads its effect files, and turns references
 * to it into save data and back. Init hands over the module, the database and the effect
 * definitions; it has to run before an effect is loaded, as the loaders return empty results
 * without the definitions. The loaders feed one list of file names, which only OnCreateEditor
 * makes.
 */
#include "games/RoriRUR/Game/Weapons/WpnParam.h"

#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/World/FXDefsManager.h"
#include "platform/engine/save/save_chunks.h"

CRTTIGameScript<WpnParam> WpnParam::s_RTTI("WpnParam", WpnParam::kClassId, &NoRTTIFields, &GameObject::s_RTTI);

WpnParam::~WpnParam() { delete resourceNames; }

void WpnParam::Init(IWpnParamModule* owner, WeaponsParams* params) {
  module = owner;
  database = params;
  fxDefs = owner ? owner->GetFXDefsManager() : nullptr;
}

void WpnParam::NameAfterClass() {
  // A name already set is kept, since FindParam looks components up by name.
  if (GetName()[0] != '\0') return;
  SetName(GetRTTI()->GetClassNameA());
}

void WpnParam::OnCreate() {
  NameAfterClass();
  OnCreated();
  Setup();
}

void WpnParam::OnCreateEditor() {
  NameAfterClass();
  // The list has to exist before Setup runs, or AddResourceName drops the names it is given.
  if (!resourceNames) resourceNames = new qrv::vector<qrv::string>;
  Setup();
}

void WpnParam::OnDestroy() {
  OnSetup();
  delete resourceNames;
  // Cleared so that the destructor, which deletes the list too, does not free it twice.
  resourceNames = nullptr;
}

void WpnParam::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  if (!resourceNames) return;
  for (const qrv::string& name : *resourceNames) resources.push_back(name);
}

void WpnParam::WriteReference(ISGChunk* chunk, const WpnParam* component) {
  if (!chunk) return;
  chunk->WriteBool(component != nullptr);
  if (!component) return;
  // The chunk holds a presence flag, this flag, then the name or the class id. ReadReference reads
  // in the same order, so the two must change together.
  const bool byName = component->database != nullptr;
  chunk->WriteBool(byName);
  if (byName) {
    chunk->WriteString(component->GetName());
  } else {
    chunk->WriteInt(component->GetRTTI()->GetClassId());
  }
}

WpnParam* WpnParam::ReadReference(ISGChunk* chunk, IWpnParamModule* module) {
  if (!chunk || !chunk->ReadBool()) return nullptr;
  if (chunk->ReadBool()) {
    // The name is read even without a module, so that the chunk moves on to the next value.
    const std::string name = chunk->ReadString();
    return module ? module->FindParam(name.c_str()) : nullptr;
  }
  const int classId = chunk->ReadInt();
  CRTTI* record = engine::rtti::FindClassById(classId);
  return record && module ? module->GetParamOfClass(record) : nullptr;
}

void WpnParam::AddResourceName(const std::string& name) {
  if (resourceNames && !name.empty()) resourceNames->push_back(qrv::string(name.c_str()));
}

WpnFxPair WpnParam::LoadFxPair(const std::string& name) {
  WpnFxPair pair;
  if (!fxDefs || name.empty()) return pair;
  const std::string emitter = name + "_emiter.fx";
  const std::string particle = name + "_particle.fx";
  pair.emitter = fxDefs->LoadEmitterDef(emitter);
  pair.particle = fxDefs->LoadParticleDef(particle);
  if (!pair.Loaded()) return WpnFxPair();
  AddResourceName(emitter);
  AddResourceName(particle);
  return pair;
}

std::vector<WpnFxPair> WpnParam::LoadFxPairs(const std::string& name, const std::vector<const char*>& suffixes) {
  std::vector<WpnFxPair> pairs;
  for (const char* suffix : suffixes) {
    const WpnFxPair pair = LoadFxPair(name + suffix);
    // A pair that fails leaves no gap: if the second of three suffixes does not load, the third
    // one's pair is at index 1.
    if (pair.Loaded()) pairs.push_back(pair);
  }
  return pairs;
}

int WpnParam::LoadFxSequence(const std::string& name) {
  if (!fxDefs || name.empty()) return 0;
  const std::string file = name + "_sequence.fx";
  const int handle = fxDefs->LoadSequenceDef(file);
  if (handle != 0) AddResourceName(file);
  return handle;
}
