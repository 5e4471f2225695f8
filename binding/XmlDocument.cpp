#include "XmlDocument.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "DataPath.h"
#include "VfsInterface.h"

namespace {

// TinyXML steps over the terminating zero when a text ends inside a multi-byte UTF-8 sequence and reads on
// past the buffer; the texts it parses get this many zeros behind them.
constexpr size_t kParsePadding = 8;

// TinyXML parses and frees elements recursively, so a document nested some ten thousand deep overflows the
// stack. No data document comes near this depth.
constexpr int kMaxNesting = 1000;

// Whether the elements of the text nest deeper than the limit. Follows TinyXML's reading of comments, CDATA,
// declarations and quoted attribute values, so an element it would parse is never hidden from the count.
bool NestsTooDeep(const std::string& text, int limit)
{
    const char* p = text.c_str();
    int depth = 0;
    auto skipPast = [&p](const char* end) {
        const char* found = std::strstr(p, end);
        p = found ? found + std::strlen(end) : p + std::strlen(p);
    };
    while (*p) {
        if (*p != '<') {
            ++p;
            continue;
        }
        if (std::strncmp(p, "<!--", 4) == 0) {
            p += 4;
            skipPast("-->");
        } else if (std::strncmp(p, "<![CDATA[", 9) == 0) {
            p += 9;
            skipPast("]]>");
        } else if (p[1] == '!' || p[1] == '?') {
            p += 2;
            skipPast(">");
        } else if (p[1] == '/') {
            p += 2;
            skipPast(">");
            if (depth > 0) --depth;
        } else {
            // A start tag: to its '>' outside quoted values; "/>" closes it at once.
            ++p;
            char quote = 0;
            char last = 0;
            while (*p && (quote || *p != '>')) {
                if (quote) {
                    if (*p == quote) quote = 0;
                } else if (*p == '"' || *p == '\'') {
                    quote = *p;
                }
                last = *p++;
            }
            if (*p) ++p;
            if (last != '/' && ++depth > limit) return true;
        }
    }
    return false;
}

// A document that parsed with an error may still hold the part read before it; such a document has no root.
bool ParseText(std::string& text, TiXmlDocument* document)
{
    document->Clear();
    document->ClearError();
    // The text ends at its first zero, for TinyXML too (which could otherwise step over it).
    text.resize(std::strlen(text.c_str()));
    if (NestsTooDeep(text, kMaxNesting)) return false;
    text.append(kParsePadding, '\0');
    document->Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    if (document->Error()) {
        document->Clear();
        return false;
    }
    return true;
}

// Line ends as TinyXML's own file loading leaves them: CR LF and a lone CR become LF.
void NormalizeLineEnds(std::string& text)
{
    size_t out = 0;
    for (size_t in = 0; in < text.size(); ++in) {
        if (text[in] == '\r') {
            text[out++] = '\n';
            if (in + 1 < text.size() && text[in + 1] == '\n') ++in;
        } else {
            text[out++] = text[in];
        }
    }
    text.resize(out);
}

// The file read whole; only a regular file (a folder or a device has no size to read).
bool ReadRegularFile(const std::string& path, std::string* bytes)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    struct stat st;
    bool ok = fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode);
    if (ok) {
        bytes->resize(static_cast<size_t>(st.st_size));
        size_t got = bytes->empty() ? 0 : std::fread(bytes->data(), 1, bytes->size(), file);
        bytes->resize(got);
        ok = !std::ferror(file);
    }
    std::fclose(file);
    return ok;
}

bool LoadFromDisk(const char* path, TiXmlDocument* document)
{
    const std::string real = ResolveDataPath(path);
    std::string text;
    if (real.empty() || !ReadRegularFile(real, &text)) return false;
    NormalizeLineEnds(text);
    return ParseText(text, document);
}

// The path to write a data file to: the existing file of that name in any letter case, else the new name in
// the existing folder. Empty for a path that leaves the data root.
std::string ResolveWritePath(const char* path)
{
    std::string norm;
    if (!NormalizeDataPath(path, norm)) return std::string();
    std::string existing = ResolveDataPath(norm);
    if (!existing.empty()) return existing;
    const size_t slash = norm.rfind('/');
    if (slash == std::string::npos) return norm;
    std::string folder = ResolveDataPath(norm.substr(0, slash));
    if (folder.empty()) return std::string();
    return folder + norm.substr(slash);
}

}  // namespace

bool LoadXmlFile(const char* path, TiXmlDocument* document)
{
    if (!path || !document) return false;
    try {
        if (LoadFromDisk(path, document) && document->RootElement()) return true;
        // Missing or broken on disk: the module's copy (the pack) stands in.
        return LoadXmlFromVfs(path, document) && document->RootElement();
    } catch (const std::exception&) {
        document->Clear();
        return false;
    }
}

bool DataFilePresent(const char* path)
{
    if (!path) return false;
    const std::string real = ResolveDataPath(path);
    struct stat info {};
    if (!real.empty() && stat(real.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return true;
    if (!g_Vfs || !g_Vfs->LoadFile) return false;
    void* buffer = g_Vfs->LoadFile(path, nullptr);
    if (!buffer) return false;
    if (g_Vfs->FreeFile) g_Vfs->FreeFile(&buffer);
    return true;
}

bool LoadXmlFromVfs(const char* path, TiXmlDocument* document)
{
    if (!path || !document || !g_Vfs || !g_Vfs->LoadFile) return false;
    void* buffer = g_Vfs->LoadFile(path, nullptr);
    if (!buffer) return false;
    try {
        std::string text(static_cast<const char*>(buffer));
        ParseText(text, document);
    } catch (const std::exception&) {
        document->Clear();
    }
    if (g_Vfs->FreeFile) g_Vfs->FreeFile(&buffer);
    return true;
}

bool ParseXmlText(const char* text, TiXmlDocument* document)
{
    if (!document) return false;
    document->Clear();
    if (!text) return false;
    try {
        std::string copy(text);
        if (ParseText(copy, document) && document->RootElement()) return true;
    } catch (const std::exception&) {
    }
    document->Clear();
    return false;
}

const TiXmlElement* FindDocumentRoot(const TiXmlDocument& document, std::string_view rootName)
{
    const TiXmlElement* root = document.RootElement();
    if (!root || root->ValueStr() != rootName) return nullptr;
    return root;
}

TiXmlElement* StartXmlDocument(TiXmlDocument* document, const char* rootName)
{
    document->Clear();
    document->LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    return static_cast<TiXmlElement*>(document->LinkEndChild(new TiXmlElement(rootName ? rootName : "")));
}

bool SaveXmlFile(const TiXmlDocument& document, const char* path)
{
    if (!path) return false;
    const std::string target = ResolveWritePath(path);
    if (target.empty()) return false;
    return SaveXmlFileAt(document, target);
}

bool LoadUserXmlFile(const char* path, TiXmlDocument* document)
{
    if (!path || !*path || !document) return false;
    try {
        std::string text;
        if (!ReadRegularFile(path, &text)) return false;
        NormalizeLineEnds(text);
        return ParseText(text, document) && document->RootElement();
    } catch (const std::exception&) {
        document->Clear();
        return false;
    }
}

bool SaveXmlFileAt(const TiXmlDocument& document, const std::string& target)
{
    if (target.empty()) return false;
    std::string temp = target + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) return false;
    // mkstemp makes the file private; give it the mode the old file had, or the usual one.
    struct stat st;
    fchmod(fd, stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644);
    FILE* file = fdopen(fd, "wb");
    if (!file) {
        close(fd);
        unlink(temp.c_str());
        return false;
    }
    bool ok = document.SaveFile(file);
    ok = std::fflush(file) == 0 && ok;
    ok = fsync(fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (ok && std::rename(temp.c_str(), target.c_str()) == 0) return true;
    unlink(temp.c_str());
    return false;
}

bool SaveDocumentToBuffer(TiXmlDocument& document, char** text, int* length)
{
    if (!text || !length) return false;
    // TinyXML's own file printer into a memory stream: the same bytes as a saved file (its TiXmlPrinter lays out
    // mixed content differently), and no file of a fixed name in the working directory.
    char* stream = nullptr;
    size_t size = 0;
    FILE* file = open_memstream(&stream, &size);
    if (!file) return false;
    const bool saved = document.SaveFile(file);
    if (std::fclose(file) != 0 || !stream || size > static_cast<size_t>(INT_MAX) - 1) {
        std::free(stream);
        return false;
    }
    char* out = new (std::nothrow) char[size + 1]();
    if (!out) {
        std::free(stream);
        return false;
    }
    std::memcpy(out, stream, size);
    std::free(stream);
    *text = out;
    *length = static_cast<int>(size);
    return saved;
}
