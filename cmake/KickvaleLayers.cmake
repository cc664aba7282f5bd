# The layers, made checkable by the build.
#
# No library sees the whole source root. Each gets an include root of its
# own under the build tree that holds symbolic links to only its own
# folders (or, for the engine's core, its own headers); a library sees its
# root and the roots of the libraries it links. An include that runs
# upward therefore finds no file: the build stops with
#   fatal error: online/rematch.h: No such file or directory
# at the include that is out of place.

# kickvale_include_root(<target> <path>...)
# <path>: a folder or file relative to the source root, linked into
# <target>'s root under the same name.
function(kickvale_include_root target)
  set(root "${CMAKE_BINARY_DIR}/include/${target}")
  file(REMOVE_RECURSE "${root}")
  foreach(path IN LISTS ARGN)
    if(NOT EXISTS "${CMAKE_SOURCE_DIR}/${path}")
      message(FATAL_ERROR "kickvale_include_root(${target}): ${path} does not exist")
    endif()
    get_filename_component(parent "${root}/${path}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${path}" "${root}/${path}" SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC "${root}")
endfunction()

# kickvale_game_layer(<folder> <below>...)
# The library kickvale_<folder> of one game folder: its sources come from
# the folder's CMakeLists.txt, it sees the folder itself and links the
# libraries <below> it (which bring their own roots).
function(kickvale_game_layer folder)
  add_library(kickvale_${folder} STATIC)
  kickvale_include_root(kickvale_${folder} ${folder})
  target_link_libraries(kickvale_${folder} PUBLIC ${ARGN})
  add_subdirectory(${folder})
endfunction()

# kickvale_forbid_links(<target> <pattern>...)
# Stops the configuration when <target> links, directly or through any
# library it links, a library whose name matches one of the patterns
# (regular expressions): how the simulation and the core show they link no
# SDL, GL or font library.
function(kickvale_forbid_links target)
  set(seen "")
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    foreach(pattern IN LISTS ARGN)
      if(current MATCHES "${pattern}")
        message(FATAL_ERROR "${target} links ${current}, which it must not (${pattern})")
      endif()
    endforeach()
    if(TARGET ${current})
      get_target_property(aliased ${current} ALIASED_TARGET)
      if(aliased)
        list(APPEND queue ${aliased})
      endif()
      get_target_property(type ${current} TYPE)
      set(links "")
      get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
      if(interface)
        list(APPEND links ${interface})
      endif()
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(direct ${current} LINK_LIBRARIES)
        if(direct)
          list(APPEND links ${direct})
        endif()
      endif()
      foreach(link IN LISTS links)
        # $<LINK_ONLY:x> is how a static library's private links reach
        # whatever links it.
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
        if(NOT link MATCHES "^\\$<")
          list(APPEND queue ${link})
        endif()
      endforeach()
    endif()
  endwhile()
endfunction()

# What a library below the engine's toolkit may never link.
set(KICKVALE_WINDOW_LIBRARIES "SDL" "[Ee]poxy" "GL" "[Tt][Tt][Ff]" "[Ff]reetype")
