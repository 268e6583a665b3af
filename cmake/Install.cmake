# Installing the game: `cmake --install` puts the program in bin/, its assets in share/bossdash/,
# the desktop entry, the icons in the hicolor sizes and the AppStream metadata where desktops look
# for them. CPack makes a .deb of the same (`cpack -G DEB` in the build folder).

include(GNUInstallDirs)

set(BOSSDASH_APP_ID com.example.bossdash)

install(TARGETS bossdash RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/data/${BOSSDASH_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/${BOSSDASH_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
if(TARGET assets)
  # The contact sheet is for the artists and the icons go to the icon theme below.
  install(DIRECTORY ${BOSSDASH_ASSETS_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/bossdash
          PATTERN contact-sheet.png EXCLUDE
          PATTERN icons EXCLUDE)
  foreach(size IN LISTS BOSSDASH_ICON_SIZES)
    install(FILES ${BOSSDASH_ASSETS_DIR}/icons/${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${BOSSDASH_APP_ID}.png)
  endforeach()
endif()

set(CPACK_PACKAGE_NAME bossdash)
set(CPACK_PACKAGE_VENDOR "The Boss Dash developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Four endless mini-games around one title screen")
set(CPACK_PACKAGE_CONTACT "The Boss Dash developers <maintainers@example.com>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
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
