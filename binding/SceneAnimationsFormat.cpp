/*
 * Binds a scene's list of animation records and loads it, turning away a null or empty path first.
 */
#include "SceneAnimationsFormat.h"

#include "XmlDocument.h"

void DeclareSchema(MemberTiXmlBinding<TSceneAnimations>& schema)
{
    schema.AddMember("Objects", &TSceneAnimations::Objects);
}

bool LoadSceneAnimations(const char* path, TSceneAnimations* list)
{
    return path && *path && LoadXmlDocument(path, kSceneAnimationsRoot, list);
}
