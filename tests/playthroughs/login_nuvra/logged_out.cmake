# After the run: quitting logged out through the SDK, and the SDK's exit sent the analytics' logout
# record for the user logged in last (the first again, after the second switch).
file(READ ${WORK}/analytics.jsonl records)
string(REGEX MATCH "[^\n]*\"event\":\"logout\"[^\n]*" logout "${records}")
if(NOT logout MATCHES "\"openid\":\"desktop-player-1\"")
    message(FATAL_ERROR "no logout record of the first user in ${WORK}/analytics.jsonl:\n${records}")
endif()
