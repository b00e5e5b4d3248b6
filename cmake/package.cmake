# Installation and the CMake package. `cmake --install` puts the program, its manual page, the
# user's guide and the package (config, version, targets and functions files) in place; the build
# tree holds the same package, so a project can use the program straight from this build.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(PP_PACKAGE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/preprocessor")

install(TARGETS preprocessor EXPORT preprocessorTargets RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES "${PROJECT_SOURCE_DIR}/docs/preprocessor.1" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
install(FILES "${PROJECT_SOURCE_DIR}/docs/guide.md" DESTINATION "${CMAKE_INSTALL_DOCDIR}")

# A program runs whatever the pointer size of the project that calls it.
write_basic_package_version_file("${PROJECT_BINARY_DIR}/preprocessorConfigVersion.cmake"
  VERSION "${PROJECT_VERSION}" COMPATIBILITY SameMajorVersion ARCH_INDEPENDENT)

install(EXPORT preprocessorTargets NAMESPACE preprocessor:: DESTINATION "${PP_PACKAGE_DIR}")
install(FILES
  "${PROJECT_SOURCE_DIR}/cmake/preprocessorConfig.cmake"
  "${PROJECT_SOURCE_DIR}/cmake/preprocessorFunctions.cmake"
  "${PROJECT_BINARY_DIR}/preprocessorConfigVersion.cmake"
  DESTINATION "${PP_PACKAGE_DIR}")

# The package of the build tree: -Dpreprocessor_DIR=<this build folder>.
export(EXPORT preprocessorTargets NAMESPACE preprocessor::
  FILE "${PROJECT_BINARY_DIR}/preprocessorTargets.cmake")
configure_file("${PROJECT_SOURCE_DIR}/cmake/preprocessorConfig.cmake"
  "${PROJECT_BINARY_DIR}/preprocessorConfig.cmake" COPYONLY)
configure_file("${PROJECT_SOURCE_DIR}/cmake/preprocessorFunctions.cmake"
  "${PROJECT_BINARY_DIR}/preprocessorFunctions.cmake" COPYONLY)
