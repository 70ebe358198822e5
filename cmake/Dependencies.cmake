# Third-party code comes from Debian: installed -dev packages natively, and Debian's source
# packages (fetched with apt-get source, never committed) where something must be compiled by
# us: Dear ImGui everywhere (built with the test-engine hooks the UI tests use), GLFW and LZ4
# for the Windows build.

set(VANTRELL_DEBIAN_SRC "${CMAKE_SOURCE_DIR}/.debian-src" CACHE PATH "Where Debian source packages are unpacked")
set(IMGUI_SRC "${VANTRELL_DEBIAN_SRC}/imgui-1.86+ds")
set(GLFW_SRC "${VANTRELL_DEBIAN_SRC}/glfw3-3.3.8")
set(LZ4_SRC "${VANTRELL_DEBIAN_SRC}/lz4-1.9.4")

function(vantrell_fetch_debian_source dir package)
  if(NOT EXISTS "${dir}")
    file(MAKE_DIRECTORY "${VANTRELL_DEBIAN_SRC}")
    message(STATUS "Fetching Debian source package ${package}")
    execute_process(COMMAND apt-get source --only-source ${package}
                    WORKING_DIRECTORY "${VANTRELL_DEBIAN_SRC}"
                    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
    if(NOT rc EQUAL 0 OR NOT EXISTS "${dir}")
      message(FATAL_ERROR "Could not fetch the Debian source of ${package}: ${err}\n"
                          "Run .ci/install-deps first (it adds the deb-src entry apt-get source needs).")
    endif()
  endif()
endfunction()

# The Linux release links GLFW, LZ4 and the C++ runtime in, as the Windows build does, so that it
# needs nothing on a player's machine (a Steam Deck) but the C library, OpenGL and X11.
option(VANTRELL_STATIC_LINUX "Link everything but the C library, OpenGL and X11 into the program" OFF)
if(WIN32 OR VANTRELL_STATIC_LINUX)
  set(VANTRELL_OWN_GLFW_LZ4 ON)
else()
  set(VANTRELL_OWN_GLFW_LZ4 OFF)
endif()

vantrell_fetch_debian_source("${IMGUI_SRC}" imgui=1.86+ds-1)
if(VANTRELL_OWN_GLFW_LZ4)
  vantrell_fetch_debian_source("${GLFW_SRC}" glfw3=3.3.8-1)
  vantrell_fetch_debian_source("${LZ4_SRC}" lz4=1.9.4-1)
endif()
if(VANTRELL_STATIC_LINUX AND NOT WIN32)
  # --gc-sections: the C++ runtime's string instantiations refer to std::random_device, whose code
  # calls arc4random (glibc 2.36). The program never uses it; dropping unused sections drops that
  # reference, so the program starts on glibc 2.35 (Ubuntu 22.04) and on anything newer.
  add_link_options(-static-libstdc++ -static-libgcc -Wl,--gc-sections $<$<CONFIG:Release>:-s>)
endif()

# Header-only Debian libraries. The mingw build must never see /usr/include as a whole (glibc's
# headers would shadow mingw's), so it gets a folder of links to just these.
add_library(vt_headers INTERFACE)
if(WIN32)
  set(hdr "${CMAKE_BINARY_DIR}/debian-headers")
  file(MAKE_DIRECTORY "${hdr}")
  foreach(item nlohmann flatbuffers xxhash.h)
    if(NOT EXISTS "${hdr}/${item}")
      file(CREATE_LINK "/usr/include/${item}" "${hdr}/${item}" SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(vt_headers SYSTEM INTERFACE "${hdr}")
  # Every file of ours that includes <windows.h> wants it without min/max macros and rarely used parts.
  target_compile_definitions(vt_headers INTERFACE NOMINMAX WIN32_LEAN_AND_MEAN)
endif()

# LZ4
if(VANTRELL_OWN_GLFW_LZ4)
  add_library(vt_lz4 STATIC "${LZ4_SRC}/lib/lz4.c")
  target_include_directories(vt_lz4 PRIVATE "${LZ4_SRC}/lib")
  # Only lz4.h is shown to our code: LZ4's folder also holds an old copy of xxhash.h, which must
  # not hide Debian's.
  set(lz4_headers "${CMAKE_BINARY_DIR}/lz4-headers")
  file(MAKE_DIRECTORY "${lz4_headers}")
  if(NOT EXISTS "${lz4_headers}/lz4.h")
    file(CREATE_LINK "${LZ4_SRC}/lib/lz4.h" "${lz4_headers}/lz4.h" SYMBOLIC)
  endif()
  target_include_directories(vt_lz4 SYSTEM INTERFACE "${lz4_headers}")
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(LZ4 REQUIRED IMPORTED_TARGET liblz4)
  add_library(vt_lz4 INTERFACE)
  target_link_libraries(vt_lz4 INTERFACE PkgConfig::LZ4)
endif()

# flatc generates the reader of the game's archive index at build time.
find_program(FLATC flatc REQUIRED)

# GLFW and OpenGL
if(VANTRELL_OWN_GLFW_LZ4)
  set(GLFW_BUILD_DOCS OFF CACHE BOOL "" FORCE)
  set(GLFW_BUILD_TESTS OFF CACHE BOOL "" FORCE)
  set(GLFW_BUILD_EXAMPLES OFF CACHE BOOL "" FORCE)
  set(GLFW_INSTALL OFF CACHE BOOL "" FORCE)
  add_subdirectory("${GLFW_SRC}" "${CMAKE_BINARY_DIR}/glfw" EXCLUDE_FROM_ALL)
  target_compile_options(glfw PRIVATE -w)  # third-party sources: their warnings are not ours to fix
  add_library(vt_glfw INTERFACE)
  if(WIN32)
    target_link_libraries(vt_glfw INTERFACE glfw opengl32)
  else()
    # X11 itself stays shared; GLFW opens the X extensions it needs when it runs.
    find_package(OpenGL REQUIRED)
    target_link_libraries(vt_glfw INTERFACE glfw OpenGL::GL)
  endif()
else()
  find_package(OpenGL REQUIRED)
  pkg_check_modules(GLFW REQUIRED IMPORTED_TARGET glfw3)
  add_library(vt_glfw INTERFACE)
  target_link_libraries(vt_glfw INTERFACE PkgConfig::GLFW OpenGL::GL)
endif()

# Dear ImGui with its GLFW and OpenGL 3 backends, compiled with the test-engine hooks so the UI
# tests can find widgets by label (the app supplies hooks that do nothing).
add_library(vt_imgui STATIC
  "${IMGUI_SRC}/imgui.cpp"
  "${IMGUI_SRC}/imgui_draw.cpp"
  "${IMGUI_SRC}/imgui_tables.cpp"
  "${IMGUI_SRC}/imgui_widgets.cpp"
  "${IMGUI_SRC}/misc/cpp/imgui_stdlib.cpp"
  "${IMGUI_SRC}/backends/imgui_impl_glfw.cpp"
  "${IMGUI_SRC}/backends/imgui_impl_opengl3.cpp")
target_include_directories(vt_imgui SYSTEM PUBLIC "${IMGUI_SRC}" "${IMGUI_SRC}/backends" "${IMGUI_SRC}/misc/cpp")
target_compile_definitions(vt_imgui PUBLIC IMGUI_ENABLE_TEST_ENGINE IMGUI_DISABLE_OBSOLETE_FUNCTIONS)
target_link_libraries(vt_imgui PUBLIC vt_glfw)
target_compile_options(vt_imgui PRIVATE -w)  # third-party sources: their warnings are not ours to fix
