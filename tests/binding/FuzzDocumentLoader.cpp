// Feeds arbitrary bytes to the document loader, served as the file-system module's copy of a document whose
// record has a member of every kind. What loads is written back and must read back with the same structure.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BasicTypeBindings.h"
#include "VfsInterface.h"
#include "XmlDocument.h"

namespace {

enum class FuzzKind { Zero = 0, One = 1 };

struct FuzzItem {
    int a = 0;           // required
    std::string b;       // optional
    hgeVector pos;       // optional
    bool operator==(const FuzzItem&) const = default;
};

struct FuzzRecord {
    void* id = nullptr;           // attribute, required
    float weight = 0.0f;          // attribute, optional
    FuzzKind shape = FuzzKind::Zero;  // attribute, optional
    std::string name;             // required
    int count = 0;                // optional
    unsigned int mask = 0;        // optional
    short delta = 0;              // optional
    unsigned short level = 0;     // optional
    bool flag = false;            // optional
    float scale = 0.0f;           // optional
    FuzzKind kind = FuzzKind::Zero;  // optional
    b2Body* body = nullptr;       // optional
    FuzzItem item;                // nested record, optional
    TRECT rect;                   // nested record, required
    b2Mat22 matrix;               // nested record of attribute records, optional
    std::vector<int> params;      // optional
    std::vector<std::string> actions;  // optional
    std::vector<FuzzItem> items;  // required
    std::vector<b2Vec2> vertices; // optional
};

}  // namespace

constexpr const char* VectorItemTag(VectorItem<FuzzItem>)
{
    return "item";
}

void DeclareSchema(MemberTiXmlBinding<FuzzItem>& schema)
{
    schema.AddMember("a", &FuzzItem::a);
    schema.AddMember("b", &FuzzItem::b).SetOptional();
    schema.AddMember("pos", &FuzzItem::pos).SetOptional();
}

void DeclareSchema(MemberTiXmlBinding<FuzzRecord>& schema)
{
    schema.AddAttribute("id", &FuzzRecord::id);
    schema.AddAttribute("weight", &FuzzRecord::weight).SetOptional();
    schema.AddAttribute("shape", &FuzzRecord::shape).SetOptional();
    schema.AddMember("name", &FuzzRecord::name);
    schema.AddMember("count", &FuzzRecord::count).SetOptional();
    schema.AddMember("mask", &FuzzRecord::mask).SetOptional();
    schema.AddMember("delta", &FuzzRecord::delta).SetOptional();
    schema.AddMember("level", &FuzzRecord::level).SetOptional();
    schema.AddMember("flag", &FuzzRecord::flag).SetOptional();
    schema.AddMember("scale", &FuzzRecord::scale).SetOptional();
    schema.AddMember("kind", &FuzzRecord::kind).SetOptional();
    schema.AddMember("body", &FuzzRecord::body).SetOptional();
    schema.AddMember("item", &FuzzRecord::item).SetOptional();
    schema.AddMember("rect", &FuzzRecord::rect);
    schema.AddMember("matrix", &FuzzRecord::matrix).SetOptional();
    schema.AddMember("params", &FuzzRecord::params).SetOptional();
    schema.AddMember("actions", &FuzzRecord::actions).SetOptional();
    schema.AddMember("items", &FuzzRecord::items);
    schema.AddMember("vertices", &FuzzRecord::vertices).SetOptional();
}

namespace {

const char* const kFuzzPath = "fuzz/no-such-folder/input.xml";  // never on disk: the module's copy is read
std::string g_served;

void* ServeLoad(const char* path, DWORD* size)
{
    if (std::strcmp(path, kFuzzPath) != 0) return nullptr;
    char* buffer = static_cast<char*>(std::malloc(g_served.size() + 1));
    std::memcpy(buffer, g_served.data(), g_served.size());
    buffer[g_served.size()] = 0;
    if (size) *size = static_cast<DWORD>(g_served.size());
    return buffer;
}

void ServeFree(void** buffer)
{
    std::free(*buffer);
    *buffer = nullptr;
}

VfsInterface g_servingVfs = {ServeLoad, nullptr, ServeFree, nullptr, nullptr, nullptr, nullptr};

// Strict UTF-8. The written declaration carries no encoding, which TinyXML reads as UTF-8: a text that is not
// UTF-8 can swallow the '<' after it, so only UTF-8 texts are expected to come back whole.
bool IsUtf8(const std::string& s)
{
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        size_t n;
        if (c < 0x80)
            n = 0;
        else if (c >= 0xC2 && c <= 0xDF)
            n = 1;
        else if (c >= 0xE0 && c <= 0xEF)
            n = 2;
        else if (c >= 0xF0 && c <= 0xF4)
            n = 3;
        else
            return false;
        if (s.size() - i <= n) return false;
        for (size_t k = 1; k <= n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n + 1;
    }
    return true;
}

bool TextsAreUtf8(const FuzzRecord& r)
{
    if (!IsUtf8(r.name) || !IsUtf8(r.item.b)) return false;
    for (const std::string& a : r.actions)
        if (!IsUtf8(a)) return false;
    for (const FuzzItem& i : r.items)
        if (!IsUtf8(i.b)) return false;
    return true;
}

void Check(bool condition)
{
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    g_Vfs = &g_servingVfs;
    g_served.assign(reinterpret_cast<const char*>(data), size);

    FuzzRecord record;
    if (!LoadXmlDocument(kFuzzPath, "Fuzz", &record)) return 0;
    TiXmlDocument whole;
    LoadXmlFromVfs(kFuzzPath, &whole);
    if (!TextsAreUtf8(record)) return 0;

    // Whatever was read writes out as a complete record and reads back with the same structure.
    TiXmlDocument document;
    BuildXmlDocument(&document, "Fuzz", record);
    char* text = nullptr;
    int length = 0;
    Check(SaveDocumentToBuffer(document, &text, &length) && text);
    g_served.assign(text, static_cast<size_t>(length));
    delete[] text;

    FuzzRecord back;
    Check(LoadXmlFile(kFuzzPath, &document));
    const TiXmlElement* root = FindDocumentRoot(document, "Fuzz");
    Check(root && ReadXmlInto(*root, &back));
    Check(back.id == record.id && back.rect == record.rect && back.items.size() == record.items.size());
    for (size_t i = 0; i < back.items.size(); ++i) Check(back.items[i].a == record.items[i].a);
    Check(back.params == record.params && back.actions.size() == record.actions.size());
    Check(back.vertices.size() == record.vertices.size() && back.count == record.count &&
          back.mask == record.mask && back.delta == record.delta && back.level == record.level &&
          back.flag == record.flag && back.kind == record.kind && back.body == record.body &&
          back.shape == record.shape);
    return 0;
}
