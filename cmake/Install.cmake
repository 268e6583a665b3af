# Installing the game: `cmake --install` puts the program in bin/, its assets in
# share/games/bossdash/ (never share/bossdash/, which is where a ~/.local install keeps the
# player's data), the desktop entry, the icons in the hicolor sizes and a scalable one, the
# AppStream metadata and the man page where desktops and `man` look for them. CPack makes a .deb
# of the same (`cpack -G DEB` in the build folder) in Debian's layout for games: the program in
# /usr/games, its data in /usr/share/games/bossdash.

include(GNUInstallDirs)

set(BOSSDASH_ASSETS_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/games/bossdash)
set(BOSSDASH_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/bossdash)

# The manual page is made from the program's --help; the changelog compressed as Debian wants.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(bossdash_docs ${CMAKE_SOURCE_DIR}/tools/package/docs.py)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/data/bossdash.6.gz
  COMMAND Python3::Interpreter ${bossdash_docs} man $<TARGET_FILE:bossdash> ${PROJECT_VERSION}
          ${BOSSDASH_RELEASE_DATE} ${CMAKE_BINARY_DIR}/data/bossdash.6.gz
  DEPENDS bossdash ${bossdash_docs}
  COMMENT "Making the manual page from bossdash --help")
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/data/changelog.gz
  COMMAND Python3::Interpreter ${bossdash_docs} gzip ${CMAKE_SOURCE_DIR}/data/changelog
          ${CMAKE_BINARY_DIR}/data/changelog.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/data/changelog ${bossdash_docs})
add_custom_target(package_docs ALL DEPENDS ${CMAKE_BINARY_DIR}/data/bossdash.6.gz
                                           ${CMAKE_BINARY_DIR}/data/changelog.gz)

install(TARGETS bossdash RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/data/${BOSSDASH_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${CMAKE_SOURCE_DIR}/data/${BOSSDASH_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/data/${BOSSDASH_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/data/${BOSSDASH_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_BINARY_DIR}/data/bossdash.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/data/copyright ${CMAKE_BINARY_DIR}/data/changelog.gz
        DESTINATION ${BOSSDASH_DOC_DIR})
if(TARGET assets)
  # The contact sheet is for the artists, the music's OGG copies for the page (the desktop streams
  # the WAVs), and the icons go to the icon theme below, all but the one the window shows.
  install(DIRECTORY ${BOSSDASH_ASSETS_DIR}/ DESTINATION ${BOSSDASH_ASSETS_INSTALL_DIR}
          PATTERN contact-sheet.png EXCLUDE
          PATTERN music_*.ogg EXCLUDE
          PATTERN icons EXCLUDE)
  install(FILES ${BOSSDASH_ASSETS_DIR}/icons/64.png DESTINATION ${BOSSDASH_ASSETS_INSTALL_DIR}/icons)
  foreach(size IN LISTS BOSSDASH_ICON_SIZES)
    install(FILES ${BOSSDASH_ASSETS_DIR}/icons/${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${BOSSDASH_APP_ID}.png)
  endforeach()
  install(FILES ${BOSSDASH_ASSETS_DIR}/icons/scalable.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
          RENAME ${BOSSDASH_APP_ID}.svg)
endif()

set(CPACK_PACKAGE_NAME bossdash)
set(CPACK_PACKAGE_VENDOR "The Boss Dash developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Four endless mini-games around one title screen")
# The long description below the summary line, which CPack puts first: CPack indents each line
# and marks the empty one between paragraphs as Debian's control files want.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Boss Dash is a casual game of four endless mini-games, each played until you
fail, with your best score kept for every game:
 * Spy On: follow the boss down the street and hide before he looks back;
 * Escape: run from the boss in three lanes, jumping and changing lane;
 * Hit Basketball: bat away the balls thrown at you;
 * Muscle Training: keep the dumbbells up; every lift adds mass.

Play with the mouse, the keyboard or a gamepad, in a window or full screen,
in English or Chinese. The phone services the game was made for (ads,
consent, leaderboards, store review) are simulated on the desktop.")
set(CPACK_PACKAGE_CONTACT "The Boss Dash developers <maintainers@example.com>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${BOSSDASH_HOMEPAGE}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# Debian keeps games in /usr/games: the staged program moves there before the package is made
# (the assets are found the same way from games/ as from bin/, one folder below the prefix).
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/PackageGamesLayout.cmake)
# The libraries the program links come from dpkg-shlibdeps; the font is found through
# fontconfig at run time and the FFmpeg libraries are opened only when a video plays. SDL2_mixer
# (opened with the sound device) and libcurl (opened with the first HTTP request) are not linked
# either, so shlibdeps cannot see them: they are named here, libcurl at the first version that
# takes protocol lists by name (the client relies on them to refuse file:// and other schemes).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-wqy-microhei, libsdl2-mixer-2.0-0 (>= 2.0.4), libcurl4 (>= 7.85.0)")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libavformat59, libavcodec59, libswscale6, libavutil57")
include(CPack)
