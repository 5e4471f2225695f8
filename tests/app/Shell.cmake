# Tests of the shell: scene switching, the scene base, the splash scene, the frame and render functions.
game_add_test(app_shell_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/PresentTestUtil.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ShellTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HidingObjectsSceneTest.cpp
  LIBS app_shell PkgConfig::SDL2
  LABELS app
  THREADS HidingObjectsScene.* SceneSwitching.*)
add_dependencies(app_shell_tests VFS)
