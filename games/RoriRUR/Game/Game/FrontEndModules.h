#pragma once
// The operations the game object needs of its front-end modules beyond a
// level's activation. The modules are created by class name; each module
// class that offers one of these derives from the interface, and the game
// asks for it with dynamic_cast, so a missing module is simply skipped.

#include <string>
#include <vector>

class IGSObject;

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

// The intro module's loading text: takes the game's loading-info text at once
// (an empty text clears it).
class IIntroLoadingText {
 public:
  virtual ~IIntroLoadingText() = default;
  virtual void SetLoadingInfoText(const char* text) = 0;
};

// The menu module keeps the output-buffer switch it wants while no overlay
// forces it; an overlay that goes down hands the switch back to it.
class IMenuOutputBuffer {
 public:
  virtual ~IMenuOutputBuffer() = default;
  virtual void RestoreOutputBuffer() = 0;
};

// A module that shows one screen of several at a time.
class IScreenHost {
 public:
  virtual ~IScreenHost() = default;
  virtual IGSObject* GetCurrentScreen() const = 0;
};

// A loading screen with display modes of its own.
class ILoadingScreenMode {
 public:
  virtual ~ILoadingScreenMode() = default;
  virtual void SetLoadingScreenMode(int mode) = 0;
};

// A front-end module's UI files (layouts, textures) of a kind, for the
// engine's precache list; kind 0 is what start-up shows.
class IUIResourceSource {
 public:
  virtual ~IUIResourceSource() = default;
  virtual void GatherUIResources(std::vector<std::string>& list, int kind) = 0;
};

// The menu module's screens that stand over a running level (pause, dialogs,
// loading) and take the input while they show.
class IMenuBlockingScreens {
 public:
  virtual ~IMenuBlockingScreens() = default;
  virtual bool IsBlockingScreenShown() const = 0;
};

// The loading pictures the background loading module keeps between loads:
// emptied and chosen anew (the flag goes to the hint chooser).
class ILoadingBackgrounds {
 public:
  virtual ~ILoadingBackgrounds() = default;
  virtual bool RefreshLoadingBackgrounds(bool flag) = 0;
};
