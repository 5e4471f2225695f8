#pragma once
// A scalar or string held as the text of its element.
#include <string>

#include "ScalarText.h"
#include "TiXmlBinding.h"

template <class T>
class GenericTiXmlBinding final : public TiXmlBinding<T> {
public:
    // Never fails: missing or unconvertible text gives the empty value.
    bool LoadFromElement(const TiXmlElement& element, T* value) const override
    {
        const TiXmlNode* first = element.FirstChild();
        const TiXmlText* text = first ? first->ToText() : nullptr;
        if constexpr (std::is_same_v<T, std::string>)
            *value = text ? text->ValueStr() : std::string();
        else
            TextToValue(text ? text->Value() : "", value);
        return true;
    }

    bool StoreToElement(TiXmlElement* element, const T& value) const override
    {
        element->LinkEndChild(new TiXmlText(ValueToText(value)));
        return true;
    }
};
