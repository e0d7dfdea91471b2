# The sanitizer run (ZX_TESTS_BY_SUITE) and what it leaves to the release run.
# Entries name "program/Suite", "program/Suite.Case" or a program run;
# docs/design/build.md says why each is where it is.

# What the sanitizer run leaves to the release run, each with its reason.
# Every other case the release run has also runs under the sanitizers.
set(ZX_RELEASE_ONLY_TESTS
  # The host's quad rides a recording through the town's box at the race's
  # start, which the join's wall-clock moment sets; a sanitizer build cannot
  # keep the pace, so its ride misses the box and nothing is thrown. The
  # sticks' network messages run under the sanitizers in the unit suites.
  program_frontier_dynamite_over_loopback)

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
  race_tests/Oval/OvalHostileValuesGameTest=6x35
  race_tests/ResultTableGameTest=3x40
  race_tests/ModeResultScreensGameTest=3x35
  race_tests/RaceLoadSwitchGameTest=3x20
  race_tests/ReplayBarGameTest=2x20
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
