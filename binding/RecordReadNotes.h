#pragma once
// What a read of records passed over, noted by the reader itself as it goes (the one forward pass that loads),
// so that a data file can be named in the log with what its read lost. A read keeps its behaviour: members out
// of order are still reset and skipped as the schema order decides; the notes only say so. Notes are kept per
// thread, since the loader thread reads records while the main thread may read others.
#include <string>
#include <vector>

#include <tinyxml.h>

// Why the first child a record left unread was not read.
enum class UnreadReason {
    NoMember,     // no member of the record has that name
    OutOfOrder,   // its member comes before the member of the child read just before it
    Repeated,     // a second element of a member already read
    NotReadable,  // its member's content could not be read
};

class RecordReadNotes {
public:
    // Becomes the notes of this thread's reads until it goes.
    RecordReadNotes();
    ~RecordReadNotes();
    RecordReadNotes(const RecordReadNotes&) = delete;
    RecordReadNotes& operator=(const RecordReadNotes&) = delete;

    // The notes of this thread's read in progress; null when no read takes notes.
    static RecordReadNotes* Active();

    // The record read, leaving the children from `first` on unread; `before` is the last child a member took.
    void NoteUnread(const TiXmlElement& record, const TiXmlElement& first, const TiXmlElement* before,
                    UnreadReason why);
    // The record failed at its required member `tag`: `found` stood in its place (null when no child was left),
    // or was its element and could not be read (`unreadable`).
    void NoteMissing(const TiXmlElement& record, const char* tag, const TiXmlElement* found, bool unreadable);
    // A list failed at an item that could not be read; its member keeps what it held.
    void NoteListItem(const TiXmlElement& list, const TiXmlElement& item);

    const std::vector<std::string>& Problems() const { return problems_; }
    // One line naming the file and what its read passed over; empty when it passed over nothing.
    std::string LineFor(const std::string& path) const;
    // Writes that line to the data log, when there is one.
    void LogFor(const char* path) const;

private:
    std::vector<std::string> problems_;
    RecordReadNotes* previous_ = nullptr;
};
