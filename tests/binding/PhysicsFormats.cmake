# The physics puzzle mode's descriptions: entities, joints, bodies and shapes, the physics scene document.
game_add_test(binding_physics_format_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/EntityFormatTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/JointFormatTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BodyFormatTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PhysicsSceneFormatTest.cpp
  LIBS binding
  LABELS binding)
