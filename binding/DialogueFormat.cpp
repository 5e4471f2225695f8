/*
 * Declares the layouts of dialogues and promts, loads both kinds of document and answers lookups
 * on loaded promts. Dialogues come from disk or the file-system module under any root, while
 * promts come from the module alone under one fixed root.
 */
#include "DialogueFormat.h"

#include <tinyxml.h>

#include "XmlDocument.h"

void DeclareSchema(MemberTiXmlBinding<TConversation>& schema)
{
    // Every member may be missing, so an empty phrase is valid.
    schema.AddMember("image", &TConversation::image).SetOptional();
    schema.AddMember("speech", &TConversation::speech).SetOptional();
    schema.AddMember("align", &TConversation::align).SetOptional();
    schema.AddMember("type", &TConversation::type).SetOptional();
    schema.AddMember("talk_pos", &TConversation::talk_pos).SetOptional();
    schema.AddMember("time", &TConversation::time).SetOptional();
}

void DeclareSchema(MemberTiXmlBinding<TPersDialog>& schema)
{
    schema.AddMember("Conversations", &TPersDialog::Conversations).SetOptional();
}

void DeclareSchema(MemberTiXmlBinding<TPersDialogs>& schema)
{
    schema.AddMember("Resources", &TPersDialogs::Resources).SetOptional();
    schema.AddMember("Dialogs", &TPersDialogs::Dialogs).SetOptional();
}

void DeclareSchema(MemberTiXmlBinding<TPromt>& schema)
{
    // All four are required, position included: its 50, 50 default does not excuse a promt that
    // leaves it out.
    schema.AddMember("token", &TPromt::token);
    schema.AddMember("caption", &TPromt::caption);
    schema.AddMember("text", &TPromt::text);
    schema.AddMember("position", &TPromt::position);
}

bool LoadPersDialogs(const char* path, TPersDialogs* dialogs)
{
    if (!dialogs) return false;
    TiXmlDocument document;
    if (!LoadXmlFile(path, &document)) return false;
    const TiXmlElement* root = document.RootElement();
    if (!root) return false;
    // From here the load counts as done however much the read fills in; false is kept for a null
    // record, an unobtainable document or one without a root.
    ReadDataFileInto(path, *root, dialogs);
    return true;
}

bool LoadPromts(const char* path, std::vector<TPromt>* promts)
{
    if (!promts) return false;
    // Emptied before the file is tried, so a failed load cannot leave an earlier block's promts in
    // the list.
    promts->clear();
    TiXmlDocument document;
    if (!LoadXmlFromVfs(path, &document)) return false;
    const TiXmlElement* root = FindDocumentRoot(document, kPromtsRoot);
    if (!root) return false;
    // Straight into the block's list: a failing promt stays in it, with the ones before.
    ReadDataFileInto(path, *root, promts);
    return true;
}

const TPromt* FindPromt(const std::vector<TPromt>& promts, std::string_view token)
{
    // With duplicate tokens the earliest wins. The result points into the caller's vector and dies
    // when that vector is reloaded or grows.
    for (const TPromt& promt : promts)
        if (promt.token == token) return &promt;
    return nullptr;
}

std::string PromtShownKey(std::string_view blockName, int subLocation, int gameIndex, std::string_view token)
{
    // Block "Hall", sub-location 2, game 0 and token "start" give "Hall_2_0_start". Profiles store
    // this text, so another format would make promts already shown count as new.
    std::string key(blockName);
    key += '_';
    key += std::to_string(subLocation);
    key += '_';
    key += std::to_string(gameIndex);
    key += '_';
    key += token;
    return key;
}
