# Tests of the drawing services: sprite drawing, the scene background, the draw queue, the animation manager.
game_add_test(app_draw_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/AnimationDeclarationTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AnimationManagerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SampleAnimationStripTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PresentTestUtil.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SceneBackgroundTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScrollingStripTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SpriteDrawQueueTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SpriteDrawingTest.cpp
  LIBS app_draw PkgConfig::SDL2
  LABELS app)

# The placeholders of the hidden-object world and the puzzle mode, installed as their start-up will.
game_add_test(app_draw_hooks_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/WorldDrawHooksTest.cpp
  LIBS adventure instruments
  LABELS app)
