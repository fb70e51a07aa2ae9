# The version of a build, from the project's version and git, run as
#   cmake -DSOURCE_DIR=... -DPROJECT_VERSION=1.0.0 -DOUTPUT_DIR=... -P version_from_git.cmake
# at configure time and at every build, so that a new commit gives a new
# version without configuring again. Releases are tagged vX.Y.Z:
#   at the release's tag            1.0.0
#   N commits after it              1.0.0+N.gHASH
#   before the project's version    1.1.0~N.gHASH  (N commits after the last
#   is tagged                                       tag, or in all, when none)
# Debian orders these as they were made: ~ before the release, + after it,
# and N as a number. Without git (a tarball) the version is the project's.
# It writes, each only when its content changes (so nothing is rebuilt
# for nothing):
#   OUTPUT_DIR/program_version.inc  the version as a C++ string literal
#   OUTPUT_DIR/build_version.cmake  DEMO_BUILD_VERSION and DEMO_SOURCE_DATE_EPOCH
#                                   (the last commit's time), for packing
cmake_minimum_required(VERSION 3.25)

function(git output)
  execute_process(COMMAND git -C ${SOURCE_DIR} ${ARGN} RESULT_VARIABLE failed
                  OUTPUT_VARIABLE out ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(failed)
    set(${output} "" PARENT_SCOPE)
  else()
    set(${output} "${out}" PARENT_SCOPE)
  endif()
endfunction()

set(version ${PROJECT_VERSION})
set(epoch "")
git(hash rev-parse --short=7 HEAD)
if(hash)
  git(epoch log -1 --format=%ct HEAD)
  git(described describe --tags --match "v[0-9]*" --long --abbrev=7 HEAD)
  if(described MATCHES "^v([0-9][0-9.]*)-([0-9]+)-g([0-9a-f]+)$")
    set(tagged ${CMAKE_MATCH_1})
    set(since ${CMAKE_MATCH_2})
  else()
    set(tagged "")
    git(since rev-list --count HEAD)
  endif()
  if(tagged VERSION_EQUAL PROJECT_VERSION AND since EQUAL 0)
    set(version ${PROJECT_VERSION})
  elseif(tagged VERSION_EQUAL PROJECT_VERSION)
    set(version ${PROJECT_VERSION}+${since}.g${hash})
  else()
    set(version ${PROJECT_VERSION}~${since}.g${hash})
  endif()
endif()

function(write_if_changed file content)
  if(EXISTS ${file})
    file(READ ${file} old)
    if(old STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE ${file} "${content}")
endfunction()

write_if_changed(${OUTPUT_DIR}/program_version.inc "\"${version}\"\n")
write_if_changed(${OUTPUT_DIR}/build_version.cmake
                 "set(DEMO_BUILD_VERSION \"${version}\")\nset(DEMO_SOURCE_DATE_EPOCH \"${epoch}\")\n")
