# cmake -DSOURCE=<source tree> -P check_scratch_names.cmake
# Fails when a test or fuzz entry point names a fixed file in the temporary
# folder: a path made of the temporary folder and a plain literal, or a
# literal "/tmp/..." path, without a mkdtemp/mkstemp pattern ("XXXXXX") on
# the line. Two runs at once (two builds, two ctest runs of one build) would
# share such a file and fail each other; each run's files go under a folder
# made for it (tests/support/zukscratch.h). A literal that names no file (an
# option text, say) carries "scratch-name: not a file" on its line.
cmake_minimum_required(VERSION 3.25)
file(GLOB_RECURSE sources
  ${SOURCE}/tests/*.cpp ${SOURCE}/tests/*.h ${SOURCE}/tests/*.cc
  ${SOURCE}/fuzz/*.cpp ${SOURCE}/fuzz/*.h ${SOURCE}/fuzz/*.cc)
set(temp_expr "(temp_directory_path\\(\\)|TempDir\\(\\)|QDir::tempPath\\(\\)|getenv\\(\"TMPDIR\"\\)|P_tmpdir)")
set(problems "")
set(scanned 0)
foreach(path IN LISTS sources)
  if(path MATCHES "/node_modules/")
    continue()
  endif()
  math(EXPR scanned "${scanned} + 1")
  file(STRINGS "${path}" lines REGEX "(TempDir|temp_directory_path|tempPath|TMPDIR|P_tmpdir|\"/tmp/)")
  foreach(line IN LISTS lines)
    if(line MATCHES "XXXXXX" OR line MATCHES "scratch-name: not a file")
      continue()
    endif()
    set(fixed FALSE)
    if(line MATCHES "${temp_expr}[^;]*(\\+|/|,)[ ]*\"")
      set(fixed TRUE)
    elseif(line MATCHES "\"/tmp/[^\"]+\"")
      set(fixed TRUE)
    endif()
    if(fixed)
      file(RELATIVE_PATH shown "${SOURCE}" "${path}")
      string(STRIP "${line}" line)
      string(APPEND problems "  ${shown}: ${line}\n")
    endif()
  endforeach()
endforeach()
if(problems)
  message(FATAL_ERROR "fixed names in the temporary folder (use a folder made for the run, "
    "tests/support/zukscratch.h):\n${problems}")
endif()
message(STATUS "${scanned} test sources, none with a fixed name in the temporary folder")
