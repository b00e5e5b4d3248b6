# The preprocessor package: the imported program preprocessor::preprocessor and the function
# preprocessor_add_sources. The same file serves an installed copy and this project's build tree;
# beside it lie the targets file that export() or install(EXPORT) wrote and the functions file.
include("${CMAKE_CURRENT_LIST_DIR}/preprocessorTargets.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/preprocessorFunctions.cmake")
