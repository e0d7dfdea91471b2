// The shop of characters and weapons, reached as a player reaches it: the
// race's main menu with the developer keys, its framework button, and the
// framework menu's shop buttons, each opening the shop on its own list.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/ConfigScriptParser.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Actors/ObjectProperties.h"
#include "games/RoriRUR/Game/Network/Framework/CharacterClasses.h"
#include "games/RoriRUR/Game/Network/Framework/UnlockItemList.h"
#include "games/RoriRUR/Game/Network/Framework/UnlockStore.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "tests/race/Menus/FrontEnd/FrontEndFixture.h"
#include "ui/Menus/MenuMain.h"
#include "ui/Menus/Story/MenuUnlock.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/Lists/UIListBox.h"

namespace {

using namespace front_end_test;
constexpr int kRight = 205;

// Three classes the shop lists, their health and speed at the edges of the
// pips, and the Thief carrying one weapon three times beside another.
constexpr const char* kHeader =
    "!Name(s)\n!Cash(f)\n!SkinIcon(s)\n!MaxHealth(i)\n!MoveSpeed(f)\n!FlavourText(s)\n!NetWeapon(s)\n";

class MenuUnlockGameTest : public FrontEndFixture {
 protected:
  void TearDown() override {
    DeleteUnlockItemList();
    DeleteUnlockStore();
    ResetObjectPropertiesStore();
    FrontEndFixture::TearDown();
  }
  void WriteClass(const char* file, const char* name, float price, int health, float speed,
                  const std::vector<const char*>& weapons) {
    std::string text = kHeader;
    text += std::string("Name(\"") + name + "\")\nCash(" + std::to_string(price) + ")\nSkinIcon(\"skin_" + file +
            "\")\nMaxHealth(" + std::to_string(health) + ")\nMoveSpeed(" + std::to_string(speed) +
            ")\nFlavourText(\"&Flavour_" + file + "&\")\n";
    for (const char* weapon : weapons) text += std::string("NetWeapon(\"") + weapon + "\")\n";
    WriteDataFile((std::string(file) + "Properties.scr").c_str(), text);
  }
  // The shop of the kind's button, null when it never stands. Unarmed, the
  // classes carry no weapon, so none is for sale.
  MenuUnlock* OpenByKeys(const char* button, int cash, bool armed = true) {
    WriteDataFile("debugconf.scr", "!UseDeveloperKeys()\nUseDeveloperKeys()\n");
    WriteClass("Net_Gunslinger_up0", "&NetClass_Gunslinger&", 400.0f, 400, 560.0f, {});
    using Weapons = std::vector<const char*>;
    WriteClass(
        "Net_Thief_up0", "&NetClass_Thief&", 300.0f, 249, 250.0f,
        armed ? Weapons{"WeaponRevolverNet", "WeaponRevolverNet", "WeaponRevolverNet", "WeaponRifleNet"} : Weapons{});
    WriteClass("Net_Aristocrat_up0", "&NetClass_Aristocrat&", 5000.0f, 99, 200.0f,
               armed ? Weapons{"WeaponKnifeNet", "WeaponRevolverNet"} : Weapons{});
    KelvoMainMenu* main = BootToMainMenu();
    if (!main || !g_pSettings) return nullptr;
    g_pSettings->m_Cash = cash;
    PressKey(kRight);
    PressKey(kEnter);
    const int framework = g_MainMenuScreenIds.frameworkMain;
    if (!StepUntil([framework] { return IsUIScreenVisibleAndIdle(framework); })) return nullptr;
    Frames(60);
    auto* menu = dynamic_cast<MenuMain*>(Menu()->GetUIScreen(framework, false));
    for (int i = 0; menu && i < 8 && FocusName(menu) != button; ++i) PressKey(kDown);
    EXPECT_EQ(FocusName(menu), button);
    PressKey(kEnter);
    const int shop = g_MainMenuScreenIds.unlock;
    if (!StepUntil([shop] { return IsUIScreenVisibleAndIdle(shop); })) return nullptr;
    Frames(5);
    return dynamic_cast<MenuUnlock*>(Menu()->GetUIScreen(shop, false));
  }
  static UIListBox* List(MenuUnlock* screen) { return dynamic_cast<UIListBox*>(screen->FindElement("L_Items", true)); }
  static std::wstring Text(IUIElement* in, const char* name) {
    auto* text = in ? dynamic_cast<IUIText*>(in->FindElement(name, true)) : nullptr;
    return text ? text->GetShownText() : L"<none>";
  }
  static IUIImage* Image(IUIElement* in, const char* name) {
    return in ? dynamic_cast<IUIImage*>(in->FindElement(name, true)) : nullptr;
  }
  // Visible and its texture, or "hidden".
  static std::string Pip(MenuUnlock* screen, const std::string& name) {
    IUIImage* pip = Image(screen->FindElement("G_CharacterInfo", true), name.c_str());
    if (!pip) return "<none>";
    return pip->IsVisible() ? pip->GetTexture() : "hidden";
  }
  // Down the list to the row whose label reads the class's name.
  void SelectRow(MenuUnlock* screen, const wchar_t* title) {
    UIListBox* list = List(screen);
    for (int i = 0; i < 6 && Text(list->GetSelectedItem(), "Label") != title; ++i) PressKey(i < 3 ? kDown : kUp);
    ASSERT_EQ(Text(list->GetSelectedItem(), "Label"), title);
    Frames(2);
  }
  // The question's Yes, reached by the arrows as its No holds the focus first.
  void AnswerYes() {
    Frames(30);
    for (int i = 0; i < 4 && FocusName(VisibleDialog()) != "ButtonYes"; ++i) PressKey(i < 2 ? 203 : kRight);
    ASSERT_EQ(FocusName(VisibleDialog()), "ButtonYes");
    CloseDialog();
  }
  static int VisibleDialogs() {
    int count = 0;
    for (int entry = 0; entry < MenuModuleScreenIds::kDialogEntries; ++entry) {
      MenuYesNoDialog* dialog = Menu()->GetYesNoDialog(entry);
      count += dialog && dialog->IsVisible() ? 1 : 0;
    }
    return count;
  }
};

TEST_F(MenuUnlockGameTest, CharacterShopListsTheClassesWithTheirStateAndCash) {
  MenuUnlock* shop = OpenByKeys("B_UnlockCharacters", 350);
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->GetItemKind(), MenuUnlock::kCharacters);
  EXPECT_EQ(Text(shop->FindElement("G_ScreenTitle", true), "T_Text"), L"Characters");
  EXPECT_EQ(Text(shop->FindElement("G_CashInfo", true), "T_Text"), L"Cash: $350");
  UIListBox* list = List(shop);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetCount(), 3);
  // Sorted by price: the free Gunslinger is owned, the Thief affordable, the
  // Aristocrat beyond the cash.
  struct Row {
    const wchar_t* title;
    const char* mark;
  };
  const Row rows[] = {{L"Gunslinger", ""}, {L"Thief", "hud_upgrade"}, {L"Aristocrat", "hud_locked"}};
  std::vector<std::wstring> titles;
  for (int i = 0; i < list->GetCount(); ++i) titles.push_back(Text(list->GetItem(i), "Label"));
  for (const Row& row : rows) {
    const auto at = std::find(titles.begin(), titles.end(), row.title);
    ASSERT_NE(at, titles.end()) << ScriptWideToAnsi(row.title);
    UIButton* item = list->GetItem(static_cast<int>(at - titles.begin()));
    EXPECT_EQ(std::string(Image(item, "I_State")->GetTexture()), row.mark) << ScriptWideToAnsi(row.title);
  }
  auto* status = dynamic_cast<IUIHtml*>(shop->FindElement("H_StatusInfo", true));
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->GetSourceString(), "Characters: 3, unlocked: 1<br>You can afford 1 more.");
}

// The offer the cash opens is worked out as the shop shows and goes into the
// profile with it: read back from the file, the Thief is still on offer.
TEST_F(MenuUnlockGameTest, TheOffersTheShopWorksOutAreKeptInTheProfile) {
  constexpr uint32_t kThief = 1u << 9;
  MenuUnlock* shop = OpenByKeys("B_UnlockCharacters", 350);
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(g_pSettings->m_AffordableClassMask & kThief, kThief);
  EXPECT_EQ(g_pSettings->m_Changed, 0) << "committed by the shop's showing";
  Frames(30);
  g_pSettings->m_AffordableClassMask = g_pSettings->m_NewAffordableClassMask = 0;
  g_pSettings->LoadSettings(true);
  EXPECT_EQ(g_pSettings->m_AffordableClassMask & kThief, kThief);
  EXPECT_EQ(g_pSettings->m_NewAffordableClassMask & kThief, kThief);
}

TEST_F(MenuUnlockGameTest, SelectedCharacterShowsItsPipsAndOnePanelPerWeapon) {
  MenuUnlock* shop = OpenByKeys("B_UnlockCharacters", 350);
  ASSERT_NE(shop, nullptr);
  struct Case {
    const wchar_t* title;
    std::vector<std::string> health, speed;
  };
  const std::string full = "character_health", half = "character_health_half", sFull = "character_speed",
                    sHalf = "character_speed_half", off = "hidden";
  const Case cases[] = {
      // MaxHealth 400, MoveSpeed 560.
      {L"Gunslinger", {full, half, off, off, off}, {sFull, sFull, sFull, sHalf, off}},
      // 249 and 250.
      {L"Thief", {half, off, off, off, off}, {sHalf, off, off, off, off}},
      // 99 and 200.
      {L"Aristocrat", {off, off, off, off, off}, {off, off, off, off, off}},
  };
  for (const Case& c : cases) {
    SelectRow(shop, c.title);
    ASSERT_NE(shop->GetShownItem(), nullptr);
    EXPECT_EQ(Text(shop, "T_CharacterName"), c.title);
    for (int n = 0; n < MenuUnlock::kPips; ++n) {
      EXPECT_EQ(Pip(shop, "I_Health_" + std::to_string(n)), c.health[n]) << ScriptWideToAnsi(c.title) << " " << n;
      EXPECT_EQ(Pip(shop, "I_Speed_" + std::to_string(n)), c.speed[n]) << ScriptWideToAnsi(c.title) << " " << n;
    }
  }
  // The Thief's revolver, listed three times, is one panel with three icons
  // fanned out; the rifle the next panel with one upright icon.
  SelectRow(shop, L"Thief");
  IUIElement* weapons = shop->FindElement("G_WeaponsInfo", true);
  ASSERT_TRUE(weapons && weapons->IsVisible());
  IUIElement* first = weapons->FindElement("Weapon0", true);
  IUIElement* second = weapons->FindElement("Weapon1", true);
  IUIElement* third = weapons->FindElement("Weapon2", true);
  ASSERT_TRUE(first && second && third);
  EXPECT_TRUE(first->IsVisible());
  EXPECT_TRUE(second->IsVisible());
  EXPECT_FALSE(third->IsVisible());
  const float angles[] = {-10.0f, 0.0f, 10.0f};
  for (int i = 0; i < 3; ++i) {
    IUIImage* icon = Image(first, ("I_Icon_" + std::to_string(i)).c_str());
    ASSERT_TRUE(icon && icon->IsVisible()) << i;
    EXPECT_FLOAT_EQ(icon->GetRotation(), angles[i]) << i;
  }
  EXPECT_FALSE(Image(first, "I_Icon_3")->IsVisible());
  EXPECT_GT(Image(first, "I_Icon_2")->GetX(), Image(first, "I_Icon_0")->GetX());
  EXPECT_TRUE(Image(second, "I_Icon_0")->IsVisible());
  EXPECT_FLOAT_EQ(Image(second, "I_Icon_0")->GetRotation(), 0.0f);
  EXPECT_FALSE(Image(second, "I_Icon_1")->IsVisible());
  // A panel without statistics shows its name and icons only: the next one's
  // start below the first one's.
  IUIElement* firstIcons = first->FindElement("G_Icons", true);
  IUIElement* secondIcons = second->FindElement("G_Icons", true);
  ASSERT_TRUE(firstIcons && secondIcons);
  EXPECT_GE(second->GetY() + secondIcons->GetY(), first->GetY() + firstIcons->GetY() + firstIcons->GetHeight());
}

TEST_F(MenuUnlockGameTest, PressingTheSelectedRowBuysAfterOneConfirmation) {
  MenuUnlock* shop = OpenByKeys("B_UnlockCharacters", 350);
  ASSERT_NE(shop, nullptr);
  SelectRow(shop, L"Thief");
  EXPECT_TRUE(shop->CanUnlock());
  EXPECT_TRUE(shop->CanAfford());
  UIButton* row = List(shop)->GetSelectedItem();
  // A double press on the selected row asks once.
  shop->OnButtonDoublePressed(row, 1);
  Frames(2);
  ASSERT_TRUE(StepUntil([] { return VisibleDialog() != nullptr; }, 60));
  Frames(2);
  EXPECT_EQ(VisibleDialogs(), 1);
  EXPECT_TRUE(shop->IsConfirmOpen());
  EXPECT_EQ(VisibleDialog()->m_nType, MenuUnlock::kDlgConfirm);
  // Back while the question stands leaves the shop where it is.
  shop->OnBack();
  Frames(30);
  EXPECT_TRUE(IsUIScreenVisibleAndIdle(g_MainMenuScreenIds.unlock) || shop->IsVisible());
  EXPECT_EQ(FocusName(VisibleDialog()), "ButtonNo") << "a purchase is not the default answer";
  AnswerYes();
  EXPECT_FALSE(shop->IsConfirmOpen());
  Frames(5);
  EXPECT_EQ(g_pSettings->m_Cash, 50);
  const auto thief = static_cast<CharacterClassId>(FindCharacterClassByName("Net_Thief"));
  EXPECT_TRUE(IsCharacterClassOwned(thief));
  EXPECT_EQ(std::string(Image(List(shop)->GetSelectedItem(), "I_State")->GetTexture()), "");
  EXPECT_EQ(Text(shop->FindElement("G_CashInfo", true), "T_Text"), L"Cash: $50");
  EXPECT_FALSE(shop->CanUnlock());
  auto* unlock = dynamic_cast<UIButton*>(shop->FindElement("B_Unlock", true));
  ASSERT_NE(unlock, nullptr);
  EXPECT_FALSE(unlock->IsEnabled()) << "an owned class is not bought again";

  // Enter on the Aristocrat asks, but Yes buys nothing it cannot pay.
  SelectRow(shop, L"Aristocrat");
  EXPECT_TRUE(shop->CanUnlock());
  EXPECT_FALSE(shop->CanAfford());
  PressKey(kEnter);
  ASSERT_TRUE(StepUntil([] { return VisibleDialog() != nullptr; }, 60));
  AnswerYes();
  EXPECT_EQ(g_pSettings->m_Cash, 50);
  EXPECT_EQ(std::string(Image(List(shop)->GetSelectedItem(), "I_State")->GetTexture()), "hud_locked");

  // Back leaves for the framework menu once no question stands.
  for (int i = 0; i < 3 && FocusName(shop) != "B_Back"; ++i) PressKey(i == 0 ? kDown : kRight);
  ASSERT_EQ(FocusName(shop), "B_Back");
  PressKey(kEnter);
  const int framework = g_MainMenuScreenIds.frameworkMain;
  EXPECT_TRUE(StepUntil([framework] { return IsUIScreenVisibleAndIdle(framework); }));
}

// The weapons the classes carry, each sold once by its own properties: the
// Aristocrat's revolver, carried by the Thief three times too, and the
// Thief's rifle; the Aristocrat's knife has no properties of its own and is
// not for sale.
TEST_F(MenuUnlockGameTest, WeaponShopSellsTheCarriedWeaponsOnceEachAndTheProfileKeepsThePurchase) {
  WriteDataFile("WeaponRevolverNetProperties.scr",
                "!Name(s)\n!Cash(f)\n!SkinIcon(s)\nName(\"&Name_WeaponRevolver&\")\nCash(100)\n"
                "SkinIcon(\"pic_revolver\")\n");
  WriteDataFile("WeaponRifleNetProperties.scr", "!Name(s)\n!Cash(f)\n!SkinIcon(s)\nName(\"Rifle\")\nCash(200)\n");
  MenuUnlock* shop = OpenByKeys("B_UnlockWeapons", 250);
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->GetItemKind(), MenuUnlock::kWeapons);
  Frames(30);
  EXPECT_EQ(VisibleDialog(), nullptr) << "weapons are for sale";
  UIListBox* list = List(shop);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetCount(), 2);
  EXPECT_EQ(Text(list->GetItem(0), "Label"), L"Revolver");
  EXPECT_EQ(Text(list->GetItem(1), "Label"), L"Rifle");
  for (int i = 0; i < 2; ++i) EXPECT_EQ(std::string(Image(list->GetItem(i), "I_State")->GetTexture()), "hud_upgrade");
  auto* status = dynamic_cast<IUIHtml*>(shop->FindElement("H_StatusInfo", true));
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->GetSourceString(), "Weapons: 2, unlocked: 0<br>You can afford 2 more.");

  SelectRow(shop, L"Revolver");
  ASSERT_NE(shop->GetShownItem(), nullptr);
  EXPECT_EQ(shop->GetShownItem()->GetSecondText(), "pic_revolver");
  // The picture is cut by its own mask, laid over where the picture stands.
  IUIImage* picture = Image(shop, "I_ItemIcon");
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(picture->IsVisible());
  EXPECT_EQ(std::string(picture->GetTexture()), "pic_revolver");
  EXPECT_EQ(std::string(picture->GetMaskTexture()), "pic_revolver_mask");
  ASSERT_TRUE(picture->HasMaskPosition());
  EXPECT_EQ(picture->GetMaskPosition(),
            vec4(picture->GetScreenX(), picture->GetScreenY(), picture->GetWidth(), picture->GetHeight()));
  EXPECT_GT(picture->GetMaskPosition().z, 0.0f) << "the layout gives the picture a size";
  EXPECT_TRUE(shop->CanAfford());
  PressKey(kEnter);
  ASSERT_TRUE(StepUntil([] { return VisibleDialog() != nullptr; }, 60));
  EXPECT_EQ(VisibleDialog()->m_nType, MenuUnlock::kDlgConfirm);
  AnswerYes();
  Frames(5);
  EXPECT_EQ(g_pSettings->m_Cash, 150);
  EXPECT_EQ(g_pSettings->m_OwnedItemsMask & 1u, 1u) << "the profile keeps the revolver";
  EXPECT_EQ(Text(shop->FindElement("G_CashInfo", true), "T_Text"), L"Cash: $150");
  EXPECT_EQ(std::string(Image(list->GetItem(0), "I_State")->GetTexture()), "");
  EXPECT_EQ(std::string(Image(list->GetItem(1), "I_State")->GetTexture()), "hud_locked") << "200 is beyond 150";
  EXPECT_EQ(status->GetSourceString(), "Weapons: 2, unlocked: 1");
  EXPECT_FALSE(shop->CanUnlock());

  // A store made afresh reads the purchase back from the profile alone.
  DeleteUnlockStore();
  UnlockStore* store = GetUnlockStore();
  ASSERT_NE(store, nullptr);
  ASSERT_NE(store->GetItem(0, UnlockStore::kWeapons), nullptr);
  EXPECT_EQ(store->GetItem(0, UnlockStore::kWeapons)->GetName(), "WeaponRevolverNet");
  EXPECT_TRUE(store->GetItem(0, UnlockStore::kWeapons)->IsPurchased());
  EXPECT_FALSE(store->Unlock(store->GetItem(0, UnlockStore::kWeapons))) << "a weapon is not bought twice";
  EXPECT_FALSE(store->Unlock(store->GetItem(1, UnlockStore::kWeapons))) << "nor one dearer than the cash";
  EXPECT_EQ(g_pSettings->m_Cash, 150);
  EXPECT_EQ(store->CountUnlocked(UnlockStore::kWeapons), 1);
}

TEST_F(MenuUnlockGameTest, WeaponShopWithNothingForSaleSaysSoAndGoesBack) {
  MenuUnlock* shop = OpenByKeys("B_UnlockWeapons", 350, false);
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->GetItemKind(), MenuUnlock::kWeapons);
  EXPECT_EQ(Text(shop->FindElement("G_ScreenTitle", true), "T_Text"), L"Weapons");
  ASSERT_TRUE(StepUntil([] { return VisibleDialog() != nullptr; }, 60));
  EXPECT_EQ(VisibleDialog()->m_nType, MenuUnlock::kDlgNoItems);
  CloseDialog();
  const int framework = g_MainMenuScreenIds.frameworkMain;
  EXPECT_TRUE(StepUntil([framework] { return IsUIScreenVisibleAndIdle(framework); }));
}

}  // namespace
