# Renders the manual page PAGE as man does for a reader and checks that groff warns of nothing,
# that the page has the SECTIONS given, and, with MESSAGES on, that it explains every message the
# program's boxes can show, as they show it: the picture messages of SOURCE_DIR/pictures with the
# full stop that the error box adds, and the last-resort box's caption.
#   cmake -DPAGE=<groff page> "-DSECTIONS=NAME;SYNOPSIS;..." [-DMESSAGES=ON -DSOURCE_DIR=<sources>]
#         -P checkmanual.cmake

# The messages are Japanese: a UTF-8 locale lets man pick a device that has their glyphs.
set(ENV{LC_ALL} C.UTF-8)
set(ENV{MANWIDTH} 80)
# As lintian renders it: an empty MANROFFSEQ leaves the preprocessors to the page's first line.
execute_process(COMMAND ${CMAKE_COMMAND} -E env MANROFFSEQ= man --warnings -l ${PAGE}
    RESULT_VARIABLE status OUTPUT_VARIABLE page ERROR_VARIABLE warnings)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "man --warnings -l ${PAGE} (status ${status}):\n${warnings}")
endif()

set(missing "")
foreach(section IN LISTS SECTIONS)
    if(NOT page MATCHES "\n${section}\n")
        list(APPEND missing "section ${section}")
    endif()
endforeach()

if(MESSAGES)
    # Lines end where the width does, so a message may be split across two: compare words only.
    string(REGEX REPLACE "[ \t\n]+" " " text "${page}")

    file(STRINGS ${SOURCE_DIR}/pictures/pictureerror.h constants ENCODING UTF-8 REGEX "Message = \"")
    set(messages "")
    foreach(constant IN LISTS constants)
        string(REGEX REPLACE ".*= \"([^\"]*)\".*" "\\1." message "${constant}")
        list(APPEND messages "${message}")
    endforeach()
    # "ﾌｧｲﾙ %s は開けません", put together from its pieces around the file name.
    file(STRINGS ${SOURCE_DIR}/pictures/pictureerror.cpp pieces ENCODING UTF-8 REGEX "message \\+?= \"")
    list(TRANSFORM pieces REPLACE ".*\"(.*)\".*" "\\1")
    list(JOIN pieces "DATA1.bmp" message)
    list(APPEND messages "${message}.")
    file(STRINGS ${SOURCE_DIR}/app/lastresorttext.h captions ENCODING UTF-8 REGEX "Caption = \"")
    string(REGEX REPLACE ".*= \"([^\"]*)\".*" "\\1" caption "${captions}")
    list(APPEND messages "${caption}")

    list(LENGTH messages count)
    if(count LESS 6)
        message(FATAL_ERROR "found only ${count} messages in the sources: ${messages}")
    endif()
    foreach(message IN LISTS messages)
        string(FIND "${text}" "${message}" at)
        if(at EQUAL -1)
            list(APPEND missing "message \"${message}\"")
        endif()
    endforeach()
endif()

if(missing)
    list(JOIN missing "\n  " missing)
    message(FATAL_ERROR "The manual page ${PAGE} lacks:\n  ${missing}\nas rendered:\n${page}")
endif()
