#include "games/RoriRUR/Game/Being/GameBeingAnimations.h"

#include <cstddef>

namespace {
// "Bip01 Spine1" fills two slots: two of the animations' tracks drive the
// same element.
constexpr const char* kElementNames[GameBeingAnimations::kElementCount] = {
    "Bip01",           "Bip01 Pelvis",     "Bip01 Spine",      "Bip01 Spine1",     "Bip01 Spine1",
    "Bip01 Head",      "Bip01 Neck",       "Bip01 Neck1",      "Bip01 Neck2",      "Bip01 L Clavicle",
    "Bip01 R Clavicle", "Bip01 L Upperarm", "Bip01 R Upperarm", "Bip01 L Forearm",  "Bip01 R Forearm",
    "Bip01 L Hand",    "Bip01 R Hand",     "Bip01 L Foot",     "Bip01 R Foot",     "Bip01 L Calf",
    "Bip01 R Calf",    "Bip01 L Thigh",    "Bip01 R Thigh",    "HSpine",           "LClavicle",
    "RClavicle",       "left_hand",        "right_hand",       "EyeCamera",        "EyeCameraParam"};
}  // namespace

const GameBeingAnimations& GameBeingAnimations::Get() {
  // Never destroyed: objects deleted while the process exits still ask.
  static GameBeingAnimations* instance = [] {
    auto* made = new GameBeingAnimations;
    made->Init();
    return made;
  }();
  return *instance;
}

void GameBeingAnimations::Init() {
  for (size_t i = 0; i < m_ElementNames.size(); ++i) m_ElementNames[i] = kElementNames[i];
}

const char* GameBeingAnimations::GetElementName(int index) const {
  if (index < 0 || index >= kElementCount) return nullptr;
  return m_ElementNames[static_cast<size_t>(index)].c_str();
}
