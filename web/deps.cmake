# The browser build's view of the libraries that the desktop finds with find_package and
# pkg-config. glm, nlohmann/json and stb are header-only: their Debian headers are reached
# through a folder of links (never the whole of /usr/include, whose C library headers would
# shadow emscripten's). GL is WebGL2 through emscripten, with a stand-in for libepoxy's header.
set(WEB_HOST_PREFIX /usr CACHE PATH "Where Debian's header-only libraries and fonts are")
set(WEB_HOST_INCLUDE ${WEB_HOST_PREFIX}/include)
set(web_links ${CMAKE_BINARY_DIR}/web_include)
file(MAKE_DIRECTORY ${web_links})
foreach(dir glm nlohmann stb)
  if(NOT EXISTS ${WEB_HOST_INCLUDE}/${dir})
    message(FATAL_ERROR "${WEB_HOST_INCLUDE}/${dir} is missing: run scripts/setup")
  endif()
  file(CREATE_LINK ${WEB_HOST_INCLUDE}/${dir} ${web_links}/${dir} SYMBOLIC)
endforeach()
# stb's pkg-config file puts its folder itself on the path (<stb_image.h>).
file(GLOB stb_headers ${WEB_HOST_INCLUDE}/stb/*.h)
foreach(h ${stb_headers})
  get_filename_component(name ${h} NAME)
  file(CREATE_LINK ${h} ${web_links}/${name} SYMBOLIC)
endforeach()

add_library(web_headers INTERFACE)
target_include_directories(web_headers SYSTEM INTERFACE ${web_links})
add_library(glm::glm ALIAS web_headers)
# Built for size, the compiler calls glm's vector operators (a vec4 +, a matrix times a vector)
# rather than inline them: on a phone's slow CPU those calls were two fifths of the page's
# thread per frame. Forced inline they cost nothing, and the program grows by 0.4%.
target_compile_definitions(web_headers INTERFACE GLM_FORCE_INLINE)
add_library(nlohmann_json::nlohmann_json ALIAS web_headers)
add_library(web_stb STATIC ${CMAKE_CURRENT_LIST_DIR}/stb_impl.c)
target_link_libraries(web_stb PUBLIC web_headers)
add_library(PkgConfig::STB ALIAS web_stb)

add_library(web_gl INTERFACE)
target_include_directories(web_gl SYSTEM INTERFACE ${CMAKE_CURRENT_LIST_DIR}/include)
add_library(PkgConfig::EPOXY ALIAS web_gl)
add_library(web_egl INTERFACE)
add_library(OpenGL::EGL ALIAS web_egl)

# Exceptions: the level loader catches the JSON parser's, with WebAssembly's own exception
# handling (Chrome 95, Firefox 100, Safari 15.2), which takes a sixth less code than
# emscripten's JavaScript unwinding and costs nothing until something throws. Tail calls: a
# task that awaits a nested one hands over to it by a tail call (no stack growth), which this
# clang emits only with WebAssembly's tail-call feature (Chrome 112, Firefox 121, Safari 18.2
# and later). Only those: clang 14 turns a call in return position that passes a struct by value
# (a Vec3) into a tail call with the struct's copy in the caller's freed stack frame, where the
# callee's own frame overwrites it (LLVM issues 66216 and 124443), so that the runner's sphere
# cast saw garbage and never hit. Optional tail calls are off; the coroutines' hand-overs are
# required ones (musttail) and stay.
# Built for size, and optimised across the whole program at link time: the page's download is
# what a phone player waits for.
add_compile_options(-flto -fwasm-exceptions -mtail-call -fno-optimize-sibling-calls
                    -Wno-deprecated-experimental-coroutine)
set(CMAKE_C_FLAGS_RELEASE "-Oz -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -DNDEBUG")
add_link_options(-flto -fwasm-exceptions -mtail-call)

# The labels' font comes from the build machine, as on the desktop (the toolchain's search
# stays inside emscripten's own tree otherwise).
find_file(DEFAULT_FONT_FILE DejaVuSans.ttf PATHS ${WEB_HOST_PREFIX}/share/fonts/truetype/dejavu REQUIRED
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
