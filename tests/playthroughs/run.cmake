# One playthrough of the shipped content on a fresh user folder; fails on any error line.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${DRIVE} --user-dir ${WORK} --scene ${SCENE} ${SCRIPT}
                RESULT_VARIABLE status ERROR_VARIABLE log OUTPUT_VARIABLE out)
if(NOT status EQUAL 0 OR log MATCHES "\\[error\\]")
    message(FATAL_ERROR "playthrough ${SCRIPT} ended with ${status}\n${out}\n${log}")
endif()
