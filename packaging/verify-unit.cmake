# Runs systemd-analyze verify on a unit; fails on any complaint about it.
execute_process(COMMAND ${ANALYZE} verify ${UNIT}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
get_filename_component(name ${UNIT} NAME)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "systemd-analyze verify failed (${rc})")
endif()
if("${out}${err}" MATCHES "${name}")
  message(FATAL_ERROR "systemd-analyze verify complains about ${name}")
endif()
