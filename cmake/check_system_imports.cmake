# Fails unless EXE is a 32-bit Windows GUI program that imports nothing but
# the system's own DLLs, so that it runs on a bare system.
# Usage: cmake -DEXE=path -DOBJDUMP=path -P check_system_imports.cmake
cmake_minimum_required(VERSION 3.20)

set(KELVARIN_SYSTEM_DLLS kernel32.dll user32.dll gdi32.dll comdlg32.dll msvcrt.dll)

execute_process(COMMAND ${OBJDUMP} -p ${EXE}
                OUTPUT_VARIABLE headers RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} cannot read ${EXE}: ${errors}")
endif()
if(NOT headers MATCHES "file format pei-i386")
  message(FATAL_ERROR "${EXE} is not a 32-bit Windows executable")
endif()
if(NOT headers MATCHES "Magic[ \t]+010b")
  message(FATAL_ERROR "${EXE} is not a PE32 image")
endif()
if(NOT headers MATCHES "Subsystem[ \t]+00000002")
  message(FATAL_ERROR "${EXE} is not a Windows GUI program")
endif()

string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${headers}")
if(NOT imports)
  message(FATAL_ERROR "${EXE} shows no imported DLL; the check cannot tell what it needs")
endif()
set(names "")
foreach(entry IN LISTS imports)
  string(REGEX REPLACE "DLL Name: " "" dll "${entry}")
  string(STRIP "${dll}" dll)
  string(TOLOWER "${dll}" dll)
  list(APPEND names ${dll})
  if(NOT dll IN_LIST KELVARIN_SYSTEM_DLLS)
    message(FATAL_ERROR "${EXE} imports ${dll}, which is not a system DLL")
  endif()
endforeach()
list(JOIN names ", " shown)
message(STATUS "${EXE}: PE32 GUI program importing ${shown}")
