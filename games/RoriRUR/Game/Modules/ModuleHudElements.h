#pragma once
// The HUD manager as the module hands it element switches: the module keeps
// the table (it is saved with the module) and the HUD shows what it says.
class IModuleHudElements {
 public:
  virtual ~IModuleHudElements() = default;
  virtual void EnableComponent(int index, bool enabled) = 0;
  // Hides the screens at once or by their exit; the module starts its HUD hidden.
  virtual void HideHud(bool immediate) = 0;
};
