#pragma once
// The operations the game object needs of its front-end modules beyond a
// level's activation. The modules are created by class name; each module
// class that offers one of these derives from the interface, and the game
// asks for it with dynamic_cast, so a missing module is simply skipped.

// The pause and loading overlay of the background loading module.
class IPauseScreenModule {
 public:
  virtual ~IPauseScreenModule() = default;
  // Shows the overlay for a pause reason (see kPauseLoadingMenu).
  virtual void ShowPauseScreen(int reason) = 0;
};

// The intro module's exit: restores the output settings it saved at its start
// and deactivates itself.
class IIntroEnd {
 public:
  virtual ~IIntroEnd() = default;
  virtual void EndIntro() = 0;
};

// Pause reasons the game object itself raises.
inline constexpr int kPauseLoadingMenu = 12;  // "_PAUSE_LOADING_MENU"
