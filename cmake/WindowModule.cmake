# The window system part (src/ui/window_system.h): GLFW, Dear ImGui's GLFW and OpenGL 3 backends
# and our few OpenGL calls. A headless run (--apply and the like) must not pay for them:
#  - Linux: they make a module of their own, embedded in the program and loaded from memory when a
#    window opens, so that the program links no X11 or OpenGL library. The module uses the
#    program's Dear ImGui, which the program exports to it (exactly the symbols the module asks
#    for, listed from the built module).
#  - Windows: they are linked in; OpenGL is loaded by GLFW and the backend themselves, and the
#    system libraries that only the window uses (user32, gdi32, ole32) are delay-loaded: loaded on
#    their first call.
# Also the window's fonts, baked when the program is built.
# Included from src/CMakeLists.txt once vt_ui and Vantrell exist. The same file is the script that
# lists the module's imports and makes the delay-load libraries (cmake -P).

if(CMAKE_SCRIPT_MODE_FILE)
  if(DEFINED DLLTOOL)
    # -DNM=<nm> -DDLLTOOL=<dlltool> -DIMPORTS=<import library> -DDLL=<name> -DOUTPUT=<library>: a
    # delay-load import library for every function the usual import library names.
    execute_process(COMMAND "${NM}" "${IMPORTS}" OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "${NM} could not read ${IMPORTS}")
    endif()
    string(REGEX MATCHALL " I __imp_[A-Za-z0-9_]+" imports "${listing}")
    list(TRANSFORM imports REPLACE "^ I __imp_" "")
    list(REMOVE_DUPLICATES imports)
    string(REPLACE ";" "\n" exports "${imports}")
    file(WRITE "${OUTPUT}.def" "LIBRARY ${DLL}.dll\nEXPORTS\n${exports}\n")
    execute_process(COMMAND "${DLLTOOL}" --input-def "${OUTPUT}.def" --output-delaylib "${OUTPUT}.tmp"
                            --dllname "${DLL}.dll" RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "${DLLTOOL} could not make the delay-load library of ${DLL}")
    endif()
    file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
    return()
  endif()
  # -DNM=<nm> -DMODULE=<module> -DOUTPUT=<dynamic list>: every symbol the module needs from outside
  # that carries no library version (those of the C library do), for the program's dynamic list.
  # Names the program does not define (X11's, a shared GLFW's) are ignored by the linker there.
  execute_process(COMMAND "${NM}" -D --undefined-only "${MODULE}" OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${NM} could not read ${MODULE}")
  endif()
  string(REGEX MATCHALL "[ \t]U [^ \t\n]+" undefined "${listing}")
  set(text "{\n")
  foreach(entry ${undefined})
    string(REGEX REPLACE "^[ \t]U " "" name "${entry}")
    if(NOT name MATCHES "@")
      string(APPEND text "  ${name};\n")
    endif()
  endforeach()
  string(APPEND text "};\n")
  file(WRITE "${OUTPUT}.tmp" "${text}")
  file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
  return()
endif()

# The window's fonts at display scale 1, baked when the program is built (src/ui/prebuilt_fonts.h)
# by a tool that runs on the build machine. A cross build, where the tool would need Dear ImGui
# compiled a second time for the build machine, carries none: its window bakes them when it opens,
# as at any other scale.
set(prebuilt_fonts_source "${CMAKE_CURRENT_BINARY_DIR}/generated/ui/prebuilt_font_atlas.cpp")
if(CMAKE_CROSSCOMPILING)
  file(CONFIGURE OUTPUT "${prebuilt_fonts_source}" CONTENT
"// Generated: a cross build carries no prebuilt fonts.
#include \"ui/prebuilt_fonts.h\"
namespace vantrell::ui {
const PrebuiltAtlas PREBUILT_ATLAS{};
}  // namespace vantrell::ui
")
else()
  add_executable(make_font_atlas "${CMAKE_CURRENT_SOURCE_DIR}/ui/font_atlas/make_font_atlas.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/ui/prebuilt_fonts.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/ui/ui_resources.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/ui/theme.cpp" "${CMAKE_CURRENT_BINARY_DIR}/embedded/DEJAVU_SANS.cpp"
    "${CMAKE_CURRENT_BINARY_DIR}/embedded/DEJAVU_SANS_BOLD.cpp" "${CMAKE_CURRENT_BINARY_DIR}/embedded/DEJAVU_SANS_MONO.cpp")
  target_include_directories(make_font_atlas PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
  target_compile_options(make_font_atlas PRIVATE ${VANTRELL_WARNINGS})
  target_link_libraries(make_font_atlas PRIVATE vt_imgui vt_headers)
  add_custom_command(
    OUTPUT "${prebuilt_fonts_source}"
    COMMAND make_font_atlas "${prebuilt_fonts_source}"
    DEPENDS make_font_atlas
    COMMENT "Baking the window's fonts"
    VERBATIM)
endif()
target_sources(vt_ui PRIVATE "${prebuilt_fonts_source}")

set(window_system_source "${CMAKE_CURRENT_SOURCE_DIR}/ui/window_module/window_system_glfw.cpp")

if(WIN32)
  target_sources(vt_ui PRIVATE "${window_system_source}")
  # The system libraries only the window uses come from delay-load import libraries, which take
  # the place of the usual ones by name through a folder searched first: each is loaded on the
  # first call into it, and a headless run loads none of them.
  set(delay_load_dir "${CMAKE_BINARY_DIR}/delay-load")
  set(delay_load_libraries "")
  foreach(dll user32 gdi32 ole32)
    find_library(import_library_${dll} NAMES lib${dll}.a REQUIRED)
    set(output "${delay_load_dir}/lib${dll}.a")
    add_custom_command(
      OUTPUT "${output}"
      COMMAND "${CMAKE_COMMAND}" -DNM=${CMAKE_NM} -DDLLTOOL=${CMAKE_DLLTOOL} -DIMPORTS=${import_library_${dll}}
              -DDLL=${dll} -DOUTPUT=${output} -P "${CMAKE_CURRENT_LIST_FILE}"
      DEPENDS "${CMAKE_CURRENT_LIST_FILE}"
      COMMENT "Making the delay-load library of ${dll}"
      VERBATIM)
    list(APPEND delay_load_libraries "${output}")
  endforeach()
  add_custom_target(vt_delay_load DEPENDS ${delay_load_libraries})
  add_dependencies(Vantrell vt_delay_load)
  target_link_directories(Vantrell BEFORE PRIVATE "${delay_load_dir}")
  set_property(TARGET Vantrell APPEND PROPERTY LINK_DEPENDS ${delay_load_libraries})
  return()
endif()

if(TARGET glfw)  # built here (the static Linux release): it goes into a shared module
  set_target_properties(glfw PROPERTIES POSITION_INDEPENDENT_CODE ON)
endif()
set(imgui_backends "${IMGUI_SRC}/backends/imgui_impl_glfw.cpp" "${IMGUI_SRC}/backends/imgui_impl_opengl3.cpp")
add_library(vt_window_module MODULE "${window_system_source}" "${CMAKE_CURRENT_SOURCE_DIR}/ui/owner_window.cpp"
                                    ${imgui_backends})
target_include_directories(vt_window_module PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
target_include_directories(vt_window_module SYSTEM PRIVATE $<TARGET_PROPERTY:vt_imgui,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_definitions(vt_window_module PRIVATE $<TARGET_PROPERTY:vt_imgui,INTERFACE_COMPILE_DEFINITIONS>)
# Linked by the C driver, without the C++ runtime: nothing in it throws or needs the runtime.
target_compile_options(vt_window_module PRIVATE -fno-exceptions)
set_source_files_properties(${imgui_backends} PROPERTIES COMPILE_OPTIONS -w)  # third-party sources
set_source_files_properties("${window_system_source}" PROPERTIES COMPILE_OPTIONS "${VANTRELL_WARNINGS}")
set_target_properties(vt_window_module PROPERTIES LINKER_LANGUAGE C PREFIX "" OUTPUT_NAME vantrell-window)
# GLFW's own link (OpenGL is not needed: GLFW and the backend load it), stripped: it is carried inside.
target_link_libraries(vt_window_module PRIVATE vt_glfw)
target_link_options(vt_window_module PRIVATE LINKER:--as-needed -s)

# The module's bytes in the program.
set(window_module_embedded "${CMAKE_CURRENT_BINARY_DIR}/embedded/WINDOW_MODULE.cpp")
add_custom_command(
  OUTPUT "${window_module_embedded}"
  COMMAND "${CMAKE_COMMAND}" -DINPUT=$<TARGET_FILE:vt_window_module> -DOUTPUT=${window_module_embedded}
          -DSYMBOL=WINDOW_MODULE -P "${VANTRELL_EMBED_SCRIPT}"
  DEPENDS vt_window_module "${VANTRELL_EMBED_SCRIPT}"
  COMMENT "Embedding the window module"
  VERBATIM)
target_sources(vt_ui PRIVATE "${window_module_embedded}")

# The program exports to the module the Dear ImGui symbols it asks for, and itself links no
# library that only the module uses.
set(window_module_exports "${CMAKE_CURRENT_BINARY_DIR}/window_module.exports")
add_custom_command(
  OUTPUT "${window_module_exports}"
  COMMAND "${CMAKE_COMMAND}" -DNM=${CMAKE_NM} -DMODULE=$<TARGET_FILE:vt_window_module>
          -DOUTPUT=${window_module_exports} -P "${CMAKE_CURRENT_LIST_FILE}"
  DEPENDS vt_window_module "${CMAKE_CURRENT_LIST_FILE}"
  COMMENT "Listing what the window module needs from the program"
  VERBATIM)
add_custom_target(vt_window_module_exports DEPENDS "${window_module_exports}")
add_dependencies(Vantrell vt_window_module_exports)
target_link_options(Vantrell PRIVATE "LINKER:--dynamic-list=${window_module_exports}" LINKER:--as-needed)
set_property(TARGET Vantrell APPEND PROPERTY LINK_DEPENDS "${window_module_exports}")
