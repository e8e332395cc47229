# Helpers shared by every library, test, fuzz and benchmark folder.

# zuk_library(NAME
#   ROOT <include root exposed to users>
#   DIRS <source folders, relative to the current list dir>
#   [DEPS <libraries linked publicly>] [PRIVATE_DEPS <...>])
# Every .cpp/.c in DIRS is compiled. A library with no sources yet is an
# INTERFACE library so dependants can already be declared.
function(zuk_library name)
  cmake_parse_arguments(Z "" "" "ROOT;DIRS;DEPS;PRIVATE_DEPS" ${ARGN})
  set(srcs)
  foreach(d IN LISTS Z_DIRS)
    file(GLOB _s CONFIGURE_DEPENDS
      ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp
      ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.c)
    list(APPEND srcs ${_s})
  endforeach()
  set(roots)
  foreach(r IN LISTS Z_ROOT)
    list(APPEND roots ${CMAKE_CURRENT_SOURCE_DIR}/${r})
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${roots})
    target_link_libraries(${name} PUBLIC ${Z_DEPS} Threads::Threads PRIVATE ${Z_PRIVATE_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${roots})
    target_link_libraries(${name} INTERFACE ${Z_DEPS} Threads::Threads)
  endif()
endfunction()

# While several people work in one tree, a test folder may name a source that
# is not there yet. Locally such a target is skipped with a warning; in CI (and
# with -DZUK_STRICT=ON) it is an error, so a submitted tree is always complete.
if(DEFINED ENV{CI})
  set(_zuk_strict_default ON)
else()
  set(_zuk_strict_default OFF)
endif()
option(ZUK_STRICT "Fail on test, fuzz or benchmark targets with missing sources" ${_zuk_strict_default})

function(_zuk_sources_present out name)
  set(ok TRUE)
  foreach(src IN LISTS ARGN)
    if(NOT IS_ABSOLUTE ${src})
      set(src ${CMAKE_CURRENT_SOURCE_DIR}/${src})
    endif()
    if(NOT EXISTS ${src})
      if(ZUK_STRICT)
        message(FATAL_ERROR "${name}: missing source ${src}")
      endif()
      message(WARNING "skipping ${name}: missing source ${src}")
      set(ok FALSE)
    endif()
  endforeach()
  set(${out} ${ok} PARENT_SCOPE)
endfunction()

# zuk_test(NAME LABEL <library> SOURCES ... [LINK ...] [ENV VAR=VALUE ...] [SIMULATOR])
# One GoogleTest executable, registered with CTest and labelled with its library.
# ENV adds variables to the test's environment; SIMULATOR runs it on the
# simulated KDR7 cards (the default description, the simulator library built
# first, its test headers visible). Add more variables later only with
# set_property(TEST ... APPEND PROPERTY ENVIRONMENT ...), never by replacing
# the list: it holds the test's own debug-log segment name.
function(zuk_test name)
  cmake_parse_arguments(Z "SIMULATOR" "LABEL" "SOURCES;LINK;ENV" ${ARGN})
  _zuk_sources_present(_ok ${name} ${Z_SOURCES})
  if(NOT _ok)
    return()
  endif()
  add_executable(${name} ${Z_SOURCES})
  target_link_libraries(${name} PRIVATE ${Z_LINK} GTest::gtest GTest::gtest_main Threads::Threads)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS "${Z_LABEL}" TIMEOUT 600)
  # Tests never touch the machine's real debug-log segment.
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "ZUK_DEBUG_SHM_NAME=zuk-shm-debug-test-${name}")
  if(Z_SIMULATOR)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/simulator/kdr7)
    add_dependencies(${name} zukkdr7sim)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "ZUK_KDR7_SIMULATOR_LIBRARY=$<TARGET_FILE:zukkdr7sim>")
    if(NOT Z_ENV MATCHES "(^|;)ZUK_KDR7_SIMULATOR=")
      set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "ZUK_KDR7_SIMULATOR=default")
    endif()
  endif()
  if(Z_ENV)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT ${Z_ENV})
  endif()
endfunction()

# zuk_fuzz(NAME LABEL <library> SOURCES ... [LINK ...] [CORPUS <dir>])
# A libFuzzer entry point (LLVMFuzzerTestOneInput). In ordinary builds it is
# linked with a small driver that replays the seed corpus, and that replay is
# registered as a test; with ZUK_FUZZ=ON under clang it links with libFuzzer.
function(zuk_fuzz name)
  cmake_parse_arguments(Z "" "LABEL;CORPUS" "SOURCES;LINK" ${ARGN})
  _zuk_sources_present(_ok ${name} ${Z_SOURCES})
  if(NOT _ok)
    return()
  endif()
  add_executable(${name} ${Z_SOURCES})
  target_link_libraries(${name} PRIVATE ${Z_LINK})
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
  set_property(TEST ${name}_corpus APPEND PROPERTY ENVIRONMENT "ZUK_DEBUG_SHM_NAME=zuk-shm-debug-test-${name}")
endfunction()

# zuk_bench(NAME SOURCES ... [LINK ...]): a Google Benchmark program, built with
# everything else and by the `bench` target, never run by the tests.
function(zuk_bench name)
  cmake_parse_arguments(Z "" "" "SOURCES;LINK" ${ARGN})
  _zuk_sources_present(_ok ${name} ${Z_SOURCES})
  if(NOT _ok)
    return()
  endif()
  add_executable(${name} ${Z_SOURCES})
  target_link_libraries(${name} PRIVATE ${Z_LINK} benchmark::benchmark Threads::Threads)
  add_dependencies(bench ${name})
endfunction()
