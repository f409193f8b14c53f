# Included by a test folder's CMakeLists.txt: adds tests/support once for the whole tree.
if(NOT TARGET tessera_test_support)
  add_subdirectory(${CMAKE_CURRENT_LIST_DIR} ${CMAKE_BINARY_DIR}/tests/support)
endif()
