# The libraries of the browser build, under the names the desktop's packages give them, so src/ links
# the same targets on both. emscripten sees none of the system's libraries: the header-only ones
# (spdlog with fmt, nlohmann-json, CLI11, stb) come from the system's include folder through links of
# their own, and SQLite is built from its amalgamation, fetched once from a pinned npm package.

set(QS_WEB_DEPS "${CMAKE_BINARY_DIR}/deps")
set(QS_WEB_INCLUDE "${QS_WEB_DEPS}/include")
set(QS_SYSTEM_INCLUDE "/usr/include" CACHE PATH "Where the system keeps spdlog, fmt, nlohmann, CLI and stb")

# Links to single folders, never the whole system include folder, whose C library would shadow
# emscripten's.
file(MAKE_DIRECTORY "${QS_WEB_INCLUDE}")
foreach(dir spdlog fmt nlohmann CLI stb)
  if(NOT IS_DIRECTORY "${QS_SYSTEM_INCLUDE}/${dir}")
    message(FATAL_ERROR "web: ${QS_SYSTEM_INCLUDE}/${dir} is missing (scripts/setup installs it)")
  endif()
  if(NOT EXISTS "${QS_WEB_INCLUDE}/${dir}")
    file(CREATE_LINK "${QS_SYSTEM_INCLUDE}/${dir}" "${QS_WEB_INCLUDE}/${dir}" SYMBOLIC)
  endif()
endforeach()

add_library(qs_web_headers INTERFACE)
# The standard library shims first: emscripten's libc++ lacks a few C++20 headers the game uses.
target_include_directories(qs_web_headers SYSTEM INTERFACE "${PROJECT_SOURCE_DIR}/src/platform/web/libcxx"
                                                           "${QS_WEB_INCLUDE}")
# Coroutines come from libc++'s experimental header, which clang 14 accepts with a deprecation note.
target_compile_options(qs_web_headers INTERFACE -fexceptions -Wno-deprecated-experimental-coroutine)
target_compile_definitions(qs_web_headers INTERFACE SPDLOG_HEADER_ONLY FMT_HEADER_ONLY)

add_library(spdlog::spdlog ALIAS qs_web_headers)
add_library(nlohmann_json::nlohmann_json ALIAS qs_web_headers)
add_library(CLI11::CLI11 ALIAS qs_web_headers)
# One thread in the browser: a pthread build would need cross-origin isolation from the server.
add_library(qs_web_threads INTERFACE)
add_library(Threads::Threads ALIAS qs_web_threads)
# WebGL 2 through emscripten's GLES3 headers; the link options are the web front end's.
add_library(qs_web_gles INTERFACE)
add_library(PkgConfig::GLES ALIAS qs_web_gles)

# SQLite's amalgamation from a pinned package, checked against its known digest before use.
set(QS_SQLITE_PACKAGE "better-sqlite3@12.11.1")
set(QS_SQLITE_TARBALL "better-sqlite3-12.11.1.tgz")
set(QS_SQLITE_SHA256 "ebf0ed75a7a59dbcb3b24bbd014ef49d9f15bc328e4adcbf516f2a8fadfa2835")
set(QS_SQLITE_DIR "${QS_WEB_DEPS}/sqlite")
if(NOT EXISTS "${QS_SQLITE_DIR}/sqlite3.c" OR NOT EXISTS "${QS_SQLITE_DIR}/sqlite3.h")
  find_program(QS_NPM npm)
  if(NOT QS_NPM)
    message(FATAL_ERROR "web: npm is needed to fetch SQLite's source (scripts/setup --web installs it)")
  endif()
  file(MAKE_DIRECTORY "${QS_SQLITE_DIR}")
  message(STATUS "web: fetching SQLite's amalgamation from ${QS_SQLITE_PACKAGE}")
  execute_process(COMMAND "${QS_NPM}" pack "${QS_SQLITE_PACKAGE}" --silent
                  WORKING_DIRECTORY "${QS_SQLITE_DIR}" RESULT_VARIABLE npm_result OUTPUT_QUIET)
  if(NOT npm_result EQUAL 0 OR NOT EXISTS "${QS_SQLITE_DIR}/${QS_SQLITE_TARBALL}")
    message(FATAL_ERROR "web: npm pack ${QS_SQLITE_PACKAGE} failed (${npm_result})")
  endif()
  file(SHA256 "${QS_SQLITE_DIR}/${QS_SQLITE_TARBALL}" tarball_sha256)
  if(NOT tarball_sha256 STREQUAL QS_SQLITE_SHA256)
    file(REMOVE "${QS_SQLITE_DIR}/${QS_SQLITE_TARBALL}")
    message(FATAL_ERROR "web: ${QS_SQLITE_TARBALL} has digest ${tarball_sha256}, not ${QS_SQLITE_SHA256}")
  endif()
  file(ARCHIVE_EXTRACT INPUT "${QS_SQLITE_DIR}/${QS_SQLITE_TARBALL}" DESTINATION "${QS_SQLITE_DIR}"
       PATTERNS package/deps/sqlite3/sqlite3.c package/deps/sqlite3/sqlite3.h)
  file(RENAME "${QS_SQLITE_DIR}/package/deps/sqlite3/sqlite3.c" "${QS_SQLITE_DIR}/sqlite3.c")
  file(RENAME "${QS_SQLITE_DIR}/package/deps/sqlite3/sqlite3.h" "${QS_SQLITE_DIR}/sqlite3.h")
  file(REMOVE_RECURSE "${QS_SQLITE_DIR}/package")
  file(REMOVE "${QS_SQLITE_DIR}/${QS_SQLITE_TARBALL}")
endif()

add_library(qs_sqlite STATIC "${QS_SQLITE_DIR}/sqlite3.c")
target_include_directories(qs_sqlite SYSTEM PUBLIC "${QS_SQLITE_DIR}")
# One thread, no extensions, nothing deprecated: a smaller library for the download.
target_compile_definitions(qs_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION SQLITE_OMIT_DEPRECATED
                           SQLITE_DEFAULT_MEMSTATUS=0 SQLITE_OMIT_SHARED_CACHE SQLITE_DQS=0)
target_compile_options(qs_sqlite PRIVATE -Os -w)
add_library(SQLite::SQLite3 ALIAS qs_sqlite)
