#pragma once
// The being skeleton as its animations number it: element names by slot.
// One instance serves the whole process, built the first time it is asked.

#include <array>
#include <string>

class GameBeingAnimations {
 public:
  static constexpr int kElementCount = 30;

  static const GameBeingAnimations& Get();
  // The element of a slot; null outside 0..29.
  const char* GetElementName(int index) const;

 private:
  GameBeingAnimations() = default;
  void Init();

  std::array<std::string, kElementCount> m_ElementNames;
};
