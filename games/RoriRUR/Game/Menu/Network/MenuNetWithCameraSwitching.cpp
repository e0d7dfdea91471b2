/*
 * Lets a spectator step from pawn to pawn with the previous and next camera buttons. A press is
 * queued for the end of the frame, where SwitchCamera searches for the next pawn that may be
 * watched, remembers it and points the player camera at it. The watched pawn is held as a plain
 * pointer, so it is registered with the script manager as a guarded pair, and
 * OnGuardedObjectDestroy replaces it when it goes away. The search and the camera both need the
 * module that Show picks.
 */
#include "games/RoriRUR/Game/Menu/Network/MenuNetWithCameraSwitching.h"

#include <string>

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/KelvoScriptManager.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "games/RoriRUR/Game/Object/Camera.h"
#include "games/RoriRUR/Game/Network/NetFaces.h"
#include "platform/filesystem/crash_log.h"
#include "ui/Widgets/Controls/UIButton.h"

CRTTIGameScript<MenuNetWithCameraSwitching> MenuNetWithCameraSwitching::s_RTTI(
    "MenuNetWithCameraSwitching", MenuNetWithCameraSwitching::kClassId, &NoRTTIFields, &MenuNetInGameBase::s_RTTI);
const CRTTIVoidMethod g_MenuNetWithCameraSwitchingOnNextCamMethod(
    &MenuNetWithCameraSwitching::s_RTTI, "OnNextCam",
    &ScriptMethod<MenuNetWithCameraSwitching, &MenuNetWithCameraSwitching::OnNextCam>);
const CRTTIVoidMethod g_MenuNetWithCameraSwitchingOnPrevCamMethod(
    &MenuNetWithCameraSwitching::s_RTTI, "OnPrevCam",
    &ScriptMethod<MenuNetWithCameraSwitching, &MenuNetWithCameraSwitching::OnPrevCam>);
const CRTTIVoidMethod g_MenuNetWithCameraSwitchingCheckSpectatedPawnMethod(
    &MenuNetWithCameraSwitching::s_RTTI, "CheckSpectatedPawn",
    &ScriptMethod<MenuNetWithCameraSwitching, &MenuNetWithCameraSwitching::CheckSpectatedPawn>);

void MenuNetWithCameraSwitching::OnInit() {
  MenuNetInGameBase::OnInit();
  IUIElement* buttons = GetButtonBar();
  if (!buttons) return;
  m_PrevCamButton = dynamic_cast<UIButton*>(buttons->FindElement("B_PrevCam", true));
  m_NextCamButton = dynamic_cast<UIButton*>(buttons->FindElement("B_NextCam", true));
}

void MenuNetWithCameraSwitching::Show(void* data) {
  MenuNetInGameBase::Show(data);
  // A void pointer carries no type, so callers must pass an IUIData pointer here. Data that is not
  // a module leaves m_Module null, and then no pawn is found and no camera is moved.
  m_Module = dynamic_cast<BrimelModule*>(static_cast<IUIData*>(data));
  // The in-game pack shows its screens by request, with no data: they stand
  // over the level that runs, whose cameras the spectator uses.
  if (!data) m_Module = dynamic_cast<BrimelModule*>(g_BrimelGameState.activeGameModule);
  CallMethodEvery(&g_MenuNetWithCameraSwitchingCheckSpectatedPawnMethod, kCheckPeriod, kCheckPeriod);
}

void MenuNetWithCameraSwitching::HideScreen(bool immediate) {
  // Calls UIMainMenuScreen directly and not the direct base, so the base's Update timer has to be
  // stopped here along with this class's own.
  UIMainMenuScreen::HideScreen(immediate);
  DisableCallMethod(&g_MenuNetInGameBaseUpdateMethod);
  DisableCallMethod(&g_MenuNetWithCameraSwitchingCheckSpectatedPawnMethod);
}

void MenuNetWithCameraSwitching::OnButtonPressed(UIButton* button, int parameter) {
  (void)parameter;
  if (!button || !g_pGame) return;
  const std::string name = button->GetName();
  if (name == "B_NextCam") {
    // Buttons are told apart by their layout names. The switch itself waits until the press has
    // been handled.
    g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_MenuNetWithCameraSwitchingOnNextCamMethod));
  } else if (name == "B_PrevCam") {
    g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_MenuNetWithCameraSwitchingOnPrevCamMethod));
  }
}

void MenuNetWithCameraSwitching::OnGuardedObjectDestroy(IGSObject* object) {
  if (!m_SpectatedPawn || object != static_cast<IGSObject*>(m_SpectatedPawn)) return;
  // The search starts from the pawn that is going, so it must run before the pointer is replaced.
  // The result may be null, and then nobody is watched. The camera is not moved here.
  SetSpectatedPawn(FindSpectatablePawn(m_SpectatedPawn, true));
}

void MenuNetWithCameraSwitching::SetSpectatedPawn(Pawn* pawn) {
  // Without this test the same pawn would have its guard removed and added again.
  if (pawn == m_SpectatedPawn) return;
  CKelvoScriptManager* scripts = GetScriptManager();
  // Uses the old pointer, so it has to come before the assignment below.
  if (scripts) scripts->RemoveGuardedPair(m_SpectatedPawn, this);
  m_SpectatedPawn = pawn;
  if (scripts && pawn) scripts->AddGuardedPair(pawn, this);
}

void MenuNetWithCameraSwitching::OnNextCam() { SwitchCamera(true); }

void MenuNetWithCameraSwitching::OnPrevCam() { SwitchCamera(false); }

void MenuNetWithCameraSwitching::SwitchCamera(bool forward) {
  Pawn* next = FindSpectatablePawn(m_SpectatedPawn, forward);
  // With nobody to watch, the present pawn and camera stay.
  if (!next) return;
  SetSpectatedPawn(next);
  ViewPawn(m_SpectatedPawn);
}

Pawn* MenuNetWithCameraSwitching::FindSpectatablePawn(Pawn* from, bool forward) const {
  const auto* mode = m_Module ? dynamic_cast<const GameMode*>(m_Module->GetCurrentGameMode()) : nullptr;
  if (!mode) return nullptr;
  Pawn* candidate = from;
  bool accepted = false;
  // The budget ends the walk when no pawn is acceptable, or when there are none at all and each
  // step gives null. It is tested before it is lowered, so a budget of 2 allows four steps.
  for (int budget = kWalkBudget;;) {
    // A null candidate, from no start pawn or from the end of the list, goes on at the first pawn
    // in either direction.
    if (!candidate) {
      candidate = mode->GetFirstPawn();
    } else {
      candidate = forward ? mode->GetNextPawn(candidate) : mode->GetPreviousPawn(candidate);
    }
    if (candidate && candidate->CanBeSpectated()) {
      const auto* target = dynamic_cast<const IDestroyTarget*>(candidate);
      // A destroyed pawn is passed over unless this machine owns it. Going forward from A with B
      // destroyed and not owned, the walk rejects B and returns C.
      accepted = (target && !target->IsDestroyed()) || candidate->GetNetIsOwner();
    } else {
      accepted = false;
    }
    if (budget < 0) return accepted ? candidate : nullptr;
    --budget;
    if (accepted) return candidate;
  }
}

void MenuNetWithCameraSwitching::ViewPawn(Pawn* pawn) {
  // Callers may pass null; the camera then stays where it is.
  if (!pawn || !m_Module) return;
  if (auto* cameras = dynamic_cast<ICameraActivation*>(m_Module->GetCamerasManager())) {
    cameras->ActivateCamera(kNetPlayerCamera, pawn);
    // Headless runs have no picture: the log says whom the spectator watches,
    // and through which camera the level shows him.
    const auto* source = dynamic_cast<const IActiveCameraSource*>(m_Module->GetCamerasManager());
    const auto* shown = source ? dynamic_cast<const IGSObject*>(source->GetActiveBaseCamera()) : nullptr;
    const auto* player = dynamic_cast<const INetPlayer*>(pawn->GetPlayerInterface());
    // Each wide character is cut down to one byte, so a nick outside the narrow range is garbled:
    // 0x141 is logged as 0x41, an A. This affects the log line alone.
    const std::wstring wide = player ? player->GetNick() : std::wstring();
    const std::string nick = player ? std::string(wide.begin(), wide.end()) : std::string(pawn->GetName());
    CrashLog("[%s] the spectator camera follows %s through %s\n", GetRTTI()->GetClassNameA(), nick.c_str(),
             shown ? shown->GetRTTI()->GetClassNameA() : "no camera");
  }
}
