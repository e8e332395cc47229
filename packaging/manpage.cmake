# Makes a gzipped manual page from a program's own --help with help2man:
#   cmake -DHELP2MAN=... -DGZIP=... -DPROGRAM=... -DSECTION=8 -DNAME="one line"
#         -DVERSION=... -DTREE=<source> -DOUT=<file>.8.gz -P manpage.cmake
#
# The page's date is the source's last commit (SOURCE_DATE_EPOCH, which
# help2man reads), so the same source makes the same page. The program runs
# with HOME "~" so that the defaults it prints under the user's home read
# "~/..." rather than the build machine's home; under a sanitizer build leaks
# at its exit do not count.
foreach(v HELP2MAN GZIP PROGRAM SECTION NAME VERSION TREE OUT)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "manpage.cmake: ${v} is not set")
  endif()
endforeach()

if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND git -C ${TREE} log -1 --format=%ct
    OUTPUT_VARIABLE _stamp OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE _rc)
  if(_rc EQUAL 0 AND _stamp MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} ${_stamp})
  endif()
endif()

string(REGEX REPLACE "\\.gz$" "" _page "${OUT}")
set(ENV{HOME} "~")
unset(ENV{XDG_CONFIG_HOME})
unset(ENV{XDG_CACHE_HOME})
set(ENV{ASAN_OPTIONS} "detect_leaks=0")
set(ENV{LC_ALL} "C.UTF-8")
execute_process(
  COMMAND ${HELP2MAN} --no-info --section=${SECTION} --name=${NAME}
          --version-string=${VERSION} --output=${_page} ${PROGRAM}
  RESULT_VARIABLE _rc ERROR_VARIABLE _err)
if(NOT _rc EQUAL 0)
  file(REMOVE ${_page})
  message(FATAL_ERROR "help2man could not make the manual page of ${PROGRAM} from its --help:\n${_err}")
endif()
# -n: no name or time stamp in the gzip header.
execute_process(COMMAND ${GZIP} -9nf ${_page} RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "gzip could not compress ${_page}")
endif()
