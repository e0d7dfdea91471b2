// The human brain's torch: lighting it has the body take a torch into its
// hand (made on first use, shown again after) and choose its motion again in
// the torch forms; putting it out has the body let it go.
#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Controllers/AIControllerHuman.h"

void AIControllerHuman::LightTorch() {
  if (m_RequestedTorch) return;
  m_RequestedTorch = true;
  if (AIMotionState* motion = GetPawnMotionState()) {
    motion->TVariant = 1;
    GetPawn()->UpdateMotion();
  }
}

void AIControllerHuman::PutOutTorch() {
  if (!m_RequestedTorch) return;
  m_RequestedTorch = false;
  if (AIMotionState* motion = GetPawnMotionState()) {
    motion->TVariant = 0;
    GetPawn()->UpdateMotion();
  }
}

void AIControllerHuman::UseTorch(float value) {
  LightTorch();
  if (auto* human = dynamic_cast<NewAIHuman*>(GetPawn())) human->TakeTorch(value);
}

void AIControllerHuman::StopUsingTorch() {
  if (auto* human = dynamic_cast<NewAIHuman*>(GetPawn())) human->TorchAction();
  PutOutTorch();
}
