// Reading and writing a document of 10,000 records through the binding layer, beside TinyXML's bare parse and
// print of the same text as the floor.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "BasicTypeBindings.h"
#include "XmlDocument.h"

namespace {

// Shaped like a placed scene object: texts, numbers, a flag, a position and a short list.
struct TBenchObject {
    std::string name;
    int type = 0;
    int layer = 0;
    hgeVector position;
    float rotation = 0.0f;
    bool loop = false;
    float anim_idle = 0.0f;
    std::string particle;
    std::vector<int> params;
    bool hide = false;
};

}  // namespace

// The argument only selects this overload and is never read. The tag is the one
// BM_TinyXmlBuildAndPrint gives each record by hand, so the two have to change together.
constexpr const char* VectorItemTag(VectorItem<TBenchObject>)
{
    return "object";
}

// Ties each tag to a member by pointer. The hand-built tree in BM_TinyXmlBuildAndPrint repeats
// these tags in the same order, so a member added or renamed here needs the same change there, or
// the two writers no longer do comparable work.
void DeclareSchema(MemberTiXmlBinding<TBenchObject>& schema)
{
    schema.AddMember("name", &TBenchObject::name);
    schema.AddMember("type", &TBenchObject::type);
    schema.AddMember("layer", &TBenchObject::layer);
    schema.AddMember("position", &TBenchObject::position);
    schema.AddMember("rotation", &TBenchObject::rotation);
    // The members from here on may be absent. The hand-written tree uses that for loop, anim_idle,
    // particle and hide, leaving out their default values.
    schema.AddMember("loop", &TBenchObject::loop).SetOptional();
    schema.AddMember("anim_idle", &TBenchObject::anim_idle).SetOptional();
    schema.AddMember("particle", &TBenchObject::particle).SetOptional();
    schema.AddMember("params", &TBenchObject::params).SetOptional();
    schema.AddMember("hide", &TBenchObject::hide).SetOptional();
}

namespace {

constexpr int kRecords = 10000;

// Builds the records from the index alone, so every benchmark here works on the same data. Record
// 12, for example, gets type 5, layer 0, position (12.5, 15), anim_idle 1.5, the particle
// "sparkle", params 12, 13, 14, loop set and hide clear.
std::vector<TBenchObject> MakeRecords()
{
    std::vector<TBenchObject> records(kRecords);
    for (int i = 0; i < kRecords; ++i) {
        TBenchObject& r = records[i];
        r.name = "object_" + std::to_string(i);
        r.type = i % 7;
        r.layer = i % 3;
        // The remainders keep x within 0.5 to 1023.5 and y within 0 to 958.75, and the steps of a
        // half and a quarter are exact in a float.
        r.position = hgeVector(static_cast<float>(i % 1024) + 0.5f, static_cast<float>(i % 768) * 1.25f);
        r.rotation = static_cast<float>(i) * 0.001f;
        r.loop = i % 2 == 0;
        r.anim_idle = (i % 5) * 0.75f;
        // Three records in four keep an empty particle, so both the present and the absent case of
        // an optional text occur.
        if (i % 4 == 0) r.particle = "sparkle";
        r.params = {i, i + 1, i + 2};
        r.hide = i % 10 == 0;
    }
    return records;
}

const std::string& DocumentText()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // The callers ask for it before their timed loops, which keeps the building out of their
    // times.
    static const std::string text = [] {
        TiXmlDocument document;
        BuildXmlDocument(&document, "Objects", MakeRecords());
        char* buffer = nullptr;
        int length = 0;
        SaveDocumentToBuffer(document, &buffer, &length);
        // The length is passed explicitly, so the copy does not depend on a terminating zero. The
        // buffer belongs to the caller and goes back with delete[].
        std::string s(buffer, static_cast<size_t>(length));
        delete[] buffer;
        return s;
    }();
    return text;
}

void BM_TinyXmlParse(benchmark::State& state)
{
    const std::string& text = DocumentText();
    for (auto _ : state) {
        // The document lives inside the loop, so freeing its tree is timed along with the parse.
        TiXmlDocument document;
        document.Parse(text.c_str());
        benchmark::DoNotOptimize(document.RootElement());
    }
    // Both reading benchmarks report bytes of the same text, so their rates can be compared
    // directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_TinyXmlParse)->Unit(benchmark::kMillisecond);

// Does the same parse as BM_TinyXmlParse and then fills the records. The difference between the
// two times is the cost of the binding, with the making and freeing of the vector.
void BM_ReadRecords(benchmark::State& state)
{
    const std::string& text = DocumentText();
    for (auto _ : state) {
        TiXmlDocument document;
        document.Parse(text.c_str());
        std::vector<TBenchObject> records;
        // The root name has to be the one DocumentText wrote.
        const bool ok = ReadXmlInto(*FindDocumentRoot(document, "Objects"), &records);
        // The count is checked as well as the result, so a read that loses records is reported and
        // does not pass for a faster one.
        if (!ok || records.size() != kRecords) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(records.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadRecords)->Unit(benchmark::kMillisecond);

void BM_TinyXmlPrint(benchmark::State& state)
{
    // Parsed once outside the loop, so only the printing and the release of its buffer are timed.
    TiXmlDocument document;
    document.Parse(DocumentText().c_str());
    for (auto _ : state) {
        char* text = nullptr;
        int length = 0;
        SaveDocumentToBuffer(document, &text, &length);
        delete[] text;
    }
}
BENCHMARK(BM_TinyXmlPrint)->Unit(benchmark::kMillisecond);

// The same tree built with TinyXML calls by hand, then printed: the floor of writing.
void AddText(TiXmlElement* parent, const char* tag, const std::string& text)
{
    // LinkEndChild hands the node over to its parent, so nothing is deleted here; the document
    // frees the whole tree.
    auto* e = new TiXmlElement(tag);
    e->LinkEndChild(new TiXmlText(text));
    parent->LinkEndChild(e);
}

void BM_TinyXmlBuildAndPrint(benchmark::State& state)
{
    const std::vector<TBenchObject> records = MakeRecords();
    for (auto _ : state) {
        TiXmlDocument document;
        TiXmlElement* root = StartXmlDocument(&document, "Objects");
        root->SetAttribute("size", static_cast<int>(records.size()));
        for (const TBenchObject& r : records) {
            auto* o = new TiXmlElement("object");
            AddText(o, "name", r.name);
            AddText(o, "type", std::to_string(r.type));
            AddText(o, "layer", std::to_string(r.layer));
            auto* pos = new TiXmlElement("position");
            AddText(pos, "x", ValueToText(r.position.x));
            AddText(pos, "y", ValueToText(r.position.y));
            o->LinkEndChild(pos);
            AddText(o, "rotation", ValueToText(r.rotation));
            // Values at their defaults get no tag. Record 1 writes anim_idle as 0.75 but has no
            // loop, particle or hide.
            if (r.loop) AddText(o, "loop", "1");
            if (r.anim_idle != 0) AddText(o, "anim_idle", ValueToText(r.anim_idle));
            if (!r.particle.empty()) AddText(o, "particle", r.particle);
            auto* params = new TiXmlElement("params");
            params->SetAttribute("size", static_cast<int>(r.params.size()));
            for (int p : r.params) AddText(params, "param", std::to_string(p));
            o->LinkEndChild(params);
            if (r.hide) AddText(o, "hide", "1");
            root->LinkEndChild(o);
        }
        char* text = nullptr;
        int length = 0;
        SaveDocumentToBuffer(document, &text, &length);
        benchmark::DoNotOptimize(text);
        delete[] text;
    }
}
BENCHMARK(BM_TinyXmlBuildAndPrint)->Unit(benchmark::kMillisecond);

// Writes the same records and prints them the same way as BM_TinyXmlBuildAndPrint, so the
// difference between the two is what the binding adds to building the tree.
void BM_WriteRecords(benchmark::State& state)
{
    const std::vector<TBenchObject> records = MakeRecords();
    for (auto _ : state) {
        TiXmlDocument document;
        BuildXmlDocument(&document, "Objects", records);
        char* text = nullptr;
        int length = 0;
        SaveDocumentToBuffer(document, &text, &length);
        benchmark::DoNotOptimize(text);
        delete[] text;
    }
}
BENCHMARK(BM_WriteRecords)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
