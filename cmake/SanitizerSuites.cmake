# The sanitizer run (ZX_TESTS_BY_SUITE) and what it leaves to the release run.
# Entries name "program/Suite", "program/Suite.Case" or a program run;
# docs/design/build.md says why each is where it is.

# Whole races run again only to compare their results with another run: the
# release run proves those results, and the sanitizers learn nothing from the
# second race that the first did not show them.
set(ZX_RELEASE_ONLY_TESTS
  race_tests/OvalIntroFilmGameTest.TheRaceEndsToTheSameBitsWithAndWithoutTheFilm
  race_tests/OvalQuadRaceTest.TheSameRaceRepeatsBitForBitInThisProcessAndAnother
  race_tests/OvalQuadRaceTest.TheRidersDetailLeavesTheRaceAsItIs
  race_tests/OvalSceneryRaceTest
  launcher_race_run_prints_its_results)

# Suites that take minutes under the sanitizers, as
# "program/Suite=SHARDSxCOST": split over the cores and started first (COST
# is about their seconds), so none ends the run alone. A fresh clone has no
# timings of an earlier run to order by.
set(ZX_SANITIZER_LONG_SUITES
  race_tests/Oval/OvalHostileValuesGameTest=4x120
  race_tests/Transports/NetNoticeGameTest=2x130
  race_tests/Transports/NetPlayerGameTest=1x100
  race_tests/RaceSaveLoadGameTest=2x70
  race_tests/Transports/NetObjectPoolGameTest=1x60
  race_tests/RaceCarQuadStepTest=1x55
  race_tests/ReplayOvalGameTest=1x45
  race_tests/ExperienceGameTest=1x44
  race_tests/OvalQuadRaceTest=1x40
  race_tests/TournamentGameTest=1x40)
