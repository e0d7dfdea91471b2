# Read by ctest before a run: registers the GoogleTest suites of a test
# program, run as `program --gtest_filter=Suite.*`. A sanitizer build pays
# about a quarter of a second to start and end a big test program, so one
# process a test case spent minutes of every run just starting up, and one a
# suite still more than a minute: short suites run ZX_SANITIZER_BATCH_SUITES
# at a time, in the order the program lists them, and a long suite (or one
# with cases left to the release run) alone.
#   zx_add_suite_tests(PROGRAM PREFIX WORKING_DIRECTORY)
# What the sanitizer run leaves to the release run, which long suites it
# splits and which it starts first are chosen in SanitizerSuites.cmake.
include("${CMAKE_CURRENT_LIST_DIR}/SanitizerSuites.cmake")

function(zx_add_suite_tests program prefix workdir)
  execute_process(COMMAND "${program}" --gtest_list_tests
    OUTPUT_VARIABLE listing RESULT_VARIABLE rc TIMEOUT 60)
  if(NOT rc EQUAL 0)
    # Listed as a failing test rather than silently missing.
    add_test("${prefix}/NOT_LISTED" "${program}" --gtest_list_tests)
    return()
  endif()
  # Suite lines start in the first column ("Suite." or "Suite.  # TypeParam = ...");
  # test case lines are indented. They are picked out of the whole text: the
  # listing cut into a list at its line ends was cut wrong after a printed
  # parameter with a "[" or a ";" in it, and lost every suite behind it.
  string(REGEX MATCHALL "(^|\n)[A-Za-z_][^ .\n]*\\." suite_lines "${listing}")
  set(batch)
  foreach(line IN LISTS suite_lines)
    string(REGEX REPLACE "^\n?(.*)\\.$" "\\1" suite "${line}")
    zx_suite_runs_alone("${prefix}" "${suite}" alone)
    if(alone)
      zx_add_suite_test("${program}" "${prefix}" "${workdir}" "${suite}")
      continue()
    endif()
    list(APPEND batch "${suite}")
    list(LENGTH batch batch_size)
    if(batch_size EQUAL ZX_SANITIZER_BATCH_SUITES)
      zx_add_suite_batch("${program}" "${prefix}" "${workdir}" "${batch}")
      set(batch)
    endif()
  endforeach()
  zx_add_suite_batch("${program}" "${prefix}" "${workdir}" "${batch}")
endfunction()

# Whether a suite gets a test of its own: a long one (sharded, with a cost),
# or one with cases left to the release run.
function(zx_suite_runs_alone prefix suite out)
  set(${out} TRUE PARENT_SCOPE)
  foreach(entry IN LISTS ZX_SANITIZER_LONG_SUITES ZX_RELEASE_ONLY_TESTS)
    if(entry MATCHES "^${prefix}/${suite}([.=].*)?$")
      return()
    endif()
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# Consecutive short suites in one process, named by the first and the last
# and labelled with every suite, so `ctest -L Suite` finds any of them.
function(zx_add_suite_batch program prefix workdir suites)
  list(LENGTH suites count)
  if(count EQUAL 0)
    return()
  endif()
  list(GET suites 0 first)
  list(GET suites -1 last)
  set(name "${prefix}/${first}")
  if(count GREATER 1)
    string(APPEND name "..${last}")
  endif()
  set(labels ${suites})
  list(TRANSFORM suites APPEND ".*")
  list(JOIN suites ":" filter)
  add_test("${name}" "${program}" "--gtest_filter=${filter}")
  set_tests_properties("${name}" PROPERTIES WORKING_DIRECTORY "${workdir}" LABELS "${labels}")
endfunction()

# One suite, less the cases left to the release run, as one test or as shards.
function(zx_add_suite_test program prefix workdir suite)
  set(filter "${suite}.*")
  set(left_out)
  foreach(entry IN LISTS ZX_RELEASE_ONLY_TESTS)
    if(entry STREQUAL "${prefix}/${suite}")
      return()
    endif()
    string(FIND "${entry}" "${prefix}/${suite}." at)
    if(at EQUAL 0)
      string(LENGTH "${prefix}/" skip)
      string(SUBSTRING "${entry}" ${skip} -1 test_case)
      list(APPEND left_out "${test_case}")
    endif()
  endforeach()
  if(left_out)
    list(JOIN left_out ":" negative)
    string(APPEND filter "-${negative}")
  endif()
  set(shards 1)
  set(cost 0)
  foreach(entry IN LISTS ZX_SANITIZER_LONG_SUITES)
    if(entry MATCHES "^(.*)=([0-9]+)x([0-9]+)$" AND CMAKE_MATCH_1 STREQUAL "${prefix}/${suite}")
      set(shards ${CMAKE_MATCH_2})
      set(cost ${CMAKE_MATCH_3})
    endif()
  endforeach()
  if(shards EQUAL 1)
    add_test("${prefix}/${suite}" "${program}" "--gtest_filter=${filter}")
    set_tests_properties("${prefix}/${suite}" PROPERTIES WORKING_DIRECTORY "${workdir}" COST ${cost})
    return()
  endif()
  # GoogleTest deals the suite's cases out over the shards, so both cores
  # share a suite that would otherwise end the run on one.
  math(EXPR last "${shards} - 1")
  foreach(index RANGE ${last})
    set(name "${prefix}/${suite}/shard${index}")
    add_test("${name}" "${program}" "--gtest_filter=${filter}")
    set_tests_properties("${name}" PROPERTIES WORKING_DIRECTORY "${workdir}" COST ${cost}
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}")
  endforeach()
endfunction()
