# Qt's Wayland client keeps the base classes of its client-buffer integrations private, and no
# Debian binary package ships their headers: they come from the source package of the installed
# Qt Wayland client, through the machine's own apt mirrors with a deb-src line added, in a private
# apt state in the build folder (the machine's apt configuration stays as it is).
#
# zoddle_qtwayland_private_headers(DIR HEADER...): DIR/QtWaylandClient/private/HEADER for each one.
function(zoddle_qtwayland_private_headers dir)
    set(wanted "")
    foreach(header IN LISTS ARGN)
        if(NOT EXISTS ${dir}/QtWaylandClient/private/${header})
            list(APPEND wanted ${header})
        endif()
    endforeach()
    if(NOT wanted)
        return()
    endif()

    execute_process(
        COMMAND dpkg-query -W -f=\${source:Package}=\${source:Version} libqt6waylandclient6
        OUTPUT_VARIABLE source RESULT_VARIABLE failed)
    if(failed OR NOT source)
        message(FATAL_ERROR "Qt's Wayland client is not installed as a Debian package "
            "(libqt6waylandclient6), so its private headers cannot be fetched")
    endif()
    message(STATUS "Fetching Qt's private Wayland client headers from the source package ${source}")

    set(apt ${CMAKE_CURRENT_BINARY_DIR}/qtwayland-apt)
    file(REMOVE_RECURSE ${apt})
    file(MAKE_DIRECTORY ${apt}/lists/partial ${apt}/sources.list.d ${apt}/source)
    # The machine's own sources, each as a source line: one-line and deb822 forms alike.
    file(GLOB lists /etc/apt/sources.list /etc/apt/sources.list.d/*.list)
    foreach(list IN LISTS lists)
        file(STRINGS ${list} lines REGEX "^[ \t]*deb[ \t]")
        list(TRANSFORM lines REPLACE "^[ \t]*deb" "deb-src")
        list(JOIN lines "\n" lines)
        get_filename_component(name ${list} NAME)
        file(WRITE ${apt}/sources.list.d/${name} "${lines}\n")
    endforeach()
    file(GLOB deb822 /etc/apt/sources.list.d/*.sources)
    foreach(sources IN LISTS deb822)
        file(READ ${sources} text)
        string(REGEX REPLACE "(^|\n)Types:[^\n]*" "\\1Types: deb-src" text "${text}")
        get_filename_component(name ${sources} NAME)
        file(WRITE ${apt}/sources.list.d/${name} "${text}")
    endforeach()
    set(options
        -o Dir::State::Lists=${apt}/lists -o Dir::Cache=${apt}/cache
        -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts=${apt}/sources.list.d)
    # apt drops root's rights for downloads, to a user that cannot write in the build folder.
    execute_process(COMMAND id -u OUTPUT_VARIABLE user OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(user STREQUAL "0")
        list(APPEND options -o APT::Sandbox::User=root)
    endif()
    # The source package unpacked with its Debian changes, as the installed library was built.
    foreach(step "update" "source;${source}")
        execute_process(COMMAND apt-get -qq ${options} ${step}
            WORKING_DIRECTORY ${apt}/source
            OUTPUT_QUIET ERROR_VARIABLE errors RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "apt-get ${step} for ${source} failed:\n${errors}")
        endif()
    endforeach()
    foreach(header IN LISTS wanted)
        file(GLOB found ${apt}/source/*/src/client/hardwareintegration/${header})
        if(NOT found)
            message(FATAL_ERROR "The source package ${source} has no ${header}")
        endif()
        file(COPY ${found} DESTINATION ${dir}/QtWaylandClient/private)
    endforeach()
    file(REMOVE_RECURSE ${apt})
endfunction()
