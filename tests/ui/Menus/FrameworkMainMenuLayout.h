#pragma once
// The framework's own main menu layout: the buttons its menu knows by name,
// for the tests of that menu beneath the race game's.

inline constexpr const char* kFrameworkMainMenuLayout = R"xui(
// The front end's main menu: the title, the column of menu buttons, the
// game's version line and the hint bar at the foot; the first button holds
// the focus when the menu opens.
screen("MenuMain")
frame("TransIn", 0.0)
stopframe("EndTransIn", 12.0)
frame("TransOut", 20.0)
stopframe("EndTransOut", 32.0)
key("opacity", 0.0, 0.0)
key("opacity", 12.0, 1.0)
key("opacity", 20.0, 1.0)
key("opacity", 32.0, 0.0)
element("IUIGroup", "G_Title") {
  pos(96.0, 96.0)
  size(640.0, 64.0)
  element("IUIImage", "I_Background") { size(640.0, 64.0) }
  element("IUIText", "T_Text") {
    size(640.0, 64.0)
    text("Zephyrix")
    skin("MenuTitle")
  }
}
element("IUIGroup", "ID_BUTTONS") {
  pos(96.0, 200.0)
  size(400.0, 392.0)
  element("UIButton", "B_Singleplayer") {
    size(400.0, 48.0)
    nav(0, "B_Quit")
    nav(1, "B_Multiplayer")
    focus()
    element("IUIText", "Label") {
      size(400.0, 48.0)
      text("&MenuMain_Singleplayer&")
      skin("MenuButton")
    }
  }
  element("UIButton", "B_Multiplayer") {
    pos(0.0, 56.0)
    size(400.0, 48.0)
    nav(0, "B_Singleplayer")
    nav(1, "B_Achievements")
    element("IUIText", "Label") {
      size(400.0, 48.0)
      text("&MenuMain_Multiplayer&")
      skin("MenuButton")
    }
  }
  element("UIButton", "B_Achievements") {
    pos(0.0, 112.0)
    size(400.0, 48.0)
    nav(0, "B_Multiplayer")
    nav(1, "B_SelectProfile")
    element("IUIText", "Label") {
      size(400.0, 48.0)
      text("&MenuMain_Achievements&")
      skin("MenuButton")
    }
  }
  element("UIButton", "B_SelectProfile") {
    pos(0.0, 168.0)
    size(400.0, 48.0)
    nav(0, "B_Achievements")
    nav(1, "ID_OPTIONS")
    element("IUIText", "Label") {
      size(400.0, 48.0)
      text("&MenuMain_SelectProfile&")
      skin("MenuButton")
    }
  }
  element("UINaviButton", "ID_OPTIONS") {
    pos(0.0, 224.0)
    size(400.0, 48.0)
    prop("PressPath", "data/menu/scr/GameOptionsMenu.xui")
    nav(0, "B_SelectProfile")
    nav(1, "ButtonCredits")
    element("IUIText", "Label") {
      size(400.0, 48.0)
      text("&MenuMain_Options&")
      skin("MenuButton")
    }
  }
  element("UINaviButton", "ButtonCredits") {
    pos(0.0, 280.0)
    size(400.0, 48.0)
    prop("PressPath", "data/menu/scr/GameCreditsMenu.xui")
    nav(0, "ID_OPTIONS")
    nav(1, "B_Quit")
    element("IUIText", "Label") {
      size(400.0, 48.0)
      text("&MenuMain_Credits&")
      skin("MenuButton")
    }
  }
  element("UIButton", "B_Quit") {
    pos(0.0, 336.0)
    size(400.0, 48.0)
    nav(0, "ButtonCredits")
    nav(1, "B_Singleplayer")
    element("IUIText", "Label") {
      size(400.0, 48.0)
      text("&MenuMain_Quit&")
      skin("MenuButton")
    }
  }
}
// The game's version line, filled in as the menu shows.
element("IUIText", "T_GameVersion") {
  pos(96.0, 640.0)
  size(400.0, 24.0)
  skin("MenuHint")
}
// The start menu's option selector: its text scale follows the screen
// width. It stays hidden until a menu gives it options.
element("UIOptionTextSelect", "START_MENU_DUMMY") {
  pos(96.0, 680.0)
  size(400.0, 32.0)
  hidden(1)
  element("IUIText", "OptionName") { size(400.0, 32.0) }
}
element("KelvoNaviHintButton", "ID_SELECT") {
  size(160.0, 32.0)
  element("IUIText", "Label") {
    size(120.0, 32.0)
    text("&X_NaviHint_Select&")
    skin("MenuHint")
  }
  element("IUIText", "Extra") { size(0.0, 32.0) }
  element("IUIText", "Glyph") { size(40.0, 32.0) }
}
element("KelvoNaviHintButton", "ID_BACK") {
  size(160.0, 32.0)
  prop("PressKey", "3841")
  element("IUIText", "Label") {
    size(120.0, 32.0)
    text("&X_NaviHint_Back&")
    skin("MenuHint")
  }
  element("IUIText", "Extra") { size(0.0, 32.0) }
  element("IUIText", "Glyph") { size(40.0, 32.0) }
}
)xui";

