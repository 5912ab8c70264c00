# Installation into the desktop's standard places:
#
#   cmake --install build [--prefix /usr]    installs the game
#
# The Debian package (debian/) installs through this too, with the program in
# /usr/games (-DCMAKE_INSTALL_BINDIR=games).
include(GNUInstallDirs)

set(BURROWBOP_DESKTOP_ID org.example.Burrowbop)
set(BURROWBOP_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(BURROWBOP_ICON_DIR ${PROJECT_SOURCE_DIR}/assets/icons/hicolor)

if(TARGET burrowbop)
    install(TARGETS burrowbop RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The menu entry and its launcher name absolute paths, which are only known
# once the prefix is: `cmake --install --prefix` overrides the build tree's
# CMAKE_INSTALL_PREFIX. So they are written at install time.
install(CODE "
    set(BURROWBOP_PACKAGING_DIR \"${BURROWBOP_PACKAGING_DIR}\")
    set(BURROWBOP_DESKTOP_ID \"${BURROWBOP_DESKTOP_ID}\")
    set(BURROWBOP_STAGE_DIR \"${PROJECT_BINARY_DIR}/packaging-stage\")
    set(BURROWBOP_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
    set(BURROWBOP_LIBEXECDIR \"${CMAKE_INSTALL_LIBEXECDIR}\")
    set(BURROWBOP_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
    include(\"${PROJECT_SOURCE_DIR}/cmake/InstallMenuEntry.cmake\")
")

install(FILES ${BURROWBOP_PACKAGING_DIR}/${BURROWBOP_DESKTOP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The manual page names the program's version.
configure_file(${BURROWBOP_PACKAGING_DIR}/burrowbop.6.in ${PROJECT_BINARY_DIR}/burrowbop.6 @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/burrowbop.6
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The desktop icons drawn from the program's own icon, one PNG per size and
# perhaps a scalable one.
if(EXISTS ${BURROWBOP_ICON_DIR})
    install(DIRECTORY ${BURROWBOP_ICON_DIR}
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
            FILES_MATCHING
            PATTERN "${BURROWBOP_DESKTOP_ID}.png"
            PATTERN "${BURROWBOP_DESKTOP_ID}.svg")
endif()
