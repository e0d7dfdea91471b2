/*
 * Registers the two spectating classes with the engine's run-time type system and sets up the
 * placement marker, which has a mesh for the editor and is otherwise deactivated on creation. The
 * camera needs no code here beyond its type record, since its activation and update handlers are
 * empty.
 */
#include "games/RoriRUR/Game/Network/Framework/WatchingCamera.h"

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/Game.h"

CRTTIGameScript<SpectateCamera> SpectateCamera::s_RTTI("SpectateCamera", SpectateCamera::kClassId, &NoRTTIFields,
                                                       &Camera::s_RTTI);
CRTTIGameScript<SpectateCameraPositioner> SpectateCameraPositioner::s_RTTI("SpectateCameraPositioner",
                                                                           SpectateCameraPositioner::kClassId,
                                                                           &NoRTTIFields,
                                                                           &EditorRenderableObject::s_RTTI);

SpectateCameraPositioner::SpectateCameraPositioner() { editorMeshName = qrv::string("pointer.msh"); }

// Only the designer sees the marker; the game just reads where it stands.
void SpectateCameraPositioner::OnCreate() {
  EditorRenderableObject::OnCreate();
  ClearFlag(kClearedFlags);
  // With no game object at all, the marker is deactivated just as in a running game.
  if (!g_pGame || !g_pGame->IsGameInEditor()) DeactivateOnModule();
  if (g_pCurrentGame && g_pCurrentGame->IsDebugVisualisation()) g_pCurrentGame->SetRenderDebugVis(true);
}
