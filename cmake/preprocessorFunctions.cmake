# preprocessor_add_sources(<target> <source>... [INCLUDE_DIRECTORIES <dir>...]
#                          [DEFINITIONS <name=value>...] [OPTIONS <argument>...])
#
# Translates each structured source into a fixed-form Fortran file in the build tree and adds the
# Fortran files to <target>. Each translation is a build step of its own that writes a dependency
# file, so it runs again when the source, any file it included, or the program changes. The output
# carries line markers, so that the compiler names the structured source's lines. Relative sources
# and include folders are taken from the calling folder. The Fortran file of src/a.r lands in
# <current binary dir>/<target>.preprocessor/src/a.f.
include_guard(GLOBAL)

# Paths in the dependency files are absolute; the policy only decides how Ninja reads relative
# ones, and NEW is the behaviour a current CMake has. Functions keep the policies of their
# definition.
if(POLICY CMP0116)
  cmake_policy(SET CMP0116 NEW)
endif()

function(preprocessor_add_sources target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "INCLUDE_DIRECTORIES;DEFINITIONS;OPTIONS")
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
  list(APPEND options ${arg_OPTIONS})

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
      COMMAND preprocessor::preprocessor ${options} --line-markers --depfile "${output}.d"
              -o "${output}" "${source}"
      MAIN_DEPENDENCY "${source}"
      DEPENDS "$<TARGET_FILE:preprocessor::preprocessor>"
      DEPFILE "${output}.d"
      COMMENT "Translating ${relative}"
      VERBATIM)
    set_source_files_properties("${output}" PROPERTIES Fortran_FORMAT FIXED)
    list(APPEND outputs "${output}")
  endforeach()
  target_sources(${target} PRIVATE ${outputs})
endfunction()
