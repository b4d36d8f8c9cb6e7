# Installing like other Linux software: `cmake --install build --prefix P` puts the demo and the
# tools in P/bin and the generated textures in P/share/waterroom/Textures (where the demo looks
# after ../Textures from the working directory and from its own directory). `cpack` in the build
# folder makes a .deb of the same tree (prefix /usr).
include(GNUInstallDirs)
install(TARGETS waterroom imgtool texgen RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_BINARY_DIR}/Textures/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/waterroom/Textures)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME waterroom)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_CONTACT "waterroom developers <waterroom@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Real-time OpenGL demo: a room around a pool with reflecting, rippling water")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# The shared libraries the programs link, found by dpkg-shlibdeps when the package is made.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A GL driver; Mesa's renders the demo without a GPU.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS libgl1-mesa-dri)
include(CPack)
