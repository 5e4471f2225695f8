#include "InstrumentLibrary.h"

#include "hgeResourceManager.h"

InstrumentLibrary* g_InstrumentLibrary = nullptr;

InstrumentLibrary::InstrumentLibrary() = default;
InstrumentLibrary::~InstrumentLibrary() = default;

void InstrumentLibrary::LoadResources(const char* path)
{
    if (!path) return;
    resources_ = std::make_unique<hgeResourceManager>(path);
}

hgeSprite* InstrumentLibrary::GetSprite(const char* name) const
{
    if (!resources_ || !name || !*name) return nullptr;
    return resources_->GetSprite(name);
}
