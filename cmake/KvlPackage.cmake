# The Debian package (scripts/package.sh): CPack's DEB generator, with the
# runtime dependencies taken from the shared libraries by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvra)
set(CPACK_PACKAGE_VENDOR "Kelvra")
set(CPACK_PACKAGE_CONTACT "Kelvra developers <developers@kelvra.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D meshes from photographs and laser scans")
set(CPACK_PACKAGE_DESCRIPTION
  "Kelvra turns photographs and laser scans into textured 3D meshes and lets\n one person inspect, measure, repair, edit, export and print them.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION}.${KVL_BUILD_NUMBER})
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.kelvra.example")
# A native package, versioned as the program says it is.
set(CPACK_DEBIAN_PACKAGE_VERSION ${PROJECT_VERSION}.${KVL_BUILD_NUMBER})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Our own libraries are private to the program (no shlibs file), so
# dpkg-shlibdeps must look for them in the package's library folder.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/bin)
# Not found through the libraries: the engine's sparse step, the font, the
# software renderer under a display without a GPU driver, Qt's SVG icon
# engine, a plug-in, which draws the command icons, and the archive program
# (bsdtar) that packs printer archives.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "colmap, fonts-lato, libarchive-tools, libgl1-mesa-dri, libqt5svg5")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, fonts-crosextra-carlito, fonts-open-sans")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
