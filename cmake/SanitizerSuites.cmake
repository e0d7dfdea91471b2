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

# The longest suites under the sanitizers, as
# "program/Suite=SHARDSxCOST": split over the cores and started first (COST
# is about their seconds), so none ends the run alone. A fresh clone has no
# timings of an earlier run to order by.
set(ZX_SANITIZER_LONG_SUITES
  race_tests/RaceSaveLoadGameTest=2x35
  race_tests/ExperienceGameTest=1x29
  race_tests/RaceStartGridGameTest=1x21
  race_tests/OvalRaceResetTest=1x20
  race_tests/Oval/OvalHostileValuesGameTest=2x20
  race_tests/TournamentGameTest=1x19
  race_tests/LongPathLoadGameTest=1x18
  race_tests/OvalGameRaceTest=1x16
  race_tests/ReplayOvalGameTest=1x15)
