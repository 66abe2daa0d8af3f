# `cpack -G DEB` in the build folder packs the game as Debian keeps games, into
# vorn_<version>_<arch>.deb (the version from project(), the architecture dpkg's):
#   /usr/games/vorn                                        the game, stripped
#   /usr/share/games/vorn/assets/...                       the asset tree, as cmake --install has it
#   /usr/share/applications/vorn.desktop                   the menu entry, starting /usr/games/vorn
#   /usr/share/icons/hicolor/<n>x<n>/apps/vorn.png         the icon, in each of VORN_ICON_SIZES
#   /usr/share/metainfo/io.github.vorn.vorn.metainfo.xml   the game as software centres show it
#   /usr/share/man/man6/vorn.6.gz                          the manual page
#   /usr/share/doc/vorn/copyright, changelog.gz            what Debian asks of every package
# These files are an install component of their own, left out of a plain `cmake --install` (which
# keeps Install.cmake's bin/ and share/vorn/ layout); cpack installs that component alone.
#
# The program is only `vorn` there, with no VORN_VK_Solution beside it: Debian's commands are
# lower case and each command in /usr/games has a manual page, so a second name would be a second
# command to document for nothing. The build and `cmake --install` keep VORN_VK_Solution.

set(VORN_DEB_COMPONENT debian)
# CPack installs the component with this prefix (and DESTDIR set to its staging folder), so the
# menu entry, written with the install prefix, names /usr/games/vorn in full.
set(VORN_DEB_PREFIX /usr)
set(VORN_DEB_STAGING ${CMAKE_BINARY_DIR}/packaging/debian)
set(VORN_METAINFO_ID io.github.vorn.vorn)
set(VORN_PACKAGE_MAINTAINER "VORN developers <vorn@example.org>" CACHE STRING
    "The Maintainer field of the Debian package: name <address>")

install(PROGRAMS $<TARGET_FILE:VORN_VK_Solution> DESTINATION games RENAME vorn
        COMPONENT ${VORN_DEB_COMPONENT} EXCLUDE_FROM_ALL)
# Stripped as Debian's own packages are: no symbols or debug sections, no .comment or .note.
install(CODE "
  execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded --remove-section=.comment --remove-section=.note
                          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/games/vorn\" COMMAND_ERROR_IS_FATAL ANY)
" COMPONENT ${VORN_DEB_COMPONENT} EXCLUDE_FROM_ALL)

install(FILES ${VORN_ASSET_DIR}/settings.ini DESTINATION share/games/vorn/assets
        COMPONENT ${VORN_DEB_COMPONENT} EXCLUDE_FROM_ALL)
install(DIRECTORY ${VORN_INSTALLED_ASSET_FOLDERS} DESTINATION share/games/vorn/assets
        COMPONENT ${VORN_DEB_COMPONENT} EXCLUDE_FROM_ALL)

foreach(size ${VORN_ICON_SIZES})
  install(FILES ${VORN_ICON_DIR}/vorn_${size}.png RENAME vorn.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps COMPONENT ${VORN_DEB_COMPONENT} EXCLUDE_FROM_ALL)
endforeach()

install(FILES ${PROJECT_SOURCE_DIR}/packaging/${VORN_METAINFO_ID}.metainfo.xml DESTINATION share/metainfo
        COMPONENT ${VORN_DEB_COMPONENT} EXCLUDE_FROM_ALL)

install(CODE "
  set(VORN_DESKTOP_SOURCE \"${PROJECT_SOURCE_DIR}/packaging/vorn.desktop.in\")
  set(VORN_DESKTOP_STAGING \"${VORN_DEB_STAGING}\")
  set(VORN_DESKTOP_PROGRAM \"\${CMAKE_INSTALL_PREFIX}/games/vorn\")
  set(VORN_DESKTOP_DESTINATION \"\${CMAKE_INSTALL_PREFIX}/share/applications\")
  set(VORN_DEB_SOURCE \"${PROJECT_SOURCE_DIR}/packaging\")
  set(VORN_DEB_STAGING \"${VORN_DEB_STAGING}\")
  set(VORN_DEB_FONTS \"${VORN_ASSET_DIR}/fonts\")
  set(VORN_DEB_DESTINATION \"\${CMAKE_INSTALL_PREFIX}\")
" COMPONENT ${VORN_DEB_COMPONENT} EXCLUDE_FROM_ALL)
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/InstallDesktopEntry.cmake COMPONENT ${VORN_DEB_COMPONENT} EXCLUDE_FROM_ALL)
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/InstallDebianDocs.cmake COMPONENT ${VORN_DEB_COMPONENT} EXCLUDE_FROM_ALL)

# What CPack packs: this build's Debian component, under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};${VORN_DEB_COMPONENT};/")
set(CPACK_PACKAGING_INSTALL_PREFIX ${VORN_DEB_PREFIX})
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_NAME vorn)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${VORN_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "space game: fly a ship down a station past spinning containers")
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Steer a spaceship down a straight course through a space station, walled\n"
  "in by invisible planes and flanked by two force fields, dodging spinning\n"
  "cargo containers. Collisions cost health; reach the finish at the far end\n"
  "to win. Every number from 1 to 9999 is a course of its own, and each day\n"
  "has one. A clock times every flight with splits, the best win of each\n"
  "course is kept, and its ghost flies beside you the next time. Flights can\n"
  "be recorded and replayed.\n"
  "\n"
  "The game draws with Vulkan and runs without a GPU on Mesa's software\n"
  "driver (lavapipe), at a lower resolution.")
# <name>_<version>_<arch>.deb; no Debian revision, as the package is made from the game itself.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VORN_PACKAGE_MAINTAINER}")
# The libraries' packages come from dpkg-shlibdeps; the game needs a Vulkan driver as well, which it
# loads at run time, and any will do: Mesa's (software lavapipe included) or one that provides
# vulkan-icd.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "mesa-vulkan-drivers | vulkan-icd")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
