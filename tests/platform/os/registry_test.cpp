#include "platform/os/registry.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>

#include "platform/filesystem/crash_log.h"

namespace os {
namespace {

class RegistryEnvironment {
 public:
  RegistryEnvironment(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~RegistryEnvironment() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  RegistryEnvironment(const RegistryEnvironment&) = delete;
  RegistryEnvironment& operator=(const RegistryEnvironment&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(RegistryTest, ValuesMatchWithoutCaseAndMustFitTheCallersBuffer) {
  RegistryValues values;
  values.Set(kGameRegistryKey, "WriteDir", "Zephyrix");
  values.Set("software\\orvenhal\\zephyrix", "writedir", "My Games");  // the later one wins
  values.Set(kGameRegistryKey, "AlreadyRunningText", std::string(259, 'x'));
  FileRegistry registry(std::move(values));

  std::string value;
  ASSERT_TRUE(registry.ReadValue("SOFTWARE\\ORVENHAL\\ZEPHYRIX", "WRITEDIR", 260, &value));
  EXPECT_EQ(value, "My Games");
  EXPECT_TRUE(registry.ReadValue(kGameRegistryKey, "AlreadyRunningText", 260, &value));
  EXPECT_FALSE(registry.ReadValue(kGameRegistryKey, "AlreadyRunningText", 259, &value));
  EXPECT_FALSE(registry.ReadValue(kGameRegistryKey, "AlreadyRunningCaption", 260, &value));
  EXPECT_FALSE(registry.ReadValue("SOFTWARE\\Orvenhal", "WriteDir", 260, &value));
}

TEST(RegistryTest, SettingsFileGivesTheValuesOfItsKeys) {
  FileRegistry registry(std::string(ZX_TEST_DATA_DIR) + "/os/registry.scr");
  std::string value;
  ASSERT_TRUE(registry.ReadValue(kGameRegistryKey, "WriteDir", 260, &value));
  EXPECT_EQ(value, "My Games\\Zephyrix");
  ASSERT_TRUE(registry.ReadValue(kGameRegistryKey, "FreeDiskSpaceWarningCaption", 1024, &value));
  EXPECT_EQ(value, "Disk nearly full");
  ASSERT_TRUE(registry.ReadValue("SOFTWARE\\Orvenhal\\Other", "WriteDir", 260, &value));
  EXPECT_EQ(value, "Other");
}

TEST(RegistryTest, TextWithErrorsOrStrayKeywordsAddsNothingOfThem) {
  const struct {
    const char* text;
    bool parsed;
    const char* write_dir;  // null: no value
  } cases[] = {
      {"!key(s)\n!value(s, s)\nkey(\"SOFTWARE\\\\Orvenhal\\\\Zephyrix\") { value(\"WriteDir\", \"A\") }", true, "A"},
      {"!key(s)\n!value(s, s)\nkey(\"SOFTWARE\\\\Orvenhal\\\\Zephyrix\") { value(\"WriteDir\", \"A\"", false, nullptr},
      {"!value(s, s)\nvalue(\"WriteDir\", \"A\")", true, nullptr},  // a value outside any key
      {"!key(s)\n!value(s, i)\nkey(\"SOFTWARE\\\\Orvenhal\\\\Zephyrix\") { value(\"WriteDir\", 5) }", true, nullptr},
      {"\xEF\xBB\xBF!key(s)\n!value(s,s)\nkey(\"SOFTWARE\\\\Orvenhal\\\\Zephyrix\") { value(\"writedir\", \"B\") }", true, "B"},
      {"", false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    fs::crashlog::Capture log;
    RegistryValues values;
    EXPECT_EQ(ParseRegistryText(c.text, "registry.scr", &values), c.parsed);
    const std::string* write_dir = values.Find(kGameRegistryKey, "WriteDir");
    ASSERT_EQ(write_dir != nullptr, c.write_dir != nullptr);
    if (write_dir != nullptr) {
      EXPECT_EQ(*write_dir, c.write_dir);
    }
  }
}

TEST(RegistryTest, MissingFileHoldsNoKeys) {
  FileRegistry registry(std::string(ZX_TEST_DATA_DIR) + "/os/no-such-registry.scr");
  std::string value;
  EXPECT_FALSE(registry.ReadValue(kGameRegistryKey, "WriteDir", 260, &value));
}

TEST(RegistryTest, FileIsNamedByVariableElseConfigurationFolder) {
  RegistryEnvironment home("HOME", "/home/player");
  {
    RegistryEnvironment file("ZEPHYRIX_REGISTRY", "/etc/zephyrix.scr");
    EXPECT_EQ(RegistryFilePath(), "/etc/zephyrix.scr");
  }
  RegistryEnvironment file("ZEPHYRIX_REGISTRY", std::nullopt);
  {
    RegistryEnvironment config("XDG_CONFIG_HOME", "/cfg");
    EXPECT_EQ(RegistryFilePath(), "/cfg/zephyrix/registry.scr");
  }
  RegistryEnvironment config("XDG_CONFIG_HOME", "relative");
  EXPECT_EQ(RegistryFilePath(), "/home/player/.config/zephyrix/registry.scr");
}

}  // namespace
}  // namespace os
