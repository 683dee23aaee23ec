# The editor's pictures (icons.txt) compiled into one Qt resource: brv_editor_icons(<var>)
# sets <var> to the generated source file that registers them (Q_INIT_RESOURCE(brelvik_icons)).
set(BRV_ICONS_DIR ${CMAKE_CURRENT_LIST_DIR})
set(BRV_TANGO_DIR /usr/share/icons/Tango/22x22 CACHE PATH "Folder of the Tango icon theme at 22x22 pixels")
find_program(BRV_RSVG_CONVERT rsvg-convert REQUIRED)

function(brv_editor_icons out_var)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${BRV_ICONS_DIR}/icons.txt)
  file(STRINGS ${BRV_ICONS_DIR}/icons.txt lines)
  set(drawn ${CMAKE_CURRENT_BINARY_DIR}/icons)
  set(qrc "<RCC>\n")
  set(pictures)
  foreach(line IN LISTS lines)
    if(line MATCHES "^#" OR NOT line MATCHES "^:/([^ ]*)/([^/ ]+) +([^ ]+) *([0-9]*)x?([0-9]*)$")
      continue()
    endif()
    set(prefix ${CMAKE_MATCH_1})
    set(name ${CMAKE_MATCH_2})
    set(source ${CMAKE_MATCH_3})
    set(width ${CMAKE_MATCH_4})
    set(height ${CMAKE_MATCH_5})
    if(source MATCHES "^tango:(.*)$")
      set(file ${BRV_TANGO_DIR}/${CMAKE_MATCH_1}.png)
      if(NOT EXISTS ${file})
        message(FATAL_ERROR "Icon ${file} not found: install tango-icon-theme (scripts/install-deps)")
      endif()
    else()
      if(NOT width)
        set(width 40)
        set(height 40)
      endif()
      set(file ${drawn}/${prefix}/${name})
      add_custom_command(OUTPUT ${file}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${drawn}/${prefix}
        COMMAND ${BRV_RSVG_CONVERT} -f png -w ${width} -h ${height} -o ${file} ${BRV_ICONS_DIR}/${source}
        DEPENDS ${BRV_ICONS_DIR}/${source}
        VERBATIM)
    endif()
    list(APPEND pictures ${file})
    string(APPEND qrc "  <qresource prefix=\"/${prefix}\"><file alias=\"${name}\">${file}</file></qresource>\n")
  endforeach()
  string(APPEND qrc "</RCC>\n")
  # Rewritten only when its text changes, so that an unchanged list compiles nothing again.
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/brelvik_icons.qrc.new "${qrc}")
  configure_file(${CMAKE_CURRENT_BINARY_DIR}/brelvik_icons.qrc.new ${CMAKE_CURRENT_BINARY_DIR}/brelvik_icons.qrc COPYONLY)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/qrc_brelvik_icons.cpp)
  add_custom_command(OUTPUT ${source}
    COMMAND Qt5::rcc --name brelvik_icons -o ${source} ${CMAKE_CURRENT_BINARY_DIR}/brelvik_icons.qrc
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/brelvik_icons.qrc ${pictures}
    VERBATIM)
  set_source_files_properties(${source} PROPERTIES GENERATED TRUE SKIP_AUTOGEN ON SKIP_PRECOMPILE_HEADERS ON)
  set(${out_var} ${source} PARENT_SCOPE)
endfunction()
