// Starting the program again: only its own file runs, with "-ami" and the
// run switches of this run; without its path the process ends with 0.
#include "platform/os/program_restart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/os/fake_services.h"

namespace os {
namespace {

using Args = std::vector<std::string>;

TEST(ProgramRestartTest, OnlyTheRunSwitchesFollowTheRestartSwitch) {
  EXPECT_EQ(RestartArguments({}), Args{"-ami"});
  EXPECT_EQ(RestartArguments({"--wd", "-nologos", "-frames", "600", "-level", "Oval", "-seconds", "60", "-step",
                              "0.02", "-input=x.rec", "-play"}),
            (Args{"-ami", "--wd", "-frames", "600", "-seconds", "60", "-step", "0.02"}));
  // A switch without its value is dropped rather than taking the next word.
  EXPECT_EQ(RestartArguments({"-frames"}), Args{"-ami"});
}

TEST(ProgramRestartTest, TheOwnFileRunsAndAMissingPathEndsTheProcess) {
  FakeProgramRestart fake;
  SetProgramRestart(&fake);
  fake.starts = false;
  EXPECT_FALSE(RestartProgram({"--wd", "-frames", "10"}));
  ASSERT_EQ(fake.replaced_path, Args{"/opt/zephyrix/Zephyrix"});
  EXPECT_EQ(fake.replaced_arguments[0], (Args{"-ami", "--wd", "-frames", "10"}));
  EXPECT_TRUE(fake.ended_with.empty());
  fake.has_path = false;
  EXPECT_FALSE(RestartProgram({}));
  EXPECT_EQ(fake.replaced_path.size(), 1u);
  EXPECT_EQ(fake.ended_with, std::vector<int>{0});
  SetProgramRestart(nullptr);
}

TEST(ProgramRestartTest, TheLinuxRestarterFindsItsOwnFileAndRefusesARelativeName) {
  LinuxProgramRestart linux_restart;
  std::string path;
  ASSERT_TRUE(linux_restart.GetOwnExecutable(&path));
  EXPECT_EQ(path.front(), '/');
  // A bare name would be looked up nowhere: refused before anything runs.
  EXPECT_FALSE(linux_restart.Replace("Zephyrix", {"-ami"}));
}

}  // namespace
}  // namespace os
