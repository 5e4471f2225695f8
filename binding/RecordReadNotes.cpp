/*
 * Turns what a read of XML records passed over into one line for the data log. Constructing an
 * object makes it the active one of its thread, where a reader finds it through Active(). Each
 * Note method appends one finished sentence to `problems_`, LineFor joins the first few of them,
 * and LogFor writes the result if there is one. Objects on one thread form a stack, so they must
 * go in the reverse order of their making.
 */
#include "RecordReadNotes.h"

#include "DataFileLog.h"

namespace {

// A line that names every problem of a badly broken file would be unreadable itself.
constexpr size_t kProblemsInLine = 4;
constexpr size_t kNamesInProblem = 8;

// Top of this thread's stack of notes, linked downwards through `previous_`. It owns nothing.
thread_local RecordReadNotes* t_active = nullptr;

std::string Named(const TiXmlElement& element)
{
    return "<" + element.ValueStr() + ">";
}

std::string At(const TiXmlElement& element)
{
    return Named(element) + " at line " + std::to_string(element.Row());
}

// The names of the element and of every sibling element after it.
std::string NamesFrom(const TiXmlElement& first)
{
    std::string names;
    size_t count = 0;
    // The count runs on past the limit so that the remainder can be told: ten siblings give eight
    // names and "and 2 more".
    for (const TiXmlElement* e = &first; e; e = e->NextSiblingElement(), ++count)
        if (count < kNamesInProblem) names += (names.empty() ? "" : ", ") + Named(*e);
    if (count > kNamesInProblem) names += " and " + std::to_string(count - kNamesInProblem) + " more";
    return names;
}

}  // namespace

// `previous_` is taken in the initializer, before the body replaces the active pointer.
RecordReadNotes::RecordReadNotes() : previous_(t_active)
{
    t_active = this;
}

RecordReadNotes::~RecordReadNotes()
{
    t_active = previous_;
}

RecordReadNotes* RecordReadNotes::Active()
{
    return t_active;
}

void RecordReadNotes::NoteUnread(const TiXmlElement& record, const TiXmlElement& first, const TiXmlElement* before,
                                 UnreadReason why)
{
    std::string text = At(record) + ": " + At(first);
    switch (why) {
    case UnreadReason::NoMember: text += " is no member of it"; break;
    case UnreadReason::OutOfOrder:
        // Without a preceding child there is no line to point to, so the text falls back to a
        // general phrase.
        text += before ? " stands after " + At(*before) + ", which comes after it in the order" : " is out of order";
        break;
    case UnreadReason::Repeated: text += " repeats " + (before ? At(*before) : Named(first)); break;
    case UnreadReason::NotReadable: text += " could not be read"; break;
    }
    problems_.push_back(text + "; left unread: " + NamesFrom(first));
}

void RecordReadNotes::NoteMissing(const TiXmlElement& record, const char* tag, const TiXmlElement* found,
                                  bool unreadable)
{
    // `found` is tested for null first because both other cases use its row or name.
    std::string text = At(record) + " is not read: ";
    const std::string member = "<" + std::string(tag ? tag : "") + ">";
    if (!found) text += "it lacks " + member;
    else if (unreadable) text += "its " + member + " at line " + std::to_string(found->Row()) + " could not be read";
    else text += At(*found) + " stands where " + member + " belongs";
    problems_.push_back(std::move(text));
}

void RecordReadNotes::NoteListItem(const TiXmlElement& list, const TiXmlElement& item)
{
    problems_.push_back(At(list) + " is not read: its item " + At(item) + " could not be read");
}

std::string RecordReadNotes::LineFor(const std::string& path) const
{
    if (problems_.empty()) return std::string();
    std::string line = "Data file " + path + " is not read as written: ";
    // Six problems give the first four, parted by semicolons, and then " (and 2 more)".
    for (size_t i = 0; i < problems_.size() && i < kProblemsInLine; ++i) line += (i ? "; " : "") + problems_[i];
    if (problems_.size() > kProblemsInLine)
        line += " (and " + std::to_string(problems_.size() - kProblemsInLine) + " more)";
    return line;
}

void RecordReadNotes::LogFor(const char* path) const
{
    const std::string line = LineFor(path ? path : "");
    if (!line.empty()) LogDataFile(line);
}
