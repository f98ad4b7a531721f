# Fails when a source file includes a header of a folder that lies above its
# own in the folder order (libraries depend only downward).
#   cmake -DSOURCE_DIR=<tree> "-DFOLDERS=numlib;numlib/sp;..." -P check_layering.cmake
# FOLDERS lists the library folders lowest first. A file belongs to the
# deepest listed folder that holds it (app/main/main.cpp to app).
# The deepest of FOLDERS that path lies in, or "" when none.
function(deepest_folder path result)
  set(found "")
  foreach(candidate IN LISTS FOLDERS)
    string(LENGTH "${candidate}/" n)
    string(SUBSTRING "${path}" 0 ${n} head)
    string(LENGTH "${found}" found_length)
    if(head STREQUAL "${candidate}/" AND n GREATER found_length)
      set(found ${candidate})
    endif()
  endforeach()
  set(${result} "${found}" PARENT_SCOPE)
endfunction()

list(LENGTH FOLDERS count)
set(faults "")
foreach(folder IN LISTS FOLDERS)
  list(FIND FOLDERS ${folder} own_rank)
  file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp
       ${SOURCE_DIR}/${folder}/*.l ${SOURCE_DIR}/${folder}/*.y)
  foreach(file IN LISTS files)
    file(RELATIVE_PATH rel ${SOURCE_DIR} ${file})
    # The file's own folder: the deepest listed folder it lies in.
    deepest_folder("${rel}" home)
    if(NOT home STREQUAL folder)
      continue()
    endif()
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" target "${line}")
      # The included header's folder: the deepest listed folder it names.
      deepest_folder("${target}" target_folder)
      if(target_folder STREQUAL "")
        continue()
      endif()
      list(FIND FOLDERS ${target_folder} rank)
      if(rank GREATER own_rank)
        string(APPEND faults "  ${rel} includes \"${target}\" (${target_folder} lies above ${folder})\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "Includes that go up the folder order:\n${faults}")
endif()
message(STATUS "No include goes up the folder order (${count} folders).")
