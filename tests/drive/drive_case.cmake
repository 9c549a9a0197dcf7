# Runs sightline-drive with ARGS ('|' between arguments) in a fresh user folder and checks its exit
# status and output. @FIXTURE@ in ARGS stands for the fixture content, @BROKEN@ for a copy of it
# with the folder BROKEN laid over it. With TWICE it runs again in another fresh folder and both
# outputs must match byte for byte. STDIN is a file fed to its standard input.
#   -DDRIVE= -DWORK= -DFIXTURE= -DNAME= -DARGS= -DEXPECT_EXIT=
#   [-DBROKEN=] [-DSTDIN=] [-DSTDOUT_REGEX=] [-DSTDERR_REGEX=] [-DTWICE=ON]
cmake_minimum_required(VERSION 3.25)

set(case_dir ${WORK}/${NAME})
file(REMOVE_RECURSE ${case_dir})
if(ARGS MATCHES "@BROKEN@")
    file(COPY ${FIXTURE}/ DESTINATION ${case_dir}/broken)
    file(COPY ${BROKEN}/ DESTINATION ${case_dir}/broken)
endif()
string(REPLACE "@FIXTURE@" "${FIXTURE}" ARGS "${ARGS}")
string(REPLACE "@BROKEN@" "${case_dir}/broken" ARGS "${ARGS}")
string(REPLACE "|" ";" args "${ARGS}")

set(input)
if(DEFINED STDIN)
    set(input INPUT_FILE ${STDIN})
endif()

function(run_drive round out_var)
    execute_process(COMMAND ${DRIVE} --user-dir ${case_dir}/user-${round} ${args} ${input}
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT "${status}" STREQUAL "${EXPECT_EXIT}")
        message(FATAL_ERROR "exit status ${status}, expected ${EXPECT_EXIT}\nstdout:\n${out}\nstderr:\n${err}")
    endif()
    if(DEFINED STDOUT_REGEX AND NOT out MATCHES "${STDOUT_REGEX}")
        message(FATAL_ERROR "stdout does not match ${STDOUT_REGEX}:\n${out}")
    endif()
    if(DEFINED STDERR_REGEX AND NOT err MATCHES "${STDERR_REGEX}")
        message(FATAL_ERROR "stderr does not match ${STDERR_REGEX}:\n${err}")
    endif()
    set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

run_drive(1 first)
if(TWICE)
    run_drive(2 second)
    if(NOT first STREQUAL second)
        message(FATAL_ERROR "two runs differ:\n--- first\n${first}--- second\n${second}")
    endif()
endif()
