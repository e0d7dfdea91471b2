#pragma once
// The booted race game with the online services on and accounts registered
// in their folder: players signed in as the sign-in page signs them in, the
// accounts' inboxes and friend lists as files, and the dashboard's message
// pages opened the way the dashboard opens them.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/services/online_service.h"
#include "platform/engine/services/profile_service.h"
#include "tests/ui/Menus/Dashboard/DashboardPagesFixture.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/Controls/UIEditBox.h"
#include "ui/Widgets/Lists/UIListBox.h"

namespace dashboard_messaging_test {

using namespace dashboard_pages_test;
using Ids = DashboardScreenIds;

class DashboardMessagingFixture : public DashboardPagesFixture {
 protected:
  // Boots with the online services on and registers the accounts (no
  // password verifier: any old password passes).
  bool BootOnline(const std::vector<std::string>& accounts) {
    if (!Boot("-nologos -online")) return false;
    std::string text = "!Account(s, s)\n";
    for (const std::string& name : accounts) text += "Account(\"" + name + "\", \"\")\n";
    WriteOnline("Accounts.scr", text);
    return true;
  }
  // The online folder's file on disk ("out/" is the write folder).
  std::filesystem::path OnlinePath(const std::string& name) const {
    return dir_ / engine::Online().GetFolder().substr(4) / name;
  }
  void WriteOnline(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(OnlinePath(name).parent_path());
    std::ofstream(OnlinePath(name), std::ios::binary) << text;
  }
  std::string ReadOnline(const std::string& name) const {
    std::ifstream in(OnlinePath(name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static std::string UserFile(const std::string& name, const char* file) {
    char hex[17] = {};
    std::snprintf(hex, sizeof(hex), "%016llx", static_cast<unsigned long long>(COnlineService::PlayerIdFor(name)));
    return std::string("Users/") + hex + "/" + file;
  }
  void SeedInbox(const std::string& name, const std::string& lines) {
    WriteOnline(UserFile(name, "Messages.scr"), "!Message(i, s, i, s, i)\n" + lines);
  }
  void SeedFriends(const std::string& name, const std::string& lines) {
    WriteOnline(UserFile(name, "Friends.scr"), "!Friend(s, i)\n" + lines);
  }
  // The profile made once, then signed in online as the sign-in page does.
  void SignInAs(const std::string& name, const char* password = "") {
    const std::string file = name + ".pro";
    if (!std::filesystem::exists(dir_ / "Profiles" / file)) {
      MakeProfile(file.c_str(), std::wstring(name.begin(), name.end()).c_str(), password);
      g_pSettings->m_LiveProfile = 1;
      g_pSettings->SaveSettings("");
    }
    if (Dashboard()) Dashboard()->SignInProfile(password, file.c_str(), false);
    Frames(30);
  }
  // A page the dashboard shows for its role, with the data it hands over.
  template <typename T>
  T* Open(int index, IUIData* data = nullptr) {
    if (!Dashboard()) return nullptr;
    // A page on show again takes no new data: close the dashboard first.
    if (Page<T>(index)) {
      Dashboard()->CloseDashboard(true);
      Frames(5);
    }
    Dashboard()->ShowScreen(index, data);
    Frames(40);
    return Page<T>(index);
  }
  static UIButton* Button(IUIScreen* page, const char* name) {
    return page ? dynamic_cast<UIButton*>(page->FindElement(name, true)) : nullptr;
  }
  static UIListBox* List(IUIScreen* page, const char* name) {
    return page ? dynamic_cast<UIListBox*>(page->FindElement(name, true)) : nullptr;
  }
  static UIEditBox* Edit(IUIScreen* page, const char* name) {
    return page ? dynamic_cast<UIEditBox*>(page->FindElement(name, true)) : nullptr;
  }
  static std::wstring Shown(IUIScreen* page, const char* name) {
    auto* text = page ? dynamic_cast<IUIText*>(page->FindElement(name, true)) : nullptr;
    return text ? text->GetShownText() : L"<none>";
  }
  static std::wstring Label(UIButton* button) {
    IUIText* text = button ? button->FindTextPresenter(0, true) : nullptr;
    return text ? text->GetShownText() : L"<none>";
  }
  static std::vector<std::wstring> Rows(UIListBox* list) {
    std::vector<std::wstring> rows;
    for (int i = 0; list && i < list->GetCount(); ++i) rows.push_back(Label(list->GetItem(i)));
    return rows;
  }
  // Presses a control as the mouse does.
  void Press(IUIElementControl* control) {
    ASSERT_NE(control, nullptr);
    control->SetFocus(true);
    Frames(1);
    Tap(kKeyEnter);
    Frames(10);
  }
  // Starts an edit of the box, types and commits, as the keys do.
  void TypeInto(UIEditBox* box, const char* text) {
    Press(box);
    ui_.Type(text);
    Tap(kKeyEnter);
  }
  // Two-button questions start on "No": the player moves to "Yes" first.
  void AnswerYes(int typeCode) {
    MenuYesNoDialog* dialog = Question(typeCode);
    ASSERT_NE(dialog, nullptr) << typeCode;
    Press(dialog->GetButton(MenuYesNoDialog::kButtonYes));
    Frames(20);
  }
  static std::wstring Translated(const char* key) { return std::wstring(g_pTools->TranslateText(key).c_str()); }
  // The visible question's title and text, as one line.
  static std::wstring QuestionText(MenuYesNoDialog* dialog) {
    if (!dialog) return L"<none>";
    return dialog->m_Title + L" | " + dialog->m_Question;
  }
};

}  // namespace dashboard_messaging_test
