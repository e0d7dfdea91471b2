/*
 * Shows a line of text in the scene through the effect manager and keeps it current. Update drives
 * it: it brings the effect up when a check is due, rewrites text and colour at intervals, and sets
 * the position on each call that finds the label shown. The labels share one effect file through
 * file-scope state, whose use count rises once for a label's share and once more while its effect
 * exists. ReleaseLabel gives both back, and the label that brings the count to zero releases the
 * file.
 */
#include "games/RoriRUR/Game/Debug/DebugText.h"

#include <string>

#include "games/GameEngine/EngineServices.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/services/tools.h"

CRTTIGameScript<DebugText> DebugText::s_RTTI("DebugText", DebugText::kClassId, &NoRTTIFields, &GameObject::s_RTTI);

namespace {

std::string g_debugTextEffectPath = DebugText::kDefaultEffectFilePath;
int g_debugTextEffectFile = 0;
int g_debugTextUseCount = 0;

int AcquireDebugTextEffectFile() {
  if (g_debugTextEffectFile == 0 && !g_debugTextEffectPath.empty() && g_pTools)
    g_debugTextEffectFile = g_pTools->LoadEffectFile(g_debugTextEffectPath.c_str());
  // Counts even when nothing was loaded, because the caller then holds a share that ReleaseLabel
  // will take off again.
  ++g_debugTextUseCount;
  return g_debugTextEffectFile;
}

}  // namespace

int DebugText::GetSharedEffectFile() { return g_debugTextEffectFile; }
int DebugText::GetSharedUseCount() { return g_debugTextUseCount; }
const char* DebugText::GetEffectFilePath() { return g_debugTextEffectPath.c_str(); }
void DebugText::SetEffectFilePath(const char* path) { g_debugTextEffectPath = path ? path : ""; }

void DebugText::ResetSharedState() {
  g_debugTextEffectPath = kDefaultEffectFilePath;
  g_debugTextEffectFile = 0;
  g_debugTextUseCount = 0;
}

void DebugText::SetFollowedObject(IControlObject* object) {
  IGSObject* engineObject = object ? object->GetGSObject() : nullptr;
  followedObjectId = engineObject ? engineObject->GetID() : 0;
}

IControlObject* DebugText::GetFollowedObject() const {
  if (followedObjectId == 0 || !g_pObjectManager) return nullptr;
  return dynamic_cast<IControlObject*>(g_pObjectManager->FindObjectByID(followedObjectId));
}

void DebugText::Show() {
  if (effect != 0 || shown) return;
  // One share per label however often it is shown again, so hiding and
  // showing never leaves the file counted beyond the label's life.
  const int file = holdsFileShare ? g_debugTextEffectFile : AcquireDebugTextEffectFile();
  // Set before the file is tested, so a label whose file failed to load is not counted again on
  // each retry.
  holdsFileShare = true;
  if (file == 0) return;
  effect = engine::FXManager().CreateEffect(file, 0, 0, 0, -1);
  // Back-dated so the text is written at once: with a period of 1 and the clock at 5, the next
  // Update sees 5 - (-1) = 6, which is over 1.
  lastTextRefresh = -textRefreshPeriod;
  ++g_debugTextUseCount;
  shown = true;
}

void DebugText::Hide() {
  if (effect == 0 || !shown) return;
  engine::FXManager().RemoveEffect(effect);
  --g_debugTextUseCount;
  effect = 0;
  shown = false;
}

void DebugText::ReleaseLabel() {
  // Hide must come first, since it takes off the effect's own count: a lone shown label goes from
  // 2 to 1 here, then to 0 below.
  if (effect != 0) Hide();
  if (!holdsFileShare) return;
  holdsFileShare = false;
  // A label still shown across ResetSharedState takes the count from 0 to -1 in Hide, and then has
  // no share left to return.
  if (g_debugTextUseCount < 0) return;
  --g_debugTextUseCount;
  if (g_debugTextUseCount != 0) return;
  if (g_pTools && g_debugTextEffectFile != 0) g_pTools->ReleaseEffectFile(g_debugTextEffectFile);
  g_debugTextEffectFile = 0;
}

void DebugText::Update(bool force) {
  const float now = static_cast<float>(GetTime());
  if (now - lastShowCheck > showCheckPeriod || force) {
    EnsureShown();
    lastShowCheck = now;
  }
  if (!IsShown()) return;
  if (now - lastTextRefresh > textRefreshPeriod || force) {
    RefreshText();
    lastTextRefresh = now;
  }
  RefreshPosition();
}

void DebugText::EnsureShown() {
  if (!IsShown()) Show();
}

void DebugText::RefreshText() {
  if (effect == 0 || text.empty()) return;
  engine::FXManager().SetText(effect, ToWideString(text.c_str()).c_str());
  engine::FXManager().SetColour(effect, colour[0], colour[1], colour[2], colour[3]);
}

void DebugText::RefreshPosition() {
  if (effect == 0) return;
  const IControlObject* followed = GetFollowedObject();
  // A followed object that can no longer be found drops the label back to its own fixed position.
  const vec3 base = followed ? followed->GetWorldPosition() : position;
  engine::FXManager().SetPosition(effect, base + vec3(0.0f, 1.0f, 0.0f) * heightOffset, 0, 0);
}
