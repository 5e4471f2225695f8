// Arbitrary text as a resource script, and as the scripts it includes, parsed into a set without a device.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ResourceScript.h"
#include "StringTable.h"
#include "hgeResourceManager.h"

namespace {

class FuzzHost final : public ScriptHost {
public:
    std::string text;
    bool Load(const char*, std::string& out) override
    {
        out = text;
        return true;
    }
    void Log(const char*) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzHost host;
    host.text.assign(reinterpret_cast<const char*>(data), size);
    {
        // Every include names the same text, so include chains and cycles come from the input itself.
        hgeResourceManager rm("main.res", host);
        for (int kind = 0; kind < ResKind::Count; ++kind) (void)rm.Count(kind);
    }
    StringTable table("table", host);
    (void)table.Size();
    return 0;
}
