# `cmake --install build --prefix P` lays the game out as a desktop game:
#   P/bin/VORN_VK_Solution                          the game; it finds its tree in ../share/vorn
#   P/share/vorn/assets/...                         the generated asset tree, as the build made it
#   P/share/applications/vorn.desktop               the menu entry
#   P/share/icons/hicolor/<n>x<n>/apps/vorn.png     the ship as an icon, in each of VORN_ICON_SIZES
include(GNUInstallDirs)

install(TARGETS VORN_VK_Solution RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The generated tree, not the sources: shaders compiled, models, textures and sounds generated,
# fonts and the committed flights copied, the shipped settings. Named folder by folder, so that
# nothing else left in build/assets is installed. Package.cmake installs the same list.
set(VORN_INSTALLED_ASSET_FOLDERS shader models textures sounds fonts replays)
list(TRANSFORM VORN_INSTALLED_ASSET_FOLDERS PREPEND ${VORN_ASSET_DIR}/)
install(FILES ${VORN_ASSET_DIR}/settings.ini DESTINATION ${CMAKE_INSTALL_DATADIR}/vorn/assets)
install(DIRECTORY ${VORN_INSTALLED_ASSET_FOLDERS} DESTINATION ${CMAKE_INSTALL_DATADIR}/vorn/assets)

foreach(size ${VORN_ICON_SIZES})
  install(FILES ${VORN_ICON_DIR}/vorn_${size}.png RENAME vorn.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The entry starts the game by its full path, so the menu finds it even where the prefix's bin is
# not on the PATH. The prefix is only known at install time (--prefix), so the entry is written then.
install(CODE "
  set(VORN_DESKTOP_SOURCE \"${PROJECT_SOURCE_DIR}/packaging/vorn.desktop.in\")
  set(VORN_DESKTOP_STAGING \"${CMAKE_BINARY_DIR}/packaging\")
  set(VORN_DESKTOP_PROGRAM \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/VORN_VK_Solution\")
  set(VORN_DESKTOP_DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")
")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/InstallDesktopEntry.cmake)
