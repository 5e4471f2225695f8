/*
 * Maps the "vector" element to the page list and loads the document.
 */
#include "HistoryFormat.h"

#include "XmlDocument.h"

void DeclareSchema(MemberTiXmlBinding<THistoryCommics>& schema)
{
    schema.AddMember("vector", &THistoryCommics::pages);
}

bool LoadHistoryCommics(const char* path, THistoryCommics* history)
{
    return LoadXmlDocument(path, kHistoryRoot, history);
}
