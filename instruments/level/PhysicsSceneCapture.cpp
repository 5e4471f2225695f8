/*
 * Captures the running level into a local scene, then turns that into text.
 */
#include "PhysicsSceneCapture.h"

bool SavePhysicsSceneToBuffer(char** text, int* length)
{
    if (!text || !length) return false;
    TB2Scene scene;
    CapturePhysicsScene(&scene);
    return PhysicsSceneToBuffer(scene, text, length);
}
