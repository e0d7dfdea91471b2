# Compiler settings shared by every target of ours.

find_program(ZX_CCACHE ccache)
if(ZX_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${ZX_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${ZX_CCACHE})
endif()

# Calls into other shared libraries load their address from the GOT instead of
# hopping through a PLT stub: one indirect jump and one cache line fewer per call.
add_compile_options(-Wall -Wextra -fno-plt)
# The game library holds a quarter of a million self-relative pointers
# (vtables, type records, tables): packed, the loader reads a few kilobytes
# instead of megabytes of relocation entries at every start.
include(CheckLinkerFlag)
check_linker_flag(CXX "LINKER:-z,pack-relative-relocs" ZX_HAS_PACKED_RELOCS)
if(ZX_HAS_PACKED_RELOCS)
  add_link_options(LINKER:-z,pack-relative-relocs)
endif()
if(ZX_WERROR)
  add_compile_options(-Werror)
endif()

# The fuzzers' coverage on the game's code: edge counters and their table,
# what libFuzzer steers by. The comparison and indirect-call hooks that
# -fsanitize=fuzzer-no-link adds made every booted sanitizer test of the
# same tree half as slow again (70 s against 45 s for the Oval races).
set(ZX_FUZZ_COVERAGE "-fsanitize-coverage=inline-8bit-counters,pc-table" CACHE STRING
  "Coverage flags of the sanitizer tree's code, for the fuzzers")
if(ZX_FUZZ)
  add_compile_options(${ZX_FUZZ_COVERAGE})
endif()
if(ZX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(ZX_SANITIZE_THREAD)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# Unity batches keep the build fast as the code base grows; every source file
# must therefore stand on its own (no clashing file-local names).
set(CMAKE_UNITY_BUILD_BATCH_SIZE 48)

# Declares one of our libraries or programs with the project's conventions.
# zx_hidden_visibility(target): only what is marked ZX_EXPORT leaves the module.
function(zx_hidden_visibility target)
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
endfunction()
