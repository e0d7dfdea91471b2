// The network HUD's message lists on the booted quarry server: a client's
// chat reaches the server's chat rows through the game mode's notice lines;
// the lists' rows, timing and visibility, and the subtitle box, on a layout
// of their own loaded by the same HUD manager.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "race/HUD/HUDScreen.h"
#include "platform/engine/services/devices.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "race/HUD/Net/HUDNetChatEdit.h"
#include "race/HUD/Net/HUDNetConnectionProblems.h"
#include "race/HUD/Net/HUDNetMessages.h"
#include "race/HUD/Net/HudMessages.h"
#include "ui/Widgets/Controls/UIEditBox.h"
#include "tests/race/GameModes/Multiplayer/NetRaceFixture.h"
#include "ui/Widgets/Lists/UIListBox.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/Text/UIInfoWindow.h"

namespace hud_net_test {
namespace {

constexpr const char* kListsLayout =
    "screen(\"HUDScreen\")\n"
    "size(1280.0, 720.0)\n"
    "element(\"HudMessageList\", \"Chat\") {\n"
    "  size(200.0, 168.0)\n"
    "  element(\"UIListBox\", \"ID_LIST_BOX\") {\n"
    "    size(200.0, 168.0)\n"
    "    element(\"IUIGroup\", \"ID_LIST_BOX_ItemGroup\") {\n"
    "      size(200.0, 168.0)\n"
    "    }\n"
    "    element(\"UISlider\", \"LBScrollBar\") {\n"
    "      hidden(1)\n"
    "    }\n"
    "    element(\"UIButton\", \"ButtonDummy\") {\n"
    "      size(200.0, 28.0)\n"
    "      hidden(1)\n"
    "      element(\"IUIText\", \"Label\") {\n"
    "        size(200.0, 28.0)\n"
    "      }\n"
    "    }\n"
    "  }\n"
    "}\n"
    "element(\"HudMessages\", \"Plain\") {\n"
    "}\n"
    "element(\"HudIngameSubtitles\", \"Subtitles\") {\n"
    "  element(\"UIInfoWindow\", \"UiMain\") {\n"
    "    size(600.0, 80.0)\n"
    "    element(\"IUIText\", \"T_Info\") {\n"
    "      size(600.0, 80.0)\n"
    "    }\n"
    "    element(\"IUIImage\", \"I_Background\") {\n"
    "      size(600.0, 80.0)\n"
    "    }\n"
    "  }\n"
    "}\n";

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

class HUDNetMessagesGameTest : public kelvo_test::NetRaceFixture {
 protected:
  void SetUp() override {
    realPlayers = true;
    NetRaceFixture::SetUp();
  }
  GameModeKelvoSimpleRaceMultiplayer* BootWithHud() {
    std::filesystem::create_directories(dir_ / "data/Data/menu");
    const auto options = std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing;
    std::filesystem::copy(ZX_TEST_DATA_DIR "/../../data/Zephyrix/Data/menu", dir_ / "data/Data/menu", options);
    if (g_pSettings) g_pSettings->m_NetNick = L"Rider";
    auto* mode = BootQuarry();
    hud = mode ? mode->GetHUDManager() : nullptr;
    return mode;
  }
  HUDScreen* LoadLists() {
    WriteDataFile("Data/menu/hud/HUD_TestLists.xui", kListsLayout);
    return hud->LoadHudScreen("data\\menu\\hud\\HUD_TestLists.xui", 0) < 0 ? nullptr : hud->GetHudScreens().back();
  }
  // What each row of a list shows, top down.
  static std::vector<std::string> Rows(const HudMessageList& list) {
    std::vector<std::string> rows;
    UIListBox* box = list.GetListBox();
    for (int i = 0; box && i < box->GetCount(); ++i) {
      IUIText* text = box->GetItem(i)->FindTextPresenter(0, true);
      rows.push_back(text ? Narrow(text->GetShownText()) : "<no text>");
    }
    return rows;
  }
  HUDManagerKelvo* hud = nullptr;
};

TEST_F(HUDNetMessagesGameTest, AClientsChatShowsInTheServersChatRowsOfTheNetworkLayout) {
  auto* mode = BootWithHud();
  ASSERT_NE(mode, nullptr);
  ASSERT_NE(hud, nullptr);
  HUDNetScreen* net = hud->GetNetScreen();
  ASSERT_NE(net, nullptr);
  auto* chat = dynamic_cast<HudMessageList*>(net->GetNetWidget(HUDNetScreen::kChatListIndex));
  ASSERT_NE(chat, nullptr) << "the layout's chat list fills entry 27";
  ASSERT_NE(chat->GetListBox(), nullptr);
  EXPECT_EQ(chat->GetListBox()->GetCount(), 3) << "the network chat keeps its last three lines";
  EXPECT_NE(net->GetNetWidget(HUDNetScreen::kSymbolicListIndex), nullptr) << "the symbolic list fills entry 30";

  Client& a = Join();
  // The client chats once the server knows its player.
  RunUntil([&] { return !mode->GetShownNotices().empty(); }, 600);
  const auto rowsHave = [&](const std::string& line) {
    for (const std::string& row : Rows(*chat)) {
      if (row.find(line) != std::string::npos) return true;
    }
    return false;
  };
  On(a, [] { CurrentRaceMode()->SendChat(L"see you at the quarry", false); });
  RunUntil([&] { return rowsHave("see you at the quarry"); }, 600);
  EXPECT_TRUE(rowsHave("see you at the quarry")) << ::testing::PrintToString(Rows(*chat));
  EXPECT_TRUE(chat->IsVisible()) << "a shown line shows the list";
  EXPECT_TRUE(net->IsVisible()) << "the game mode's update keeps the network screen shown";

  // HUD notices switched off leave the rows as they were.
  const std::vector<std::string> before = Rows(*chat);
  mode->SetHudNoticesOn(false);
  On(a, [] { CurrentRaceMode()->SendChat(L"unheard", false); });
  Frames(30);
  EXPECT_FALSE(rowsHave("unheard"));
  EXPECT_EQ(Rows(*chat), before);
}

TEST_F(HUDNetMessagesGameTest, EachMessageReplacesTheLastOnTheRowsBelowAndTrimsFromTheTop) {
  ASSERT_NE(BootWithHud(), nullptr);
  HUDScreen* screen = LoadLists();
  ASSERT_NE(screen, nullptr);
  auto* list = dynamic_cast<HudMessageList*>(screen->FindElement("Chat", true));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetListBox()->GetCount(), 6);
  const vec3 white(1.0f, 1.0f, 1.0f);

  // A text wider than a row breaks into the row's lines; a wrapped message
  // of three lines fills the first three rows.
  std::vector<std::wstring> lines;
  list->SplitLines(L"twenty-characters-a1 twenty-characters-b2 twenty-characters-c3", lines, true);
  ASSERT_EQ(lines.size(), 3u) << ::testing::PrintToString(lines.size());
  for (const std::wstring& line : lines) list->AddLine(line, white);
  EXPECT_EQ(Rows(*list), (std::vector<std::string>{Narrow(lines[0]), Narrow(lines[1]), Narrow(lines[2]), "", "", ""}));
  EXPECT_TRUE(list->IsVisible());

  // The next message leaves the old rows empty and shows below them.
  list->AddMessage(L"fourth", vec3(1.0f, 0.0f, 0.0f));
  EXPECT_EQ(Rows(*list), (std::vector<std::string>{"", "", "", "fourth", "", ""}));
  IUIText* fourth = list->GetListBox()->GetItem(3)->FindTextPresenter(0, true);
  EXPECT_EQ(fourth->GetTextColor().y, 0.0f) << "the row takes the message's colour";

  // An empty text adds nothing and keeps what shows.
  list->AddMessage(L"", white);
  EXPECT_EQ(Rows(*list), (std::vector<std::string>{"", "", "", "fourth", "", ""}));

  // Past the last row every new line takes the first entry out, a null one
  // included: the newest stays at the bottom.
  list->AddMessage(L"fifth", white);
  list->AddMessage(L"sixth", white);
  EXPECT_EQ(Rows(*list), (std::vector<std::string>{"", "", "", "", "", "sixth"}));
  list->AddMessage(L"seventh", white);
  EXPECT_EQ(list->GetItems().size(), 6u) << "the first (null) entry only went";
  EXPECT_EQ(list->GetItems().front(), nullptr);
  EXPECT_EQ(Rows(*list), (std::vector<std::string>{"", "", "", "", "", "seventh"}));
}

TEST_F(HUDNetMessagesGameTest, ALineShowsThirteenSecondsFadesTwoThenGoesAndThePlainListHidesItself) {
  ASSERT_NE(BootWithHud(), nullptr);
  HUDScreen* screen = LoadLists();
  ASSERT_NE(screen, nullptr);
  screen->ShowHudScreen();
  auto* list = dynamic_cast<HudMessageList*>(screen->FindElement("Chat", true));
  auto* plain = dynamic_cast<HudMessages*>(screen->FindElement("Plain", true));
  ASSERT_TRUE(list && plain);

  list->AddMessage(L"green flag", vec3(1.0f, 1.0f, 1.0f));
  const HudMessagesItem* item = list->GetItems().back();
  ASSERT_NE(item, nullptr);
  const struct {
    double seconds;
    bool shown;
    bool fading;
  } steps[] = {{12.9, true, false}, {0.2, true, true}, {1.6, true, true}, {0.5, false, true}};
  double at = 0.0;
  for (const auto& step : steps) {
    Seconds(step.seconds);
    at += step.seconds;
    SCOPED_TRACE(at);
    list->Update();
    EXPECT_EQ(item->IsShown(), step.shown);
    EXPECT_EQ(item->IsFading(), step.fading);
    EXPECT_EQ(list->IsVisible(), step.shown);
    EXPECT_EQ(Rows(*list).front(), step.shown ? "green flag" : "");
  }

  // A plain list has no rows to decide by: every update hides it.
  plain->ShowComponent();
  plain->AddMessage(L"boom", vec3(1.0f, 1.0f, 1.0f));
  EXPECT_FALSE(plain->IsVisible());
  EXPECT_TRUE(plain->GetItems().back()->IsShown()) << "the line itself is still live";
}

TEST(HudMessagesItemTest, AClockThatWentBackExpiresTheLine) {
  HudMessagesItem item(L"late", vec3(1.0f, 1.0f, 1.0f), 50.0f);
  item.Update(51.0f, 15.0f, 2.0f);
  EXPECT_TRUE(item.IsShown());
  item.Update(40.0f, 15.0f, 2.0f);
  EXPECT_TRUE(item.IsExpired());
  item.Restart(40.0f);
  EXPECT_TRUE(item.IsShown());
  // The fade ends exactly where the line expires.
  item.Update(53.5f, 15.0f, 2.0f);
  ASSERT_TRUE(item.IsFading());
  EXPECT_FLOAT_EQ(item.GetAlpha(54.5f), 0.5f);
  item.Update(55.4f, 15.0f, 2.0f);
  EXPECT_FALSE(item.IsExpired());
  item.Update(55.6f, 15.0f, 2.0f);
  EXPECT_TRUE(item.IsExpired());
}

TEST_F(HUDNetMessagesGameTest, TheSubtitleBoxShowsItsTextAndItsBackgroundOnlyWhenAsked) {
  ASSERT_NE(BootWithHud(), nullptr);
  HUDScreen* screen = LoadLists();
  ASSERT_NE(screen, nullptr);
  auto* subtitles = dynamic_cast<HudIngameSubtitles*>(screen->FindElement("Subtitles", true));
  ASSERT_NE(subtitles, nullptr);
  ASSERT_TRUE(subtitles->GetInfoWindow() && subtitles->GetBackground());
  EXPECT_FALSE(subtitles->IgnoresSuspend()) << "dialogue pauses with the game";
  for (const bool background : {false, true}) {
    SCOPED_TRACE(background);
    subtitles->ShowSubtitle(L"Over the ridge!", background);
    EXPECT_EQ(subtitles->GetInfoWindow()->GetInfoText()->GetShownText(), L"Over the ridge!");
    EXPECT_EQ(subtitles->GetBackground()->IsVisible(), background);
  }
}

// The chat line of the network layout, opened by the game mode: it takes
// the level's input, keeps itself open on an empty Enter, sends a written
// line into the chat rows and gives the input back; opened for the team it
// says so in its title.
TEST_F(HUDNetMessagesGameTest, TheChatLineSendsAWrittenLineAndStaysOpenOnAnEmptyOne) {
  auto* mode = BootWithHud();
  ASSERT_NE(mode, nullptr);
  HUDNetScreen* net = hud->GetNetScreen();
  ASSERT_NE(net, nullptr);
  auto* edit = dynamic_cast<HUDNetChatEdit*>(net->GetNetWidget(HUDNetScreen::kChatEditIndex));
  auto* chat = dynamic_cast<HUDNetChat*>(net->GetNetWidget(HUDNetScreen::kChatListIndex));
  ASSERT_TRUE(edit && chat) << "the layout's chat line fills entry 28";
  ASSERT_TRUE(edit->GetEditBox() && edit->GetTitle());
  auto* module = dynamic_cast<BrimelModule*>(mode->GetLevel());
  ASSERT_NE(module, nullptr);
  Join();
  RunUntil([&] { return !mode->GetShownNotices().empty(); }, 600);
  EXPECT_FALSE(edit->IsActive()) << "closed until opened";
  EXPECT_FALSE(module->IsInputBlocked());
  EXPECT_FALSE(edit->GetEditBox()->IsVisible());

  mode->OpenChatInput();
  Frames(1);
  EXPECT_TRUE(edit->IsActive());
  EXPECT_TRUE(edit->IsVisible());
  EXPECT_TRUE(edit->GetEditBox()->IsVisible());
  EXPECT_STREQ(edit->GetTitle()->GetText(), "&NetMsg_EnterMessage&");
  EXPECT_TRUE(module->IsInputBlocked()) << "the level's input goes to the line";
  const EUIMessage::SUIMessage enter{UIEditBox::kMsgClosed, 0, 0};
  EXPECT_TRUE(net->ProcessMessage(&enter));
  Frames(1);
  EXPECT_TRUE(edit->IsActive()) << "an empty line keeps the editor open";
  EXPECT_TRUE(edit->GetEditBox()->GetEditText().empty());
  EXPECT_TRUE(mode->IsChatInputOpen());

  const size_t noticesBefore = mode->GetShownNotices().size();
  edit->GetEditBox()->SetEditText(L"meet at the bank");
  EXPECT_TRUE(net->ProcessMessage(&enter));
  Frames(2);
  EXPECT_FALSE(edit->IsActive());
  EXPECT_FALSE(edit->GetEditBox()->IsVisible());
  EXPECT_FALSE(mode->IsChatInputOpen());
  EXPECT_FALSE(module->IsInputBlocked()) << "the input comes back when the line closes";
  // The host's line goes out as the server's message, which the host's own
  // notices show too.
  EXPECT_EQ(mode->GetShownNotices().size(), noticesBefore + 1) << "the written line was sent as chat";
  EXPECT_EQ(mode->GetShownNotices().back(), L"&NetMsg_ServerMessage&");

  net->OpenChatEdit(HUDNetChatEdit::kModeTeam);
  EXPECT_TRUE(edit->IsActive());
  EXPECT_STREQ(edit->GetTitle()->GetText(), "&NetMsg_EnterTeamMessage&");
  const EUIMessage::SUIMessage cancel{UIEditBox::kMsgCancelled, 0, 0};
  EXPECT_TRUE(net->ProcessMessage(&cancel));
  Frames(2);
  EXPECT_FALSE(edit->IsActive());
  EXPECT_FALSE(module->IsInputBlocked());
}

// Keys typed while the line is open go into it: Enter sends the line, Escape
// drops it.
TEST_F(HUDNetMessagesGameTest, KeysTypedIntoTheOpenChatLineAreItsAndEnterSendsThem) {
  auto* mode = BootWithHud();
  ASSERT_NE(mode, nullptr);
  HUDNetScreen* net = hud->GetNetScreen();
  ASSERT_NE(net, nullptr);
  auto* edit = dynamic_cast<HUDNetChatEdit*>(net->GetNetWidget(HUDNetScreen::kChatEditIndex));
  ASSERT_TRUE(edit && edit->GetEditBox());
  Join();
  RunUntil([&] { return !mode->GetShownNotices().empty(); }, 600);
  // The level's opening fade holds the devices until the picture is seen.
  RunUntil([&] { return !engine::Devices().IsInputBlocked(); }, 300);
  ASSERT_FALSE(engine::Devices().IsInputBlocked()) << "the opening fade gives the devices back";
  net->OpenChatEdit(HUDNetChatEdit::kModeAll);
  Frames(2);
  ASSERT_TRUE(edit->GetEditBox()->IsEditing());
  for (const int key : {35, 23}) {
    engine::Devices().InjectKey(key, true);
    engine::Devices().InjectKey(key, false);
    Frames(2);
  }
  EXPECT_EQ(edit->GetEditBox()->GetEditText(), L"hi");
  const size_t before = mode->GetShownNotices().size();
  engine::Devices().InjectKey(28, true);
  engine::Devices().InjectKey(28, false);
  Frames(3);
  EXPECT_FALSE(edit->IsActive());
  EXPECT_EQ(mode->GetShownNotices().size(), before + 1);

  // Escape closes a line half written, and nothing is sent.
  net->OpenChatEdit(HUDNetChatEdit::kModeAll);
  Frames(2);
  for (const int key : {35, 1}) {
    engine::Devices().InjectKey(key, true);
    engine::Devices().InjectKey(key, false);
    Frames(2);
  }
  EXPECT_FALSE(edit->IsActive());
  Frames(3);
  EXPECT_EQ(mode->GetShownNotices().size(), before + 1);
}

// The symbolic block lays its live messages out as right-aligned paragraphs
// and hides itself once they are gone; the chat rows stay at their normal
// place while no menu is open.
TEST_F(HUDNetMessagesGameTest, SymbolicMessagesShowAsRightAlignedParagraphsWhileTheyLast) {
  ASSERT_NE(BootWithHud(), nullptr);
  HUDNetScreen* net = hud->GetNetScreen();
  ASSERT_NE(net, nullptr);
  auto* symbolic = dynamic_cast<HUDNetSymbolicMessage*>(net->GetNetWidget(HUDNetScreen::kSymbolicListIndex));
  ASSERT_NE(symbolic, nullptr);
  net->ShowSymbolicMessage(L"<img src=\"skull\"/>", NetColor{});
  Frames(1);
  EXPECT_TRUE(symbolic->IsVisible());
  EXPECT_EQ(symbolic->GetShownHtml(), L"<p align=\"right\"><img src=\"skull\"/></p>");
  Frames(60 * 7);
  EXPECT_FALSE(symbolic->IsVisible()) << "six seconds, then gone";

  auto* chat = dynamic_cast<HUDNetChat*>(net->GetNetWidget(HUDNetScreen::kChatListIndex));
  ASSERT_NE(chat, nullptr);
  net->ShowChatMessage(L"hello", NetColor{});
  Frames(2);
  ASSERT_NE(chat->GetPlacedAt(), nullptr);
  EXPECT_STREQ(chat->GetPlacedAt()->GetName(), "D_PosNormal");
}

// The connection display is the developers': without their switch it never
// shows, with it the latency line counts.
TEST_F(HUDNetMessagesGameTest, TheConnectionDisplayShowsOnlyWithTheNetworkDebugSwitch) {
  ASSERT_NE(BootWithHud(), nullptr);
  HUDNetScreen* net = hud->GetNetScreen();
  ASSERT_NE(net, nullptr);
  auto* display = dynamic_cast<HUDNetConnectionProblems*>(net->GetNetWidget(HUDNetScreen::kConnectionProblemsIndex));
  ASSERT_NE(display, nullptr);
  display->ShowComponent();
  display->ShowProblem();
  Frames(30);
  EXPECT_FALSE(display->IsVisible()) << "no debug switch, no display";
  auto* latency = dynamic_cast<IUIText*>(display->FindElement("T_Latency", true));
  ASSERT_NE(latency, nullptr);
  EXPECT_TRUE(latency->GetShownText().empty());

  struct Restore {
    ~Restore() { g_DeveloperOptions.ShowNetworkDebugInfo = false; }
  } restore;
  g_DeveloperOptions.ShowNetworkDebugInfo = true;
  display->ShowComponent();
  Frames(30);
  EXPECT_TRUE(display->IsVisible());
  EXPECT_EQ(latency->GetShownText().rfind(L"Latency: ", 0), 0u);
}

}  // namespace
}  // namespace hud_net_test
