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
# "program/Suite=SHARDSxCOST": each runs in a process of its own, split over
# the cores and started first (COST is about their seconds), so none ends the
# run alone. A fresh clone has no timings of an earlier run to order by.
set(ZX_SANITIZER_LONG_SUITES
  race_tests/RaceSaveLoadGameTest=2x51
  race_tests/ExperienceGameTest=1x31
  race_tests/RegionSoundsManagerGameTest=1x27
  race_tests/RaceStartGridGameTest=1x23
  race_tests/TournamentGameTest=1x22
  race_tests/Oval/OvalHostileValuesGameTest=1x21
  race_tests/OvalSceneryGameTest=1x20
  race_tests/OvalRaceResetTest=1x20
  race_tests/LongPathLoadGameTest=1x15
  race_tests/OvalGameRaceTest=1x15
  race_tests/ReplayOvalGameTest=1x15
  race_tests/OvalQuadRaceTest=1x14
  race_tests/StatisticsGameTest=1x13
  race_tests/RaceLapCountGameTest=1x12
  race_tests/OvalTrackZonesTest=1x12
  race_tests/ConnectionStatusGameTest=1x12
  race_tests/NetPlayerKelvoGameTest=1x11)

# How many of the other suites of a program share one process: enough that
# starting the program is no longer a tenth of the run, few enough that both
# cores stay busy to the end.
set(ZX_SANITIZER_BATCH_SUITES 8)
