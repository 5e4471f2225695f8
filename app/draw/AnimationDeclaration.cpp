/*
 * Turns a declaration's XML into a script path and part names, and on first use into part pointers
 * owned by the opened resource set. LoadFile has to succeed before Open, which reads both. Release
 * drops the pointers together with the set, and a later Open looks them up again.
 */
#include "AnimationDeclaration.h"

#include <tinyxml.h>

#include "FrameAnimation.h"
#include "XmlDocument.h"
#include "hgeResourceManager.h"

// Defined here because destroying the unique_ptr needs the complete hgeResourceManager, which the
// header only forward-declares.
AnimationDeclaration::AnimationDeclaration() = default;
AnimationDeclaration::~AnimationDeclaration() = default;

bool AnimationDeclaration::LoadFile(const char* path)
{
    TiXmlDocument document;
    if (!LoadXmlFromVfs(path, &document)) return false;
    const TiXmlElement* root = document.FirstChildElement("Animation");
    const TiXmlElement* resource = root ? root->FirstChildElement("Resource") : nullptr;
    const char* script = resource ? resource->Attribute("path") : nullptr;
    if (!script) return false;
    resourceScript = script;
    for (const TiXmlElement* part = resource->FirstChildElement("part"); part;
         part = part->NextSiblingElement("part")) {
        const TiXmlElement* partName = part->FirstChildElement("name");
        const char* text = partName ? partName->GetText() : nullptr;
        if (text && *text) partNames.emplace_back(text);
    }
    return !partNames.empty();
}

void AnimationDeclaration::Open()
{
    if (resources) return;
    resources = std::make_unique<hgeResourceManager>(resourceScript.c_str());
    parts_.clear();
    for (const std::string& partName : partNames) {
        FrameAnimation* part = resources->GetAnimation(partName.c_str());
        // A missing part is kept as null so that indexes stay in step with partNames.
        parts_.push_back(part);
        if (!part) continue;
        part->GetTextureRect(&frameX, &frameY, &frameWidth, &frameHeight);
        part->Play();
    }
    opened = true;
}

void AnimationDeclaration::Release()
{
    parts_.clear();
    resources.reset();
    opened = false;
}

FrameAnimation* AnimationDeclaration::Part(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= parts_.size()) return nullptr;
    return parts_[static_cast<size_t>(index)];
}
