# Shared settings of every Kronvale target: warnings, include root, unity batches, precompiled headers.

# Most of a clean build is the fixed cost of each translation unit (the Qt and GoogleTest
# headers, their template instances, the debug info of both), not our code: compiling the
# sources of a target in batches pays it once per batch. A name at file scope (static or in an
# anonymous namespace) must therefore be unique within its target. KV_UNITY=OFF builds file by
# file, to check that every source still includes what it uses.
option(KV_UNITY "Compile each target's sources in batches (unity build)" ON)
set(KV_UNITY_BATCH 8 CACHE STRING "Sources per unity batch")
# Targets to compile file by file, should one again repeat names at file scope (none today). A
# test file that opens a namespace at file scope (using namespace) keeps its tests in a namespace
# of its own, so that the directive stays out of the next file of its batch.
set(KV_UNITY_PENDING)

function(kv_setup target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC collects its garbage as soon as its heap grows by a third over a small floor; every file
    # here starts from a precompiled header of several hundred megabytes, so that runs again and
    # again. A floor of 1 GB costs each compiler a few tens of megabytes and a tenth of its time.
    target_compile_options(${target} PRIVATE --param=ggc-min-expand=400 --param=ggc-min-heapsize=1048576)
  endif()
  # moc runs only for targets that declare Qt meta-objects: the others would compile an empty
  # moc file each (a few seconds apiece with the precompiled headers) and wait for a moc step.
  get_target_property(_automoc ${target} AUTOMOC)
  if(_automoc)
    get_target_property(_sources ${target} SOURCES)
    set(_moc OFF)
    foreach(_f ${_sources})
      if(NOT IS_ABSOLUTE "${_f}")
        set(_f "${CMAKE_CURRENT_SOURCE_DIR}/${_f}")
      endif()
      if(_f MATCHES "\\.(cpp|h|cxx)$" AND EXISTS "${_f}")
        file(STRINGS "${_f}" _hit REGEX "Q_(OBJECT|GADGET|NAMESPACE)" LIMIT_COUNT 1)
        if(_hit)
          set(_moc ON)
          break()
        endif()
      endif()
    endforeach()
    set_target_properties(${target} PROPERTIES AUTOMOC ${_moc})
  endif()
  if(KV_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  if(KV_UNITY AND NOT target IN_LIST KV_UNITY_PENDING)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KV_UNITY_BATCH})
  endif()
endfunction()

# One static library per area: every .cpp of the folder (windows beside their logic).
function(kv_area target)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*/*.cpp)
  file(GLOB _hdr CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*/*.h)
  if(NOT _src)
    # An area with no code yet compiles and links nothing: it only passes its dependencies on.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${A_DEPS})
    return()
  endif()
  add_library(${target} STATIC ${_src} ${_hdr})
  kv_setup(${target})
  target_link_libraries(${target} PUBLIC ${A_DEPS})
  target_precompile_headers(${target} REUSE_FROM kv_pch)
endfunction()
