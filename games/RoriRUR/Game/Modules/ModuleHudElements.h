#pragma once
// The HUD manager as the module hands it element switches: the module keeps
// the table (it is saved with the module) and the HUD shows what it says.
class IModuleHudElements {
 public:
  virtual ~IModuleHudElements() = default;
  virtual void EnableHudElement(int element, bool enable) = 0;
};
