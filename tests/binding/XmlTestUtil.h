#pragma once
#include <string>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include "XmlDocument.h"

// Parses text that must be well-formed; the document owns the returned root.
inline const TiXmlElement* ParseRoot(TiXmlDocument& document, const std::string& text)
{
    document.Parse(text.c_str());
    EXPECT_FALSE(document.Error()) << text;
    return document.RootElement();
}

// The text the record is written as, under a root of the given name.
template <class T>
std::string WriteRecordText(const T& record, const char* rootName = "r")
{
    TiXmlDocument document;
    BuildXmlDocument(&document, rootName, record);
    char* text = nullptr;
    int length = 0;
    EXPECT_TRUE(SaveDocumentToBuffer(document, &text, &length));
    std::string out(text ? text : "", text ? static_cast<size_t>(length) : 0);
    delete[] text;
    return out;
}

// Reads the text's root into the record; returns ReadXmlInto's result.
template <class T>
bool ReadRecordText(const std::string& text, T* record)
{
    TiXmlDocument document;
    const TiXmlElement* root = ParseRoot(document, text);
    return root && ReadXmlInto(*root, record);
}
