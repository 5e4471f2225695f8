#pragma once
// A record bound member by member: an ordered list of holders, one per field, each naming the child element or
// attribute that carries it. The order of the holders is the order of the children in the file.
#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "DataPath.h"
#include "RecordReadNotes.h"
#include "ScalarText.h"
#include "TiXmlBinding.h"

template <class T>
struct IsStdVector : std::false_type {};
template <class T, class A>
struct IsStdVector<std::vector<T, A>> : std::true_type {};

// Whether a value equals the empty value of its type; optional members equal to it are not written.
// Records compare with their own equality operation.
template <class MT>
bool IsEmptyValue(const MT& value)
{
    if constexpr (std::is_same_v<MT, std::string> || IsStdVector<MT>::value) {
        return value.empty();
    } else if constexpr (kIsScalarText<MT>) {
        return value == MT{};
    } else {
        static_assert(std::equality_comparable<MT>,
                      "a record bound as a member needs an equality operation (operator==) for its empty test");
        static const MT empty{};
        return value == empty;
    }
}

// Access to one field of a record.
template <class T, class MT>
class IMemberValuePolicy {
public:
    virtual MT* MemberAddress(T* record) const = 0;
    virtual void AssignMember(T* record, const MT& value) const = 0;

protected:
    ~IMemberValuePolicy() = default;
};

// The field as a pointer to member.
template <class T, class MT>
class MemberPtrHolder final : public IMemberValuePolicy<T, MT> {
public:
    explicit MemberPtrHolder(MT T::*member) : member_(member) {}
    MT* MemberAddress(T* record) const override { return &(record->*member_); }
    const MT& Value(const T& record) const { return record.*member_; }
    void AssignMember(T* record, const MT& value) const override { record->*member_ = value; }
    void MoveInto(T* record, MT&& value) const { record->*member_ = std::move(value); }

private:
    MT T::*member_;
};

template <class T>
class IMemberHolder {
public:
    virtual ~IMemberHolder() = default;

    virtual const char* GetTag() const = 0;
    // source: the current child element for a child-element member, the record's own element for an attribute.
    virtual bool LoadMember(const TiXmlElement& source, T* record) const = 0;
    virtual void ResetMember(T* record) const = 0;
    virtual bool StoreMember(TiXmlElement* parent, const T& record) const = 0;
    virtual bool IsAttribute() const = 0;
    // SkipUnknownElements of the member's type inside the member's own element.
    virtual void SkipUnknownInside(TiXmlElement* /*child*/, std::vector<std::string>* /*skipped*/) const {}

    IMemberHolder& SetOptional(bool optional = true)
    {
        optional_ = optional;
        return *this;
    }
    bool IsOptional() const { return optional_; }
    void SetTag(const char* tag) { tag_ = tag ? tag : ""; }

protected:
    bool optional_ = false;
    std::string_view tag_;  // a static string of the schema
};

template <class T, class MT>
class FromXmlChildElement final : public IMemberHolder<T> {
public:
    explicit FromXmlChildElement(MemberPtrHolder<T, MT> policy) : policy_(policy) {}

    const char* GetTag() const override { return this->tag_.data(); }
    bool IsAttribute() const override { return false; }

    bool LoadMember(const TiXmlElement& source, T* record) const override
    {
        // Child names compare without regard to ASCII letter case.
        if (!EqualsNoCase(source.ValueStr(), this->tag_)) {
            // An optional member is reset only when another element stands in its place.
            if (this->optional_) ResetMember(record);
            return false;
        }
        // A nested record or vector replaces the field whole, and only when it loaded.
        MT value{};
        if (!GetBinding<MT>().LoadFromElement(source, &value)) return false;
        policy_.MoveInto(record, std::move(value));
        return true;
    }

    void ResetMember(T* record) const override { policy_.AssignMember(record, MT{}); }

    void SkipUnknownInside(TiXmlElement* child, std::vector<std::string>* skipped) const override
    {
        SkipUnknownElements<MT>(child, skipped);
    }

    bool StoreMember(TiXmlElement* parent, const T& record) const override
    {
        const MT& value = policy_.Value(record);
        if (this->optional_ && IsEmptyValue(value)) return true;
        auto element = std::make_unique<TiXmlElement>(std::string(this->tag_));
        if (!GetBinding<MT>().StoreToElement(element.get(), value)) return false;
        parent->LinkEndChild(element.release());
        return true;
    }

private:
    MemberPtrHolder<T, MT> policy_;
};

template <class T, class MT>
class FromXmlAttribute final : public IMemberHolder<T> {
    static_assert(kIsScalarText<MT>, "attribute members hold scalars");

public:
    explicit FromXmlAttribute(MemberPtrHolder<T, MT> policy) : policy_(policy) {}

    const char* GetTag() const override { return this->tag_.data(); }
    bool IsAttribute() const override { return true; }

    bool LoadMember(const TiXmlElement& source, T* record) const override
    {
        // Attribute names compare exactly.
        const char* text = source.Attribute(this->tag_.data());
        if (text && *text) {
            MT value{};
            TextToValue(text, &value);
            policy_.MoveInto(record, std::move(value));
            return true;
        }
        if (this->optional_) ResetMember(record);
        return false;
    }

    void ResetMember(T* record) const override { policy_.AssignMember(record, MT{}); }

    bool StoreMember(TiXmlElement* parent, const T& record) const override
    {
        const MT& value = policy_.Value(record);
        if (this->optional_ && IsEmptyValue(value)) return true;
        parent->SetAttribute(std::string(this->tag_), std::string(ValueToText(value)));
        return true;
    }

private:
    MemberPtrHolder<T, MT> policy_;
};

template <class T>
class MemberTiXmlBinding final : public TiXmlBinding<T> {
public:
    // Declares the next child-element member. The tag must be a static string.
    template <class MT>
    IMemberHolder<T>& AddMember(const char* tag, MT T::*member)
    {
        return Append(std::make_unique<FromXmlChildElement<T, MT>>(MemberPtrHolder<T, MT>(member)), tag);
    }

    // Declares an attribute member of the record's own element.
    template <class MT>
    IMemberHolder<T>& AddAttribute(const char* tag, MT T::*member)
    {
        return Append(std::make_unique<FromXmlAttribute<T, MT>>(MemberPtrHolder<T, MT>(member)), tag);
    }

    size_t MemberCount() const { return holders_.size(); }
    const IMemberHolder<T>& Member(size_t index) const { return *holders_[index]; }

    // One forward pass over the children: each member looks at the current child only. With notes taken on
    // this thread, what the pass leaves unread is noted as it happens.
    bool LoadFromElement(const TiXmlElement& element, T* record) const override
    {
        RecordReadNotes* notes = RecordReadNotes::Active();
        const TiXmlElement* child = element.FirstChildElement();
        const TiXmlElement* taken = nullptr;    // the last child a member read
        const TiXmlElement* refused = nullptr;  // a child its member named but could not read
        for (const auto& holder : holders_) {
            if (holder->IsAttribute()) {
                holder->LoadMember(element, record);
                continue;
            }
            if (!child) {
                // Members after the last child keep what the record held.
                if (holder->IsOptional()) continue;
                if (notes) notes->NoteMissing(element, holder->GetTag(), nullptr, false);
                return false;
            }
            if (holder->LoadMember(*child, record)) {
                taken = child;
                child = child->NextSiblingElement();
                continue;
            }
            if (notes && EqualsNoCase(child->ValueStr(), holder->GetTag())) refused = child;
            if (!holder->IsOptional()) {
                if (notes) notes->NoteMissing(element, holder->GetTag(), child, child == refused);
                return false;
            }
        }
        if (notes && child) notes->NoteUnread(element, *child, taken, WhyUnread(*child, taken, refused));
        return true;
    }

    // The first child element the member-by-member read leaves unread: one standing before a member already
    // passed, or of a name the schema lacks (it and every child after it are skipped). Null when none is.
    const TiXmlElement* FirstUnreadChild(const TiXmlElement& element) const
    {
        size_t next = 0;
        for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
            size_t at = next;
            while (at < holders_.size() &&
                   (holders_[at]->IsAttribute() || !EqualsNoCase(child->ValueStr(), holders_[at]->GetTag())))
                ++at;
            if (at == holders_.size()) return child;
            next = at + 1;
        }
        return nullptr;
    }

    // Removes the children no member names, and looks inside those a member names.
    void SkipUnknownChildren(TiXmlElement* element, std::vector<std::string>* skipped) const
    {
        for (TiXmlElement* child = element->FirstChildElement(); child;) {
            TiXmlElement* next = child->NextSiblingElement();
            const IMemberHolder<T>* named = nullptr;
            for (const auto& holder : holders_)
                if (!holder->IsAttribute() && EqualsNoCase(child->ValueStr(), holder->GetTag())) {
                    named = holder.get();
                    break;
                }
            if (named) {
                named->SkipUnknownInside(child, skipped);
            } else {
                if (skipped) skipped->push_back("<" + child->ValueStr() + "> at line " + std::to_string(child->Row()));
                element->RemoveChild(child);
            }
            child = next;
        }
    }

    // A member that fails to write is left out; the record itself always succeeds.
    bool StoreToElement(TiXmlElement* element, const T& record) const override
    {
        for (const auto& holder : holders_) holder->StoreMember(element, record);
        return true;
    }

private:
    UnreadReason WhyUnread(const TiXmlElement& child, const TiXmlElement* taken, const TiXmlElement* refused) const
    {
        if (&child == refused) return UnreadReason::NotReadable;
        bool named = false;
        for (const auto& holder : holders_)
            if (!holder->IsAttribute() && EqualsNoCase(child.ValueStr(), holder->GetTag())) named = true;
        if (!named) return UnreadReason::NoMember;
        if (taken && EqualsNoCase(child.ValueStr(), taken->ValueStr())) return UnreadReason::Repeated;
        return UnreadReason::OutOfOrder;
    }

    IMemberHolder<T>& Append(std::unique_ptr<IMemberHolder<T>> holder, const char* tag)
    {
        holder->SetTag(tag);
        holders_.push_back(std::move(holder));
        return *holders_.back();
    }

    std::vector<std::unique_ptr<IMemberHolder<T>>> holders_;
};
