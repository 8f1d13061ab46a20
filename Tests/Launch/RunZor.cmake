# Runs zor and checks its exit status and output.
#   ZOR            the program
#   EXPECT_SUCCESS 1: exit 0 expected; 0: a non-zero exit expected
#   EXPECT_OUTPUT  a regular expression the combined output must match
#   ALONE_IN       when set, zor is copied into this empty folder first (no ini beside it)
if(ALONE_IN)
  file(REMOVE_RECURSE ${ALONE_IN})
  file(MAKE_DIRECTORY ${ALONE_IN})
  file(COPY ${ZOR} DESTINATION ${ALONE_IN})
  get_filename_component(name ${ZOR} NAME)
  set(ZOR ${ALONE_IN}/${name})
endif()
execute_process(COMMAND ${ZOR} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
set(all "${out}${err}")
message("${all}")
if(EXPECT_SUCCESS AND NOT code EQUAL 0)
  message(FATAL_ERROR "zor exited with ${code}")
endif()
if(NOT EXPECT_SUCCESS AND code EQUAL 0)
  message(FATAL_ERROR "zor exited with 0")
endif()
if(NOT all MATCHES "${EXPECT_OUTPUT}")
  message(FATAL_ERROR "output does not match ${EXPECT_OUTPUT}")
endif()
