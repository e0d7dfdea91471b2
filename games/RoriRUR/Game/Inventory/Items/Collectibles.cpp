/*
 * Defines three collectible items: a book that can play a wave, a key with only a mesh and a name,
 * and a gold bar with an attached effect. The bar's effect has two layers, loaded files and one
 * instance made from them on first showing. SetState, creation and loading all switch it through
 * ShowEffect and HideEffect, which rely on effectShown to skip repeated calls. Files must be
 * loaded before the first showing and the instance released before them.
 */
#include "games/RoriRUR/Game/Inventory/Items/Collectibles.h"

#include <cstdio>
#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/save/save_chunks.h"
#include "platform/engine/services/tools.h"

CRTTIGameScript<Book> Book::s_RTTI("Book", Book::kClassId, &Book::RegisterFields, &InvObjectInst::s_RTTI);
CRTTIGameScript<Key> Key::s_RTTI("Key", Key::kClassId, &NoRTTIFields, &InvObjectInst::s_RTTI);
CRTTIGameScript<GoldBar> GoldBar::s_RTTI("GoldBar", GoldBar::kClassId, &GoldBar::RegisterFields,
                                         &NetInvObject::s_RTTI);

void Book::RegisterFields() {
  RTTIFields<Book> fields(s_RTTI);
  fields.String<qrv::string, &Book::sExplosionWave>("sExplosionWave", "f:EDIT;c:EXPLOSIVES;");
}

Book::Book() {
  m_sMeshName = "Data/Meshes/Equipment/lornetka1.3DA";
  displayName = "&E_N_BOOK&";
}

void Book::PlaySound() { PlayWave2D(sExplosionWave.c_str(), false, 0.0f, 0.0f, 1.0f, 0); }

Key::Key() {
  m_sMeshName = "Data/Meshes/Equipment/karta.3DA";
  displayName = "&E_N_KEYCARD&";
}

// ---- GoldBar ----

void GoldBar::RegisterFields() {
  RTTIFields<GoldBar> fields(s_RTTI);
  fields.Value<CRTTIFieldInt>(&GoldBar::nPoints, "nPoints", "f:EDIT;e:EDIT;d:;c:GAMEMODE_GOLDRUSH;");
}

GoldBar::GoldBar() {
  m_sMeshName = "Data/Objects/GoldBar.msh";
  displayName = "&E_N_GOLDBAR&";
  netPickupSound = "UseGoldBar.wav";
}

void GoldBar::LoadEffects() {
  if (effectName.empty() || !g_pTools) return;
  // Two files share one base name: "Gold" loads "Gold_emiter.fx" and "Gold_particle.fx". The
  // spelling "emiter" is part of the file name on disk.
  emitterEffect = g_pTools->LoadEffectFile((std::string(effectName.c_str()) + "_emiter.fx").c_str());
  particleEffect = g_pTools->LoadEffectFile((std::string(effectName.c_str()) + "_particle.fx").c_str());
}

void GoldBar::ReleaseEffects() {
  for (int* id : {&emitterEffect, &particleEffect}) {
    if (*id > 0 && g_pTools) g_pTools->ReleaseEffectFile(*id);
    *id = 0;
  }
}

void GoldBar::DestroyEffectInstance() {
  if (effectInstance > 0) engine::FXManager().ReleaseAttached(effectInstance);
  effectInstance = 0;
}

void GoldBar::ShowEffect() {
  if (effectShown) return;
  // The instance is made once and then only enabled or disabled. The effect counts as shown even
  // if no instance could be made.
  if (effectInstance <= 0 && emitterEffect > 0 && particleEffect > 0) {
    effectInstance = engine::FXManager().CreateAttached(GetID(), emitterEffect, particleEffect);
  }
  if (effectInstance > 0) engine::FXManager().EnableAttached(effectInstance, true);
  effectShown = true;
}

void GoldBar::HideEffect() {
  if (!effectShown) return;
  if (effectInstance > 0) engine::FXManager().EnableAttached(effectInstance, false);
  effectShown = false;
}

void GoldBar::ToggleEffect() {
  if (effectShown) {
    HideEffect();
  } else {
    ShowEffect();
  }
}

void GoldBar::SetState(int newState) {
  NetInvObject::SetState(newState);
  if (newState == kActive || newState == kSpawned) {
    ShowEffect();
  } else {
    HideEffect();
  }
}

// A bar never tumbles: it stands where the level put it.
void GoldBar::ChangePhysicsType(int type) {
  (void)type;
  // The requested type is dropped, so callers such as the shared drop and respawn code cannot give
  // the bar another one this way.
  NetInvObject::ChangePhysicsType(0);
}

void GoldBar::OnCreate() {
  InvObjectInst::OnCreate();
  ChangePhysicsType(0);
  LoadEffects();
  ShowEffect();
}

void GoldBar::OnDestroy() {
  // The instance goes first because it was created from the two loaded files.
  DestroyEffectInstance();
  ReleaseEffects();
  NetInvObject::OnDestroy();
}

void GoldBar::DescribeState(std::string& out) {
  NetInvObject::DescribeState(out);
  char text[64];
  std::snprintf(text, sizeof text, " points=%d effect=%s", nPoints, effectShown ? "on" : "off");
  out += text;
}

void GoldBar::Save(ISaveFile* file) {
  NetInvObject::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  // An effect whose instance the manager no longer finds is saved as not shown. Without an
  // instance, effectShown alone decides.
  const bool alive = effectShown && (effectInstance <= 0 || engine::FXManager().FindAttached(effectInstance));
  chunk.GetChunk()->WriteBool(alive);
  chunk.GetChunk()->WriteString(effectName.c_str());
}

void GoldBar::Load(ISaveFile* file) {
  NetInvObject::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  // Only the flag and the name are restored here; PostLoad builds the effect from them.
  effectShown = chunk.GetChunk()->ReadBool();
  effectName = chunk.GetChunk()->ReadString().c_str();
}

void GoldBar::PostLoad() {
  NetInvObject::PostLoad();
  const bool shown = effectShown;
  DestroyEffectInstance();
  ReleaseEffects();
  LoadEffects();
  // Set to the opposite so that the call below does not return early. A saved true becomes false,
  // then ShowEffect makes a new instance, enables it and sets true again.
  effectShown = !shown;
  if (shown) {
    ShowEffect();
  } else {
    HideEffect();
  }
}
