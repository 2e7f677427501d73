# cmake -DVELMAR_SOURCE=... -DWORK=... -DGENERATOR=... -P SubProjectLayout.cmake
# Writes a parent project that adds the client as a sub-project and sends
# programs to its own bin/ folder, configures it, and checks that the
# generated internal files are written to assets/ beside the program.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/parent)
file(WRITE ${WORK}/parent/CMakeLists.txt "
cmake_minimum_required(VERSION 3.25)
project(parent LANGUAGES C CXX)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY \${CMAKE_BINARY_DIR}/bin)
set(VELMAR_TESTS OFF)
set(VELMAR_BENCH OFF)
add_subdirectory(${VELMAR_SOURCE} client)
file(GENERATE OUTPUT \${CMAKE_BINARY_DIR}/layout.txt
     CONTENT \"$<TARGET_FILE_DIR:velmar>\\n\${VELMAR_ASSETS_DIR}\\n\")
")
execute_process(COMMAND ${CMAKE_COMMAND} -S ${WORK}/parent -B ${WORK}/build -G ${GENERATOR}
                RESULT_VARIABLE configured OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "the parent project does not configure:\n${out}\n${err}")
endif()
file(STRINGS ${WORK}/build/layout.txt layout)
list(GET layout 0 program_dir)
list(GET layout 1 assets_dir)
if(NOT assets_dir STREQUAL "${program_dir}/assets")
  message(FATAL_ERROR "internal files go to ${assets_dir}, the program is in ${program_dir}")
endif()
message(STATUS "program in ${program_dir}, internal files in ${assets_dir}")
