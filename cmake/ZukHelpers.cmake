# Helpers shared by every library, test, fuzz and benchmark folder.

# The project's warnings. Each target of the project gets them on its own
# sources (zuk_warnings); nothing is set for the whole tree, so imported and
# third-party code keeps its own options. ZUK_WERROR=ON (the CI build, see
# scripts/test) turns every warning into an error.
option(ZUK_WERROR "Treat compiler warnings as errors" OFF)

# zuk_warnings(<target>...): the warning options on the targets' own sources.
function(zuk_warnings)
  foreach(t IN LISTS ARGN)
    target_compile_options(${t} PRIVATE -Wall -Wextra)
    if(ZUK_WERROR)
      target_compile_options(${t} PRIVATE -Werror)
    endif()
  endforeach()
endfunction()

# zuk_library(NAME
#   ROOT <include roots exposed to users>
#   DIRS <source folders, relative to the current list dir>
#   [DEPS <libraries the public headers need: linked PUBLIC>]
#   [PRIVATE_DEPS <libraries only the sources need: linked PRIVATE>])
# Every .cpp/.c in DIRS is compiled. A dependency is PUBLIC only when a header
# under ROOT includes it; anything else stays PRIVATE, so a user names what it
# includes itself.
function(zuk_library name)
  cmake_parse_arguments(Z "" "" "ROOT;DIRS;DEPS;PRIVATE_DEPS" ${ARGN})
  set(srcs)
  foreach(d IN LISTS Z_DIRS)
    file(GLOB _s CONFIGURE_DEPENDS
      ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp
      ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.c)
    list(APPEND srcs ${_s})
  endforeach()
  if(NOT srcs)
    message(FATAL_ERROR "${name}: no sources in ${Z_DIRS} (${CMAKE_CURRENT_SOURCE_DIR})")
  endif()
  set(roots)
  foreach(r IN LISTS Z_ROOT)
    list(APPEND roots ${CMAKE_CURRENT_SOURCE_DIR}/${r})
  endforeach()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${roots})
  target_link_libraries(${name} PUBLIC ${Z_DEPS} PRIVATE ${Z_PRIVATE_DEPS} Threads::Threads)
  zuk_warnings(${name})
endfunction()

# The run a test build belongs to: scripts/test gives every run a tag of its
# own, which goes into the name of every test's debug-log segment, so that
# the check after the run finds what this run left, and only that.
set(ZUK_TEST_RUN_TAG "" CACHE STRING "Tag of the test run in the tests' debug-log segment names (scripts/test sets one)")
if(ZUK_TEST_RUN_TAG AND NOT ZUK_TEST_RUN_TAG MATCHES "^[A-Za-z0-9_.]+$")
  message(FATAL_ERROR "ZUK_TEST_RUN_TAG: letters, digits, '_' and '.' only")
endif()

# Memory as a resource of the test runs: the tests that start a whole
# service or engines with their frame pools under the sanitizers take one to
# four gigabytes each (RESOURCE_GROUPS "memory:<GB>"), and run side by side
# only as far as the machine's memory goes, so that CTest's -j never takes it
# past what there is. The budget is 60 % of the memory of the machine the
# build is configured on (the rest is for the other tests, each far smaller,
# and the system), at least what the largest of those tests asks for;
# ZUK_TEST_MEMORY_GB sets another. CTest reads the resource file from the
# build (CTEST_RESOURCE_SPEC_FILE), also when run by hand.
if(ZUK_BUILD_TESTS)
  set(_zuk_memory_gb 8)
  if(EXISTS /proc/meminfo)
    file(STRINGS /proc/meminfo _zuk_meminfo REGEX "^MemTotal:")
    if(_zuk_meminfo MATCHES "([0-9]+) kB")
      math(EXPR _zuk_memory_gb "${CMAKE_MATCH_1} * 6 / 10 / 1048576")
    endif()
  endif()
  if(_zuk_memory_gb LESS 4)
    set(_zuk_memory_gb 4)
  endif()
  set(ZUK_TEST_MEMORY_GB "${_zuk_memory_gb}" CACHE STRING
    "Gigabytes the tests that declare their memory may take together (default: 60 % of the machine's, at least 4)")
  set(_zuk_memory_slots ${ZUK_TEST_MEMORY_GB})
  if(_zuk_memory_slots LESS 4)
    set(_zuk_memory_slots 4)
  endif()
  file(WRITE ${CMAKE_BINARY_DIR}/ctest-resources.json
    "{\"version\": {\"major\": 1, \"minor\": 0}, \"local\": [{\"memory\": [{\"id\": \"0\", \"slots\": ${_zuk_memory_slots}}]}]}\n")
  set(CTEST_RESOURCE_SPEC_FILE ${CMAKE_BINARY_DIR}/ctest-resources.json)
endif()

# zuk_isolate_test(NAME): the test runs the debug log on a segment of its own
# (zuk-shm-debug-test-NAME, or zuk-shm-debug-test-TAG-NAME in a tagged run),
# never on the machine's zuk-shm-debug; programs a test starts name theirs
# after it ("<its name>-…"), and the test program removes them all when it
# ends (tests/support/privatesegment.cpp). zuk_test and zuk_fuzz call it; a
# test registered with a plain add_test calls it itself. It is an
# environment change of its own (ENVIRONMENT_MODIFICATION), so setting the
# test's ENVIRONMENT later cannot drop it; the test zuk_tests_isolated
# (tests/zuk_isolation) fails when any test lacks it. It also sets
# ZUK_TEST_STRICT=1: under CTest a test whose stand-ins (simulated cards,
# NDI runtime) or environment are missing fails instead of skipping
# (tests/support/zukrequire.h).
function(zuk_isolate_test name)
  if(ZUK_TEST_RUN_TAG)
    set(segment "zuk-shm-debug-test-${ZUK_TEST_RUN_TAG}-${name}")
  else()
    set(segment "zuk-shm-debug-test-${name}")
  endif()
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT_MODIFICATION
    "ZUK_DEBUG_SHM_NAME=set:${segment}" "ZUK_TEST_STRICT=set:1")
endfunction()

# zuk_test(NAME LABEL <library> SOURCES ... [LINK ...] [ENV VAR=VALUE ...] [SIMULATOR] [SHARDS <n>])
# One GoogleTest executable, registered with CTest and labelled with its library.
# ENV adds variables to the test's environment; SIMULATOR runs it on the
# simulated KDR7 cards (the default description, the simulator library built
# first, its test headers visible). Every test links the header-only test
# support (tests/support: the simulated-card fixture, bounded waits). Add
# more variables later with set_property(TEST ... APPEND PROPERTY ENVIRONMENT
# ...), so that those of SIMULATOR stay.
#
# SHARDS n registers the program as n CTest entries NAME_shard0 … NAME_shard<n-1>
# that CTest runs side by side, each running its share of the cases
# (GoogleTest's GTEST_TOTAL_SHARDS and GTEST_SHARD_INDEX: every case runs in
# exactly one shard). Only for programs whose cases share nothing between them
# but what ENV names: "@SHARD@" in an ENV value becomes the shard's index (0
# when not sharded), so that each shard gets a folder of its own (short:
# stand-ins put sockets in such folders). NAME_TESTS (in the caller's scope)
# lists the entries, NAME alone when not sharded; set properties on them
# through it.
function(zuk_test name)
  cmake_parse_arguments(Z "SIMULATOR" "LABEL;SHARDS" "SOURCES;LINK;ENV" ${ARGN})
  add_executable(${name} ${Z_SOURCES})
  target_link_libraries(${name} PRIVATE ${Z_LINK} zuk_test_support GTest::gtest GTest::gtest_main Threads::Threads)
  zuk_warnings(${name})
  if(Z_SIMULATOR)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/simulator/kdr7)
    add_dependencies(${name} zukkdr7sim)
  endif()
  set(tests "")
  if(Z_SHARDS AND Z_SHARDS GREATER 1)
    math(EXPR last "${Z_SHARDS} - 1")
    foreach(i RANGE ${last})
      list(APPEND tests ${name}_shard${i})
    endforeach()
  else()
    set(tests ${name})
  endif()
  set(index 0)
  foreach(test IN LISTS tests)
    add_test(NAME ${test} COMMAND ${name})
    set_tests_properties(${test} PROPERTIES LABELS "${Z_LABEL}" TIMEOUT 600)
    zuk_isolate_test(${test})
    if(NOT test STREQUAL name)
      set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "GTEST_TOTAL_SHARDS=${Z_SHARDS}" "GTEST_SHARD_INDEX=${index}")
    endif()
    if(Z_SIMULATOR)
      set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "ZUK_KDR7_SIMULATOR_LIBRARY=$<TARGET_FILE:zukkdr7sim>")
      if(NOT Z_ENV MATCHES "(^|;)ZUK_KDR7_SIMULATOR=")
        set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "ZUK_KDR7_SIMULATOR=default")
      endif()
    endif()
    if(Z_ENV)
      string(REPLACE "@SHARD@" "${index}" env "${Z_ENV}")
      set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT ${env})
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
  set(${name}_TESTS ${tests} PARENT_SCOPE)
endfunction()

# zuk_fuzz(NAME LABEL <library> SOURCES ... [LINK ...] [CORPUS <dir>])
# A libFuzzer entry point (LLVMFuzzerTestOneInput). In ordinary builds it is
# linked with a small driver that replays the seed corpus, and that replay is
# registered as a test; with ZUK_FUZZ=ON under clang it links with libFuzzer.
# Each one runs the debug log on a segment of its own that it leaves nothing
# of (fuzz/driver/private_log.cpp).
function(zuk_fuzz name)
  cmake_parse_arguments(Z "" "LABEL;CORPUS" "SOURCES;LINK" ${ARGN})
  add_executable(${name} ${Z_SOURCES})
  target_link_libraries(${name} PRIVATE ${Z_LINK} zuk_fuzz_private_log zukbase)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz/driver)
  zuk_warnings(${name})
  if(NOT Z_CORPUS)
    set(Z_CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
  endif()
  if(ZUK_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzz ${name})
    # scripts/fuzz reads the program and its seed corpus from here.
    file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzz-targets/${name}
      CONTENT "$<TARGET_FILE:${name}>\n${Z_CORPUS}\n")
  else()
    target_link_libraries(${name} PRIVATE zuk_fuzz_corpus_driver)
  endif()
  if(ZUK_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # libFuzzer given a folder would fuzz and write into it; -runs=0 only replays.
    add_test(NAME ${name}_corpus COMMAND ${name} -runs=0 ${Z_CORPUS})
    set_property(TEST ${name}_corpus APPEND PROPERTY ENVIRONMENT
      "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/fuzz/lsan.supp")
  else()
    add_test(NAME ${name}_corpus COMMAND ${name} ${Z_CORPUS})
  endif()
  set_tests_properties(${name}_corpus PROPERTIES LABELS "${Z_LABEL};fuzz" TIMEOUT 300)
  zuk_isolate_test(${name}_corpus)
endfunction()

# zuk_relmo_program_client(NAME): a test or bench program that runs the
# ndirelmo program on the simulated cards and the stand-in NDI runtime with
# the process tests' launcher (tests/relmo_webserver_process) and reaches it
# with their HTTP client (tests/relmo_webserver/httpclient.cpp).
function(zuk_relmo_program_client name)
  target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/relmo_webserver/httpclient.cpp)
  target_include_directories(${name} PRIVATE
    ${PROJECT_SOURCE_DIR}/tests/relmo_webserver ${PROJECT_SOURCE_DIR}/tests/relmo_webserver_process
    ${PROJECT_SOURCE_DIR}/tests/support)
  add_dependencies(${name} ndirelmo zukkdr7sim ndi)
  target_compile_definitions(${name} PRIVATE
    RELMO_PROGRAM="$<TARGET_FILE:ndirelmo>"
    RELMO_NDI_RUNTIME_DIR="$<TARGET_FILE_DIR:ndi>/"
    RELMO_KDR7_SIM_LIBRARY="$<TARGET_FILE:zukkdr7sim>")
endfunction()

# zuk_bench(NAME SOURCES ... [LINK ...]): a Google Benchmark program, built with
# everything else and by the `bench` target, never run by the tests. Its
# debug log runs on a segment of its own that it leaves nothing of
# (fuzz/driver/private_log.cpp; "zuk-shm-debug-bench-NAME" unless
# ZUK_DEBUG_SHM_NAME names another), never on the machine's.
function(zuk_bench name)
  cmake_parse_arguments(Z "" "" "SOURCES;LINK" ${ARGN})
  add_executable(${name} ${Z_SOURCES} ${PROJECT_SOURCE_DIR}/fuzz/driver/private_log.cpp)
  target_compile_definitions(${name} PRIVATE ZUK_PRIVATE_LOG_KIND="bench")
  target_link_libraries(${name} PRIVATE ${Z_LINK} zukbase benchmark::benchmark Threads::Threads)
  zuk_warnings(${name})
  add_dependencies(bench ${name})
endfunction()
