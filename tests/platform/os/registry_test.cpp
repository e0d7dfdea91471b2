#include "platform/os/registry.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>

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
