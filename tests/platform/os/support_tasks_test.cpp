/*
 * Runs the support task installer, the firewall exception and the command-line switches against
 * fakes, so no real catalogue, firewall or disk is touched. A test fills FakeServices with a
 * catalogue, folders and a game definition document, calls one entry point, then reads back what
 * the fakes recorded. A play or support task travels from the catalogue entry to its GDF resource,
 * then to a folder and a link under kLinkRoot. Recorded lists keep growing within a test, so later
 * counts include earlier calls. The last tests check GUID text and the known folder table
 * directly.
 */
#include "platform/os/support_tasks.h"

#include <gtest/gtest.h>

#include "platform/os/fake_services.h"

namespace os {
namespace {

constexpr char kGdfPath[] = "C:\\Games\\Zephyrix\\ZephyrixGdf.dll";
constexpr char kDocumentsId[] = "{fdd39ad0-238f-46af-adb4-6c85480369c7}";  // case must not matter
// Expected root of the links: the fake local app data folder, then backslash-joined parts, then
// the instance id in capitals. The fixture's catalogue holds that id in lower case, so a match
// also shows that the id was parsed and formatted again.
constexpr char kLinkRoot[] =
    "/home/player/.local/share\\Microsoft\\Windows\\GameExplorer\\{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}";

XmlElement Element(std::string name, std::vector<std::pair<std::string, std::string>> attributes = {},
                   std::vector<XmlElement> children = {}) {
  return XmlElement{std::move(name), std::move(attributes), std::move(children)};
}

// The name and index sit on the outer Task, while the target sits on its one child. A Task without
// such a child has nothing to link to, as the "Empty" task below shows.
XmlElement UrlTask(const std::string& name, const std::string& index, const std::string& link) {
  return Element("Task", {{"name", name}, {"index", index}}, {Element("URLTask", {{"Link", link}})});
}

XmlElement FileTask(const std::string& name, const std::string& index,
                    std::vector<std::pair<std::string, std::string>> file_attributes) {
  return Element("Task", {{"name", name}, {"index", index}},
                 {Element("FileTask", std::move(file_attributes))});
}

// Play must stay the first child of GameTasks and Support the second, because a later test removes
// Play by erasing the first child.
XmlElement Gdf(std::vector<XmlElement> play, std::vector<XmlElement> support) {
  std::vector<XmlElement> tasks;
  tasks.push_back(Element("Play", {}, std::move(play)));
  tasks.push_back(Element("Support", {}, std::move(support)));
  return Element("GameDefinitionFile", {},
                 {Element("GameDefinition", {},
                          {Element("ExtendedProperties", {}, {Element("GameTasks", {}, std::move(tasks))})})});
}

class SupportTasksTest : public ::testing::Test {
 protected:
  SupportTasksTest() {
    // The wanted game is second and its title is longer than the "Zephyrix" passed to Install, so
    // neither taking the first entry nor comparing whole titles would find it.
    fakes.game_explorer.games = {
        {"{00000000-0000-0000-0000-000000000001}", "Another Game", "C:\\Other\\gdf.dll"},
        {"{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9}", "Zephyrix Deluxe", kGdfPath}};
    fakes.shell_folders.folders = {{ShellFolder::kLocalAppData, "/home/player/.local/share"},
                                   {ShellFolder::kPersonal, "/home/player/Documents"}};
    // Base for file tasks that name no known folder: "bin\\editor.exe" becomes
    // "/opt/zephyrix\\bin\\editor.exe".
    fakes.process.current_directory = "/opt/zephyrix";
    fakes.process.version = {6, 0};
  }
  void Install() { InstallSupportTasks(fakes.services, "Zephyrix"); }

  FakeServices fakes;
};

TEST_F(SupportTasksTest, PrimaryOnlyPlayGivesNoPlayShortcutButSupportTasksStillCome) {
  fakes.gdf_resource.document =
      Gdf({Element("Primary")}, {UrlTask("Forum", "0", "http://forum.example/"),
                                 UrlTask("Patches", "1", "http://patches.example/")});
  Install();
  // Asserted before the links, since a wrong catalogue entry would make the later failures
  // misleading.
  ASSERT_EQ(fakes.gdf_resource.loaded, std::vector<std::string>{kGdfPath});
  ASSERT_EQ(fakes.shell_links.links.size(), 2u);
  // The task's index becomes a folder of its own and its name becomes the file name, so index 0
  // and "Forum" end in "\\0\\Forum.lnk".
  EXPECT_EQ(fakes.shell_links.links[0].link_path,
            std::string(kLinkRoot) + "\\SupportTasks\\0\\Forum.lnk");
  EXPECT_EQ(fakes.shell_links.links[1].link_path,
            std::string(kLinkRoot) + "\\SupportTasks\\1\\Patches.lnk");
  // The instance id is asked for by the entry's own path, backslashes doubled.
  EXPECT_EQ(fakes.game_explorer.queries[1],
            "SELECT * FROM GAME WHERE GDFBinaryPath = \"C:\\\\Games\\\\Zephyrix\\\\ZephyrixGdf.dll\"");
}

TEST_F(SupportTasksTest, TaskKindsGiveTheirTargetsArgumentsAndWorkingFolders) {
  // Five tasks follow Primary, and three can be resolved: one through a known folder, one through
  // the current directory and one as a plain URL.
  fakes.gdf_resource.document = Gdf(
      {Element("Primary"),
       FileTask("Manual", "1",
                {{"path", "Manuals\\guide.pdf"}, {"arguments", "-page 2"}, {"baseKnownFolderID", kDocumentsId}}),
       FileTask("Editor", "2", {{"path", "bin\\editor.exe"}}), UrlTask("Home", "", "http://zephyrix.example/"),
       FileTask("Unknown", "3", {{"path", "x.exe"}, {"baseKnownFolderID", "{00000000-1111-2222-3333-444444444444}"}}),
       Element("Task", {{"name", "Empty"}, {"index", "4"}})},
      {});
  Install();
  const auto& links = fakes.shell_links.links;
  ASSERT_EQ(links.size(), 3u);  // the unknown folder and the empty task give none
  EXPECT_EQ(links[0].target, "/home/player/Documents\\Manuals\\guide.pdf");
  EXPECT_EQ(links[0].arguments, "-page 2");
  // The working folder is the finished target cut at its last backslash, so "\\guide.pdf" drops
  // off and "\\Manuals" stays.
  EXPECT_EQ(links[0].working_directory, "/home/player/Documents\\Manuals");
  EXPECT_EQ(links[0].link_path, std::string(kLinkRoot) + "\\PlayTasks\\1\\Manual.lnk");
  EXPECT_EQ(links[1].target, "/opt/zephyrix\\bin\\editor.exe");
  EXPECT_EQ(links[1].arguments, "");
  EXPECT_EQ(links[1].working_directory, "/opt/zephyrix\\bin");
  EXPECT_EQ(links[2].target, "http://zephyrix.example/");
  EXPECT_EQ(links[2].arguments, "");
  // A URL has no folder to start in, so the working directory stays empty instead of being cut
  // from the address.
  EXPECT_EQ(links[2].working_directory, "");
  EXPECT_EQ(links[2].link_path, std::string(kLinkRoot) + "\\PlayTasks\\0\\Home.lnk");  // empty index is 0
  // The folder is requested without the link's file name, and the first request belongs to the
  // first task that resolves.
  EXPECT_EQ(fakes.shell_links.folders[0], std::string(kLinkRoot) + "\\PlayTasks\\1");
}

TEST_F(SupportTasksTest, FailedLastPlayTaskStopsSupportTasks) {
  fakes.gdf_resource.document = Gdf({Element("Primary"), UrlTask("Home", "0", "http://a.example/")},
                                    {UrlTask("Forum", "0", "http://b.example/")});
  // With folder creation failing, Home, the last play task, ends in an error, and that error is
  // what keeps the support tasks from starting.
  fakes.shell_links.folder_result = kFail;
  Install();
  EXPECT_TRUE(fakes.shell_links.links.empty());
  // The catalogue search and the play task's instance id; the support task never asked.
  EXPECT_EQ(fakes.game_explorer.queries.size(), 2u);
}

TEST_F(SupportTasksTest, FailedLinkIsNotPassedOnSoSupportTasksGoOn) {
  fakes.gdf_resource.document = Gdf({Element("Primary"), UrlTask("Home", "0", "http://a.example/")},
                                    {UrlTask("Forum", "0", "http://b.example/")});
  // Here the folder is made and only the link fails. Compare the previous test: a folder error
  // ends the run, a link error does not.
  fakes.shell_links.link_result = kFail;
  Install();
  // One folder for Home and one for Forum; a count of 1 would mean the link error had stopped the
  // run.
  EXPECT_EQ(fakes.shell_links.folders.size(), 2u);
}

TEST_F(SupportTasksTest, NothingIsCreatedWithoutEntryPlayNodeOrResource) {
  fakes.gdf_resource.document = Gdf({Element("Primary"), UrlTask("Home", "0", "http://a.example/")},
                                    {UrlTask("Forum", "0", "http://b.example/")});
  // The three child steps lead through GameDefinition and ExtendedProperties to GameTasks, whose
  // first child is Play. Support stays in the document, so the empty folder list shows that a
  // missing Play node holds back support tasks too.
  fakes.gdf_resource.document.children[0].children[0].children[0].children.erase(
      fakes.gdf_resource.document.children[0].children[0].children[0].children.begin());  // no Play
  Install();
  EXPECT_EQ(fakes.gdf_resource.loaded.size(), 1u);
  EXPECT_TRUE(fakes.shell_links.folders.empty());

  fakes.gdf_resource.document = Gdf({Element("Primary"), UrlTask("Home", "0", "http://a.example/")}, {});
  // This result stays set for the rest of the test, so the last case checks the list of loaded
  // resources, not the folders.
  fakes.gdf_resource.result = kNotSupported;
  Install();
  EXPECT_TRUE(fakes.shell_links.folders.empty());

  // Cleared because the earlier installs have already left entries; otherwise the check for
  // "Missing Game" could not tell old loads from new ones.
  fakes.gdf_resource.loaded.clear();
  InstallSupportTasks(fakes.services, "Missing Game");
  EXPECT_TRUE(fakes.gdf_resource.loaded.empty());
}

TEST(FirewallExceptionTest, AddsTheLauncherOnceAndOnlyForAnAdministrator) {
  FakeServices fakes;
  AddFirewallException(fakes.services, "Zephyrix");
  // The second call finds the entry the first one added, so the list stays at one although the
  // profile is opened again.
  AddFirewallException(fakes.services, "Zephyrix");
  ASSERT_EQ(fakes.firewall.apps.size(), 1u);
  EXPECT_EQ(fakes.firewall.apps[0].path, fakes.process.module_path);
  EXPECT_EQ(fakes.firewall.apps[0].name, "Zephyrix");
  EXPECT_EQ(fakes.firewall.profiles_opened, 2);

  fakes.firewall.apps[0].enabled = false;  // listed but switched off counts as missing
  AddFirewallException(fakes.services, "Zephyrix");
  EXPECT_EQ(fakes.firewall.apps.size(), 2u);

  // A lookup that fails is not taken as "not listed": nothing is added, so the count stays at two.
  fakes.firewall.lookup_result = kFail;
  AddFirewallException(fakes.services, "Zephyrix");
  EXPECT_EQ(fakes.firewall.apps.size(), 2u);

  fakes.process.admin = false;
  AddFirewallException(fakes.services, "Zephyrix");
  // Two opens from the first pair of calls, one from the switched-off case and one from the failed
  // lookup make 4. The call without administrator rights adds none, so it is turned away before
  // the firewall is opened.
  EXPECT_EQ(fakes.firewall.profiles_opened, 4);
  ASSERT_EQ(fakes.message_boxes.shown.size(), 1u);
  EXPECT_EQ(fakes.message_boxes.shown[0].text, "Only administrator can add firewall exceptions");
  EXPECT_EQ(fakes.message_boxes.shown[0].caption, "Error");
  EXPECT_EQ(fakes.message_boxes.shown[0].buttons, MessageBoxButtons::kOk);
}

TEST(OperatingSystemSwitchTest, EachSwitchEndsWithCodeZeroAndRunsOnlyItsTask) {
  struct Case {
    const char* command_line;
    OsVersion version;
    // No value means that no switch was found, which differs from 0, the code for a switch that
    // was handled.
    std::optional<int> exit_code;
    // Without the fixture's games only the catalogue search is expected, hence 1 where a found
    // game with tasks would ask again for its instance id. Versions 6.1 and 10.0 expect 0, as the
    // search is not even begun. With both switches given, install wins and the firewall stays
    // untouched.
    size_t catalogue_queries;
    size_t firewall_apps;
  };
  const Case cases[] = {
      {"-installSupportTasks", {6, 0}, 0, 1, 0},
      {"-installSupportTasks", {6, 1}, 0, 0, 0},
      {"-installSupportTasks", {10, 0}, 0, 0, 0},
      {"-uninstallSupportTasks", {6, 0}, 0, 0, 0},
      {"-addFirewallException", {6, 0}, 0, 0, 1},
      {"-installSupportTasks -addFirewallException", {6, 0}, 0, 1, 0},
      {"ini=game.ini -window", {6, 0}, std::nullopt, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command_line);
    // Fresh fakes for each row keep the counts from adding up across cases.
    FakeServices fakes;
    fakes.process.version = c.version;
    EXPECT_EQ(RunOperatingSystemSwitch(fakes.services, c.command_line, "Zephyrix"), c.exit_code);
    EXPECT_EQ(fakes.game_explorer.queries.size(), c.catalogue_queries);
    EXPECT_EQ(fakes.firewall.apps.size(), c.firewall_apps);
  }
}

TEST(OperatingSystemSwitchTest, LinuxServicesChangeNothing) {
  FakeServices fakes;
  UnsupportedFirewall firewall;
  UnsupportedGameExplorer explorer;
  UnsupportedGdfResource gdf;
  UnsupportedShellLinks links;
  // Copies the table of services and then swaps four entries, so the process and message boxes are
  // still the fakes.
  Services services = fakes.services;
  services.firewall = &firewall;
  services.game_explorer = &explorer;
  services.gdf_resource = &gdf;
  services.shell_links = &links;
  // With 6.0 the install switch does reach the unsupported explorer; a later version would end
  // early and prove nothing about it.
  fakes.process.version = {6, 0};
  for (const char* command_line : {"-installSupportTasks", "-addFirewallException"}) {
    EXPECT_EQ(RunOperatingSystemSwitch(services, command_line, "Zephyrix"), 0);
  }
  std::unique_ptr<IFirewallProfile> profile;
  EXPECT_EQ(firewall.GetFirewallProfile(&profile), kNotSupported);
  EXPECT_EQ(profile, nullptr);
  EXPECT_TRUE(fakes.message_boxes.shown.empty());
}

// The eleven fields are the first three groups plus eight single bytes: two from "8293" and six
// from the last group.
TEST(GuidTextTest, ParsesElevenFieldsOrGivesTheZeroId) {
  const Guid id = ParseGuidString("{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9}");
  EXPECT_EQ(FormatGuid(id), "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}");
  // The bad texts are empty, without braces, and one byte short, which leaves ten fields. Each
  // must give the whole zero id, not a half-filled one.
  for (const char* bad : {"", "0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9", "{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8}"}) {
    EXPECT_EQ(ParseGuidString(bad), Guid{}) << bad;
  }
}

TEST(KnownFolderTest, MapsTheTableWithoutRegardToCase) {
  EXPECT_EQ(KnownFolderIdToCsidl("{905E63B6-C1BF-494E-B29C-65B732D3D21A}"), 38);
  EXPECT_EQ(KnownFolderIdToCsidl(kDocumentsId), 5);
  EXPECT_EQ(KnownFolderIdToCsidl("{f38bf404-1d43-42f2-9305-67de0b28fc23}"), 36);
  // One digit is missing at the end, so this near match must give no value instead of the
  // documents folder.
  EXPECT_EQ(KnownFolderIdToCsidl("{FDD39AD0-238F-46AF-ADB4-6C85480369C}"), std::nullopt);
}

}  // namespace
}  // namespace os
