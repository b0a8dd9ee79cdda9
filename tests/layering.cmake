# The house's arrows point down: a file of a layer includes headers of its own layer and
# of the layers below it, never of one above. Run by ctest (cmake -DSRC=<src> -P this);
# it fails naming every file and include that points up.
#
#   platform < core < battlefield < menus < projectiles, effects < units < app
#
# The battlefield reaches units only through the behaviour interface (the by-name messages
# and calls of the skeleton) and the music through the core's link to it.
cmake_minimum_required(VERSION 3.25)

set(ranks platform 0 core 1 battlefield 2 menus 3 projectiles 4 effects 4 units 5 app 6)
list(LENGTH ranks n)
math(EXPR last "${n} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET ranks ${i} layer)
  list(GET ranks ${j} rank)
  set(rank_${layer} ${rank})
  list(APPEND layers ${layer})
endforeach()

# Includes that still point up for now, each until the change that removes it lands:
# "file|header". An exception that is no longer needed fails too, so none outlives its use.
set(temporary "")

set(faults "")
set(used "")
foreach(layer ${layers})
  file(GLOB_RECURSE files RELATIVE ${SRC} ${SRC}/${layer}/*.h ${SRC}/${layer}/*.cpp)
  foreach(f ${files})
    file(STRINGS ${SRC}/${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
      string(REGEX MATCH "^[^/]+" target "${header}")
      if(NOT DEFINED rank_${target})
        continue()
      endif()
      if(rank_${target} GREATER rank_${layer})
        if("${f}|${header}" IN_LIST temporary)
          list(APPEND used "${f}|${header}")
        else()
          string(APPEND faults "\n  src/${f} includes \"${header}\": ${layer} may not include ${target}")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

foreach(e ${temporary})
  if(NOT e IN_LIST used)
    string(REPLACE "|" " → " shown "${e}")
    string(APPEND faults "\n  the exception ${shown} is no longer needed: remove it from tests/layering.cmake")
  endif()
endforeach()

if(faults)
  message(FATAL_ERROR "includes that point up the layers:${faults}")
endif()
message(STATUS "every include points down the layers")
