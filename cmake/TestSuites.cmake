# Read by ctest before a run: registers one test per GoogleTest suite of a
# test program, run as `program --gtest_filter=Suite.*`. A sanitizer build
# pays about half a second to start a big test program, so one process a test
# case spent minutes of every run just starting up.
#   zx_add_suite_tests(PROGRAM PREFIX WORKING_DIRECTORY)
function(zx_add_suite_tests program prefix workdir)
  execute_process(COMMAND "${program}" --gtest_list_tests
    OUTPUT_VARIABLE listing RESULT_VARIABLE rc TIMEOUT 60)
  if(NOT rc EQUAL 0)
    # Listed as a failing test rather than silently missing.
    add_test("${prefix}/NOT_LISTED" "${program}" --gtest_list_tests)
    return()
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  foreach(line IN LISTS lines)
    # Suite lines start in the first column ("Suite." or "Suite.  # TypeParam = ...");
    # test case lines are indented.
    if(line MATCHES "^([A-Za-z_][^ .]*)\\.")
      set(suite "${CMAKE_MATCH_1}")
      add_test("${prefix}/${suite}" "${program}" "--gtest_filter=${suite}.*")
      set_tests_properties("${prefix}/${suite}" PROPERTIES WORKING_DIRECTORY "${workdir}")
    endif()
  endforeach()
endfunction()
