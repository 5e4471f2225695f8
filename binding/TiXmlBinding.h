#pragma once
// The base of every XML binding: reads a value of one type from an element and writes it into one.
#include <tinyxml.h>

#include <string>
#include <vector>

template <class T>
class TiXmlBinding {
public:
    virtual bool LoadFromElement(const TiXmlElement& element, T* value) const = 0;
    virtual bool StoreToElement(TiXmlElement* element, const T& value) const = 0;

protected:
    // Bindings are function-local statics and are never deleted through this base.
    TiXmlBinding() = default;
    TiXmlBinding(const TiXmlBinding&) = default;
    TiXmlBinding(TiXmlBinding&&) = default;
    TiXmlBinding& operator=(const TiXmlBinding&) = default;
    TiXmlBinding& operator=(TiXmlBinding&&) = default;
    ~TiXmlBinding() = default;
};

// The one binding of T (scalar, record or vector); defined in XmlBinding.h.
template <class T>
const TiXmlBinding<T>& GetBinding();

// Removes from the element, at every depth, the child elements the schema of T has no member for (and, in a
// vector, the children not named by its item tag), so that they cannot stand in the place of the members after
// them. Each one removed is described in *skipped ("<name> at line N"). Defined in XmlBinding.h.
template <class T>
void SkipUnknownElements(TiXmlElement* element, std::vector<std::string>* skipped);
