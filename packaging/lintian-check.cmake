# Packs both Debian packages from a built tree into a folder of this run's
# own and checks them as Debian's tools would:
#   - lintian: every error and warning fails unless an overrides file lists it
#     with its reason;
#   - each maintainer script parses with sh -n and ends with 0 where systemd
#     does not run or its helpers fail;
#   - each package carries its copyright file, changelog and manual pages.
#
# Run through the build's own <build>/packaging/lintian-check.cmake, which
# sets CPACK, LINTIAN, DPKG_DEB, CONFIG (the build's CPackConfig.cmake),
# VERSION, OVERRIDES, PACKAGES and MUST ("<package>:<path>" a package must
# carry) and includes this file.
foreach(v CPACK LINTIAN DPKG_DEB CONFIG VERSION PACKAGES MUST)
  if(NOT DEFINED ${v} OR "${${v}}" MATCHES "NOTFOUND$")
    message(FATAL_ERROR "lintian-check.cmake: ${v} is not set (lintian and dpkg-deb come with scripts/setup)")
  endif()
endforeach()

# ---- the overrides: "<package>: <tag> [<context>]  # <reason>" -------------------
set(_accepted)
foreach(file IN LISTS OVERRIDES)
  file(STRINGS ${file} _lines)
  foreach(line IN LISTS _lines)
    if(line MATCHES "^[ \t]*(#|$)")
      continue()
    endif()
    if(NOT line MATCHES "^([a-z0-9.+-]+): ([a-z0-9.+-]+)( [^#]*[^# ])?[ \t]+#[ \t]*[^ \t]")
      message(FATAL_ERROR "${file}: an override needs \"<package>: <tag> [<context>]  # <reason>\":\n${line}")
    endif()
    set(_package "${CMAKE_MATCH_1}")
    set(_tag "${CMAKE_MATCH_2}")
    set(_context "${CMAKE_MATCH_3}")
    string(STRIP "${_context}" _context)
    if(_context STREQUAL "")
      set(_context "*")
    endif()
    # The context is a glob on what lintian prints after the tag.
    string(REGEX REPLACE "([][.+?^$(){}|\\\\])" "\\\\\\1" _pattern "${_context}")
    string(REPLACE "*" ".*" _pattern "${_pattern}")
    list(APPEND _accepted "^${_package}: ${_tag}( ${_pattern})?$")
  endforeach()
endforeach()

# ---- the packages, in a folder of this run's own --------------------------------
if(DEFINED ENV{TMPDIR} AND IS_DIRECTORY "$ENV{TMPDIR}")
  set(_tmp "$ENV{TMPDIR}")
else()
  set(_tmp /tmp)
endif()
execute_process(COMMAND mktemp -d "${_tmp}/relmo-lintian.XXXXXX"
  OUTPUT_VARIABLE _dir OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0 OR NOT IS_DIRECTORY "${_dir}")
  message(FATAL_ERROR "cannot make a folder for the packages under ${_tmp}")
endif()

set(_failures)
macro(fail text)
  list(APPEND _failures "${text}")
endmacro()

execute_process(COMMAND ${CPACK} -G DEB -B ${_dir} --config ${CONFIG}
  RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
set(_debs)
foreach(package IN LISTS PACKAGES)
  file(GLOB _deb ${_dir}/${package}_${VERSION}_*.deb)
  list(LENGTH _deb _count)
  if(NOT _count EQUAL 1)
    file(REMOVE_RECURSE ${_dir})
    message(FATAL_ERROR "cpack made no package ${package} ${VERSION} (${_rc}):\n${_out}${_err}")
  endif()
  set(_deb_${package} ${_deb})
  list(APPEND _debs ${_deb})
endforeach()

# ---- what each package must carry ("<package>:<path>") ---------------------------------
foreach(package IN LISTS PACKAGES)
  set(_deb ${_deb_${package}})
  execute_process(COMMAND ${DPKG_DEB} --contents ${_deb} OUTPUT_VARIABLE _listing RESULT_VARIABLE _rc)
  foreach(entry IN LISTS MUST)
    if(NOT entry MATCHES "^${package}:(.*)$")
      continue()
    endif()
    string(FIND "${_listing}" " .${CMAKE_MATCH_1}\n" _at)
    if(NOT _rc EQUAL 0 OR _at LESS 0)
      fail("${package} lacks ${CMAKE_MATCH_1}")
    endif()
  endforeach()
  execute_process(COMMAND ${DPKG_DEB} --control ${_deb} ${_dir}/control-${package} RESULT_VARIABLE _rc)
  foreach(script preinst postinst prerm postrm)
    set(_script ${_dir}/control-${package}/${script})
    if(EXISTS ${_script})
      execute_process(COMMAND sh -n ${_script} RESULT_VARIABLE _rc ERROR_VARIABLE _err)
      if(NOT _rc EQUAL 0)
        fail("${package}'s ${script} does not parse (sh -n): ${_err}")
      endif()
    endif()
  endforeach()
endforeach()
# Where systemd does not run, or its helpers fail or are missing (a
# container), every maintainer script still ends with 0. Each runs with a
# PATH of stand-ins only, so nothing it calls touches this machine (a command
# without a stand-in is not found, and the script fails).
set(_stubs ${_dir}/stubs)
function(write_stub dir name status)
  file(WRITE ${dir}/${name} "#!/bin/sh\nexit ${status}\n")
  file(CHMOD ${dir}/${name} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endfunction()
foreach(mode succeed fail missing)
  set(_bin ${_stubs}/${mode})
  file(MAKE_DIRECTORY ${_bin})
  foreach(tool adduser getent rm)
    write_stub(${_bin} ${tool} 0)
  endforeach()
  if(NOT mode STREQUAL "missing")
    set(_status 0)
    if(mode STREQUAL "fail")
      set(_status 1)
    endif()
    foreach(tool deb-systemd-helper deb-systemd-invoke systemctl)
      write_stub(${_bin} ${tool} ${_status})
    endforeach()
  endif()
  foreach(package IN LISTS PACKAGES)
    foreach(call "postinst|configure" "postinst|configure|1.0.0" "postinst|abort-upgrade|1.0.0" "prerm|remove"
                 "prerm|upgrade|${VERSION}" "postrm|remove" "postrm|upgrade|${VERSION}" "postrm|purge")
      string(REPLACE "|" ";" _args "${call}")
      list(POP_FRONT _args _script)
      set(_script ${_dir}/control-${package}/${_script})
      if(EXISTS ${_script})
        execute_process(COMMAND ${CMAKE_COMMAND} -E env PATH=${_bin} /bin/sh ${_script} ${_args}
          RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
        if(NOT _rc EQUAL 0)
          string(REPLACE "|" " " _shown "${call}")
          fail("${package}'s ${_shown} ends with ${_rc} (systemd helpers: ${mode}): ${_out}${_err}")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

# The program embeds the API browser: its copyright file names it.
execute_process(COMMAND ${DPKG_DEB} --fsys-tarfile ${_deb_ndirelmo}
  COMMAND tar -xOf - ./usr/share/doc/ndirelmo/copyright OUTPUT_VARIABLE _copyright)
if(NOT _copyright MATCHES "Files: [^\n]*/swagger-ui-dist/\\*\nCopyright: [^\n]+\nLicense: Apache-2.0\n")
  fail("ndirelmo's copyright file does not name swagger-ui-dist, its holder and licence")
endif()

# ---- lintian ---------------------------------------------------------------------------
# --no-cfg: the same profile and settings for every developer and CI;
# --fail-on none: the tags decide below, the exit status tells only whether it ran.
execute_process(COMMAND ${LINTIAN} --no-cfg --fail-on none --tag-display-limit 0 ${_debs}
  RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
message("lintian:\n${_out}")
string(REPLACE "\n" ";" _lines "${_out}")
set(_tags 0)
foreach(line IN LISTS _lines)
  if(NOT line MATCHES "^([EW]): (.*)$")
    continue()
  endif()
  math(EXPR _tags "${_tags} + 1")
  set(_what "${CMAKE_MATCH_2}")
  set(_ok FALSE)
  foreach(pattern IN LISTS _accepted)
    if(_what MATCHES "${pattern}")
      set(_ok TRUE)
      break()
    endif()
  endforeach()
  if(NOT _ok)
    fail("lintian: ${line}")
  endif()
endforeach()
if(NOT _rc EQUAL 0)
  fail("lintian could not check the packages (${_rc}): ${_err}")
endif()

file(REMOVE_RECURSE ${_dir})
if(_failures)
  string(REPLACE ";" "\n  " _text "${_failures}")
  message(FATAL_ERROR "the Debian packages fail their check:\n  ${_text}")
endif()
message("both packages pass lintian (${_tags} accepted errors or warnings), sh -n and their contents check")
