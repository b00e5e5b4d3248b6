# preprocessor_add_sources(<target> <source>... [INCLUDE_DIRECTORIES <dir>...]
#                          [DEFINITIONS <name=value>...] [OPTIONS <argument>...]
#                          [NO_LINE_MARKERS])
#
# Translates each structured source into a fixed-form Fortran file in the build tree and adds the
# Fortran files to <target>. Each translation is a build step of its own that writes a dependency
# file, so it runs again when the source, any file it included, or the program changes; an output
# whose text did not change keeps its time stamp (--keep-unchanged), so that nothing is compiled
# again for it. The include folders are those given here, then the target's own
# (INCLUDE_DIRECTORIES of the target, also those set after this call and those its libraries
# bring). The output carries line markers, so that the compiler names the structured source's
# lines, unless NO_LINE_MARKERS is given. OPTIONS go to the program as they are (for example
# --character-constants). Relative sources and include folders are taken from the calling folder.
# The Fortran file of src/a.r lands in <current binary dir>/<target>.preprocessor/src/a.f.
include_guard(GLOBAL)

# Paths in the dependency files are absolute; the policy only decides how Ninja reads relative
# ones, and NEW is the behaviour a current CMake has. Functions keep the policies of their
# definition.
if(POLICY CMP0116)
  cmake_policy(SET CMP0116 NEW)
endif()

function(preprocessor_add_sources target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "NO_LINE_MARKERS" "" "INCLUDE_DIRECTORIES;DEFINITIONS;OPTIONS")
  if(NOT TARGET ${target})
    message(FATAL_ERROR "preprocessor_add_sources: ${target} is not a target")
  endif()
  if(NOT arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "preprocessor_add_sources: no sources given for ${target}")
  endif()

  set(options)
  foreach(dir IN LISTS arg_INCLUDE_DIRECTORIES)
    get_filename_component(dir "${dir}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND options -I "${dir}")
  endforeach()
  foreach(definition IN LISTS arg_DEFINITIONS)
    list(APPEND options -D "${definition}")
  endforeach()
  # The target's folders, read when the build is generated: -I DIR for each, none when empty. The
  # list is expanded in the command (COMMAND_EXPAND_LISTS); its separators are written as
  # $<SEMICOLON>, which keeps the expression one element of this list.
  set(target_dirs "$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>")
  set(separator "$<SEMICOLON>-I$<SEMICOLON>")
  list(APPEND options "$<$<BOOL:${target_dirs}>:-I$<SEMICOLON>$<JOIN:${target_dirs},${separator}>>")
  if(NOT arg_NO_LINE_MARKERS)
    list(APPEND options --line-markers)
  endif()
  list(APPEND options --keep-unchanged ${arg_OPTIONS})

  set(outputs)
  foreach(source IN LISTS arg_UNPARSED_ARGUMENTS)
    get_filename_component(source "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    # The output keeps the source's place below the calling folder; a source from elsewhere
    # keeps only its name.
    file(RELATIVE_PATH relative "${CMAKE_CURRENT_SOURCE_DIR}" "${source}")
    if(relative MATCHES "^\\.\\./" OR IS_ABSOLUTE "${relative}")
      get_filename_component(relative "${source}" NAME)
    endif()
    set(output "${relative}")
    cmake_path(REPLACE_EXTENSION output LAST_ONLY ".f")
    set(output "${CMAKE_CURRENT_BINARY_DIR}/${target}.preprocessor/${output}")
    get_filename_component(output_dir "${output}" DIRECTORY)
    file(MAKE_DIRECTORY "${output_dir}")
    add_custom_command(
      OUTPUT "${output}"
      COMMAND preprocessor::preprocessor ${options} --depfile "${output}.d"
              -o "${output}" "${source}"
      MAIN_DEPENDENCY "${source}"
      DEPENDS "$<TARGET_FILE:preprocessor::preprocessor>"
      DEPFILE "${output}.d"
      COMMENT "Translating ${relative}"
      COMMAND_EXPAND_LISTS
      VERBATIM)
    set_source_files_properties("${output}" PROPERTIES Fortran_FORMAT FIXED)
    list(APPEND outputs "${output}")
  endforeach()
  target_sources(${target} PRIVATE ${outputs})
endfunction()
