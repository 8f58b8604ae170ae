# Run when installing: the menu entry and its launcher name absolute paths, known only then, as a
# package installs under another prefix than a plain `cmake --install`. Set by the caller:
# ZODDLE_DESKTOP_SOURCE, ZODDLE_DESKTOP_BINARY, ZODDLE_GAMESDIR, ZODDLE_DATADIR, ZODDLE_LIBEXECDIR.

function(zoddle_install_path dir out)
    if(IS_ABSOLUTE "${dir}")
        set(${out} "${dir}" PARENT_SCOPE)
    else()
        set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
    endif()
endfunction()

# One word for the shell, whatever it holds: in single quotes, a single quote as '\''.
function(zoddle_shell_word text out)
    string(REPLACE "'" "'\\''" text "${text}")
    set(${out} "'${text}'" PARENT_SCOPE)
endfunction()

# A program for a desktop entry's Exec key: quoted where it holds more than plain path
# characters, with the quoting's escapes and then the escapes of the entry's strings.
function(zoddle_exec_word text out)
    if(NOT text MATCHES "^[A-Za-z0-9/._+-]+$")
        string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" text "${text}")
        set(text "\"${text}\"")
    endif()
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "%" "%%" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

zoddle_install_path("${ZODDLE_GAMESDIR}" games)
zoddle_install_path("${ZODDLE_DATADIR}" data)
zoddle_install_path("${ZODDLE_LIBEXECDIR}" libexec)
set(launcher "${libexec}/zoddle/start-from-menu")
# Written in a folder of this installation's own: installations under other prefixes (a package
# and a test's, say) may run at the same time.
string(RANDOM LENGTH 16 token)
set(written "${ZODDLE_DESKTOP_BINARY}/install-${token}")

zoddle_shell_word("${games}/zoddle" ZODDLE_PROGRAM)
zoddle_shell_word("${data}/zoddle" ZODDLE_SAMPLES)
configure_file("${ZODDLE_DESKTOP_SOURCE}/start-from-menu.in" "${written}/start-from-menu" @ONLY)
file(INSTALL "${written}/start-from-menu" DESTINATION "${libexec}/zoddle"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
        WORLD_EXECUTE)

zoddle_exec_word("${launcher}" ZODDLE_LAUNCHER)
configure_file("${ZODDLE_DESKTOP_SOURCE}/org.zoddle.Zoddle.desktop.in"
    "${written}/org.zoddle.Zoddle.desktop" @ONLY)
file(INSTALL "${written}/org.zoddle.Zoddle.desktop" DESTINATION "${data}/applications")
file(REMOVE_RECURSE "${written}")
