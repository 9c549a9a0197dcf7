# Playthroughs of the shipped content on a fresh user folder; each fails on any error line.
# SCENE (optional) is the scene to open, else the game's own first scene. With SECOND_SCRIPT a second
# run follows on the same folder. CHECK (optional) is a script included after each run, with RUN (1 or
# 2), WORK and the runs' standard output in OUTPUT_1 and OUTPUT_2.
file(REMOVE_RECURSE ${WORK})
set(scene_option)
if(SCENE)
    set(scene_option --scene ${SCENE})
endif()
# PICTURE (optional): a screen size (WIDTHxHEIGHT) to draw at, so the game's own screenshots hold a picture.
if(PICTURE)
    list(APPEND scene_option --picture --size ${PICTURE})
endif()
# EXTRA_CONTENT (optional): a folder laid over a copy of CONTENT, for scenes of a playthrough's own.
set(content_option)
if(EXTRA_CONTENT)
    set(content ${WORK}-content)
    file(REMOVE_RECURSE ${content})
    file(COPY ${CONTENT}/ DESTINATION ${content})
    file(COPY ${EXTRA_CONTENT}/ DESTINATION ${content})
    set(content_option --content ${content})
endif()
# MONKEY (optional): "FRAMES SEED", in place of SCRIPT: random play from the level's title card.
if(MONKEY)
    set(SCRIPT ${WORK}-monkey.drive)
    file(WRITE ${SCRIPT} "until GUI/TitleCard/Menu active == true within 400\nwait 125\nkey tap Return\n"
                         "monkey ${MONKEY}\n")
endif()
set(scripts ${SCRIPT})
if(SECOND_SCRIPT)
    list(APPEND scripts ${SECOND_SCRIPT})
endif()
set(RUN 0)
foreach(script IN LISTS scripts)
    math(EXPR RUN "${RUN} + 1")
    execute_process(COMMAND ${DRIVE} --user-dir ${WORK} ${content_option} ${scene_option} ${script}
                    RESULT_VARIABLE status ERROR_VARIABLE log OUTPUT_VARIABLE OUTPUT_${RUN})
    if(NOT status EQUAL 0 OR log MATCHES "\\[error\\]")
        message(FATAL_ERROR "playthrough ${script} ended with ${status}\n${OUTPUT_${RUN}}\n${log}")
    endif()
    if(CHECK)
        include(${CHECK})
    endif()
endforeach()
