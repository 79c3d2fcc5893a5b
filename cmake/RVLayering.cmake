# The layering manifest: for every target of this project, its folder, sources, include folders and
# link libraries, written at generate time for scripts/check-layering.py (CTest "LayeringCheck").

function(rv_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    rv_collect_targets(${sub} sub_targets)
    list(APPEND targets ${sub_targets})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(rv_write_layering_manifest file)
  rv_collect_targets(${CMAKE_SOURCE_DIR} targets)
  set(content "")
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(dir ${t} SOURCE_DIR)
    get_target_property(links ${t} LINK_LIBRARIES)
    get_target_property(iface_links ${t} INTERFACE_LINK_LIBRARIES)
    foreach(v links iface_links)
      if(NOT ${v})
        set(${v} "")
      endif()
    endforeach()
    if(type STREQUAL "INTERFACE_LIBRARY")
      set(includes "$<TARGET_PROPERTY:${t},INTERFACE_INCLUDE_DIRECTORIES>")
      set(sources "$<TARGET_PROPERTY:${t},INTERFACE_SOURCES>")
    else()
      set(includes "$<TARGET_PROPERTY:${t},INCLUDE_DIRECTORIES>")
      set(sources "$<TARGET_PROPERTY:${t},SOURCES>")
    endif()
    # One record per line: target, key, values joined by "|". Generator expressions in the link
    # lists are kept as text ("GENEX<...>") for the checker to read.
    string(REPLACE "$<" "GENEX<" links "${links}")
    string(REPLACE "$<" "GENEX<" iface_links "${iface_links}")
    string(REPLACE ";" "|" links "${links}")
    string(REPLACE ";" "|" iface_links "${iface_links}")
    string(APPEND content
      "${t}\ttype\t${type}\n"
      "${t}\tdir\t${dir}\n"
      "${t}\tlinks\t${links}\n"
      "${t}\tinterface_links\t${iface_links}\n"
      "${t}\tincludes\t$<JOIN:${includes},|>\n"
      "${t}\tsources\t$<JOIN:${sources},|>\n")
  endforeach()
  file(GENERATE OUTPUT ${file} CONTENT "${content}")
endfunction()
