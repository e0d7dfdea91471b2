// The small lookups of the world's shared unit: use icons by type, the
// reasons something cannot be used, and the game's language index from the
// host's language string.
#include <gtest/gtest.h>

#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/World/PhysicsMovie.h"
#include "platform/engine/services/tools.h"

namespace {

TEST(UseTextsTest, UseIconsFollowTheTableAndAreEmptyPastIt) {
  struct Case {
    int index;
    const char* icon;
  };
  // Index 23 is the last one here with an icon; from 24 on, and below zero, the name is empty.
  for (const Case& c : {Case{0, "Icon_Use"}, Case{8, "Icon_Use"}, Case{9, "Icon_Saddle"}, Case{10, "Icon_Use"},
                        Case{18, "Icon_Use"}, Case{19, "Icon_CantUse"}, Case{20, "Icon_Passout"},
                        Case{21, "Icon_TransferIcon_Use"}, Case{22, "Icon_Use"}, Case{23, "Icon_Use"},
                        Case{24, ""}, Case{35, ""}, Case{36, ""}, Case{-1, ""}}) {
    // Starts with old text, so an index outside the table must clear the string and not just leave
    // it alone.
    qrv::string icon("stale");
    GetUseIconName(c.index, icon);
    EXPECT_STREQ(icon.c_str(), c.icon) << "index " << c.index;
  }
}

TEST(UseTextsTest, CantUseReasonsGiveTheirKeysAndNothingOutsideTheTable) {
  struct Case {
    int reason;
    const char* text;
  };
  for (const Case& c : {Case{0, ""}, Case{1, "&CANT_USE&"}, Case{2, "&IS_LOCKED&"}, Case{3, "&HUD_AMMO_FULL&"},
                        Case{4, "&HUD_INVENTORY_FULL&"}, Case{5, "&HUD_NO_ENOUGH_MONEY&"},
                        Case{6, "&HUD_NO_AMMO&"}, Case{7, ""}, Case{-1, ""}}) {
    // Reasons 0, 7 and -1 must overwrite this old text with an empty one.
    qrv::string text("stale");
    GetCantUseText(c.reason, text);
    EXPECT_STREQ(text.c_str(), c.text) << "reason " << c.reason;
  }
}

TEST(UseTextsTest, TheLanguageIndexTakesTheFirstLanguageInItsOwnOrder) {
  // GetLanguageIndex reads the language through this global, so the previous pointer is kept and
  // put back at the end.
  ITools* saved = g_pTools;
  g_pTools = &engine::Tools();
  struct Case {
    const char* language;
    int index;
  };
  // The order of the languages decides, not their place in the string: French_German_ gives 1
  // because German comes before French. The match is case-sensitive, so german_ gives -1.
  for (const Case& c : {Case{"German_", 1}, Case{"Czech_", 2}, Case{"French_", 3}, Case{"Italian_", 4},
                        Case{"Spanish_", 5}, Case{"French_German_", 1}, Case{"Spanish_Czech_", 2},
                        Case{"English_", -1}, Case{"german_", -1}, Case{"", -1}}) {
    engine::Tools().SetLanguageCode(c.language);
    EXPECT_EQ(GetLanguageIndex(), c.index) << c.language;
  }
  // The language code lives in the shared tools object, so restoring the pointer alone would leave
  // the last one set.
  engine::Tools().SetLanguageCode("");
  g_pTools = nullptr;
  EXPECT_EQ(GetLanguageIndex(), -1) << "no host services, no language";
  g_pTools = saved;
}

}  // namespace
