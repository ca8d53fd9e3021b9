#pragma once

// The per-class table mechanism of the scene-description element classes.
//
// Each element class describes its attributes and typed children once, as
// two X-macro tables, and the macros below generate from them the members,
// accessors, adders, copying, writing and the parser's attribute reading.
//
// Attribute table: TABLE(ATTRIBUTE, INT_LIST), one row per attribute in
// vocabulary order (which is also the order they are written and read in):
//   ATTRIBUTE(Kind, member, Name, defaultValue, WritePolicy)  scalar
//   INT_LIST(member, Name, collapseRuns, WritePolicy)         integer list
// - member: the attribute's exact name; Name: the same with its first letter
//   capitalised (accessors get<Name>/set<Name>; the vocabulary constant
//   PelxVocabulary::<Class>::Attr<Name> gives the attribute text).
// - Kind: PelxInt (int), PelxUInt (unsigned 32-bit, refusing negative numbers), PelxByte
//   (unsigned 8-bit: low 8 bits of the int), PelxBool, PelxReal (double),
//   PelxText (std::wstring), or an enumeration kind <Attr>Kind declared with
//   KVL_PELX_ENUMERATION (stored as int, written as its value text).
// - WritePolicy: PelxUnlessDefault (left out while equal to the default,
//   exact comparison: a NaN is written, -0.0 is left out; a list is left out
//   while empty) or PelxAlways.
//
// Children table: CHILDREN(CHILD_LIST, CHILD_SINGLE), rows in member order:
//   CHILD_LIST(ChildClass, Member)     std::vector<ChildClass*> Member;
//   CHILD_SINGLE(ChildClass, Member)   ChildClass* Member = nullptr;
// Typed child members point into the generic child list, which owns them.
//
// Generated, in the class body (KVL_PELX_ATTRIBUTES / KVL_PELX_CHILDREN):
// - scalar: get<Name>() const, set<Name>(value)
// - list:   add<Name>(int), get<Name>Count(), get<Name>(index) (0 outside),
//           set<Name>(index, value) (ignored outside), clear<Name>(),
//           get<Name>List() (a copy; lists are stored as PelxTable::IntList)
// - readAttribute(name, value, transcoder), over wide text or over the
//   reader's UTF-16 (CxmlText16): the parser's builder row; stores
//   the converted value (a value its kind refuses goes to the transcoder's
//   reportRefusedValue, the member unchanged) and returns true for a known
//   name, else false (the parser then keeps the attribute as a generic
//   record; see PelxTable::readAttributes)
// - writeTableAttributes(formatter): the rows under their write policies
// - attributesAtDefaults(): every attribute member equals its default
// - copyAttributesFrom(other)
// - per CHILD_LIST row: add<X>() (new child in the typed list and the generic
//   child list), remove<X>(index) (deletes it; ignored outside), clear<X>(),
//   get<X>Count(), get<X>(index) (null outside; const and non-const)
// - per CHILD_SINGLE row: add<X>() (new child; stored in X only while X is null,
//   always appended to the generic child list), remove<X>(), get<X>()
// - copyChildrenFrom(other): in table order, each list resized to the
//   source's count (new entries appended to the generic list, surplus ones
//   deleted) and every entry copied with its copyFrom; each single child the
//   source has is created when missing and copied.
// When a child is taken out with CxmlElement::removeChild, the typed members
// forget it, so they never point to an element the tree no longer owns.
//
// Example (header; the table macros are multi-line, each line but the
// last ending in a backslash):
//
//   #define CPELX_LOCATOR_ATTRIBUTES(ATTRIBUTE, INT_LIST)
//     ATTRIBUTE(PelxInt, i, I, 0, PelxUnlessDefault)
//     ATTRIBUTE(UKind, u, U, 3, PelxUnlessDefault)
//     INT_LIST(v, V, false, PelxUnlessDefault)
//   #define CPELX_LOCATOR_CHILDREN(CHILD_LIST, CHILD_SINGLE)
//     CHILD_LIST(CpelxPosition, Position)
//     CHILD_SINGLE(CpelxColor, Color)
//
//   class KVL_APP_SERVICE_EXPORT CpelxLocator : public CxmlElement {
//   public:
//     KVL_PELX_ENUMERATION(U, PelxVocabulary::Locator::UValues,
//                          PelxVocabulary::Locator::UOtherValue)
//     CpelxLocator();
//     ~CpelxLocator() override;
//     bool copyFrom(const CpelxLocator& other);
//     void writeAttributes(CxmlFormatter& formatter) const override;
//     KVL_PELX_ATTRIBUTES(CpelxLocator, PelxVocabulary::Locator, CPELX_LOCATOR_ATTRIBUTES)
//     KVL_PELX_CHILDREN(CpelxLocator, CPELX_LOCATOR_CHILDREN)
//   };
//
// Name the table macro's parameters ATTRIBUTE, INT_LIST, CHILD_LIST and
// CHILD_SINGLE as above: a parameter name that equals an accessor name (A,
// L, ...) would be substituted inside the rows.
//
// Source: include the child classes' headers, then
//
//   CpelxLocator::CpelxLocator() : CxmlElement(PelxVocabulary::Locator::Tag) {}
//   CpelxLocator::~CpelxLocator() = default;
//   KVL_PELX_DEFINE_CHILDREN(CpelxLocator, CPELX_LOCATOR_CHILDREN)
//   KVL_PELX_DEFINE_COPY(CpelxLocator)
//   KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxLocator)
//
// KVL_PELX_DEFINE_COPY makes copyFrom copy the attribute table and then the
// children table (whichever the class has); KVL_PELX_DEFINE_WRITE_ATTRIBUTES
// makes writeAttributes write the attribute table (nothing without one).
// A class with special rules writes those functions by hand and still uses
// the generated parts (for example copyFrom that also copies its decoded
// content, or isDefault returning attributesAtDefaults()). A class with no children
// leaves out KVL_PELX_CHILDREN; one without attributes leaves out
// KVL_PELX_ATTRIBUTES.
//
// Rules: the generated members (named after the attributes and children) are
// protected, so the class's own code uses them by name; both class-body
// macros leave the declarations after them public. Every child class needs
// copyFrom(const Child&). KVL_PELX_DEFINE_CHILDREN is used once per source
// file. A builder fills a new element with
// PelxTable::readAttributes(element, read, transcoder), where read is the
// start tag as read (or a plain element carrying it).

#include "CxmlAttribute.h"
#include "CxmlElement.h"
#include "CxmlFormatter.h"
#include "CxmlStartTag.h"
#include "CxmlTranscoder.h"
#include "PelxIntList.h"
#include "PelxVocabulary.h"

#include <cstdint>
#include <list>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace PelxTable {

// Attribute names compared in either form the parser or a caller gives.
inline bool sameName(const std::wstring& name, const std::wstring& known)
{
    return name == known;
}
inline bool sameName(const CxmlText16& name, const std::wstring& known)
{
    return name.equals(known);
}

inline const std::wstring& wideText(const std::wstring& text)
{
    return text;
}
inline std::wstring wideText(const CxmlText16& text)
{
    return text.toWide();
}

// Attribute kinds: how a member is stored, converted from attribute text and
// written. Get/Param are the accessor types. read returns false when the text
// has no value of the kind; the member then keeps what it had, and the table
// reports the refusal.
struct Int {
    using Type = int;
    using Get = int;
    using Param = int;
    static bool read(Type& member, const std::wstring& text, CxmlTranscoder&)
    {
        member = CxmlTranscoder::toInt(text);
        return true;
    }
    static bool read(Type& member, const CxmlText16& text, CxmlTranscoder&)
    {
        member = CxmlTranscoder::toInt(text.data, text.size);
        return true;
    }
    static void write(CxmlFormatter& formatter, const std::wstring& name, Type value)
    {
        formatter.writeAttribute(name, value);
    }
};

struct UInt {
    using Type = std::uint32_t;
    using Get = std::uint32_t;
    using Param = std::uint32_t;
    // A negative number is refused, not wrapped: "-1" is no unsigned value.
    static bool read(Type& member, const std::wstring& text, CxmlTranscoder&)
    {
        return CxmlTranscoder::toUInt(text, member);
    }
    static bool read(Type& member, const CxmlText16& text, CxmlTranscoder&)
    {
        return CxmlTranscoder::toUInt(text.data, text.size, member);
    }
    static void write(CxmlFormatter& formatter, const std::wstring& name, Type value)
    {
        formatter.writeAttribute(name, static_cast<unsigned int>(value));
    }
};

struct Byte {
    using Type = std::uint8_t;
    using Get = std::uint8_t;
    using Param = std::uint8_t;
    // The low 8 bits of the int: "300" gives 44, "-1" gives 255.
    static bool read(Type& member, const std::wstring& text, CxmlTranscoder&)
    {
        member = static_cast<std::uint8_t>(static_cast<unsigned int>(CxmlTranscoder::toInt(text)) & 0xFFu);
        return true;
    }
    static bool read(Type& member, const CxmlText16& text, CxmlTranscoder&)
    {
        member =
            static_cast<std::uint8_t>(static_cast<unsigned int>(CxmlTranscoder::toInt(text.data, text.size)) & 0xFFu);
        return true;
    }
    static void write(CxmlFormatter& formatter, const std::wstring& name, Type value)
    {
        formatter.writeAttribute(name, static_cast<unsigned int>(value));
    }
};

struct Bool {
    using Type = bool;
    using Get = bool;
    using Param = bool;
    static bool read(Type& member, const std::wstring& text, CxmlTranscoder&)
    {
        member = CxmlTranscoder::toBool(text);
        return true;
    }
    static bool read(Type& member, const CxmlText16& text, CxmlTranscoder&)
    {
        member = CxmlTranscoder::toBool(text.data, text.size);
        return true;
    }
    static void write(CxmlFormatter& formatter, const std::wstring& name, Type value)
    {
        formatter.writeAttribute(name, value);
    }
};

struct Real {
    using Type = double;
    using Get = double;
    using Param = double;
    static bool read(Type& member, const std::wstring& text, CxmlTranscoder&)
    {
        member = CxmlTranscoder::toDouble(text);
        return true;
    }
    static bool read(Type& member, const CxmlText16& text, CxmlTranscoder&)
    {
        member = CxmlTranscoder::toDouble(text.data, text.size);
        return true;
    }
    static void write(CxmlFormatter& formatter, const std::wstring& name, Type value)
    {
        formatter.writeAttribute(name, value);
    }
};

struct Text {
    using Type = std::wstring;
    using Get = const std::wstring&;
    using Param = const std::wstring&;
    static bool read(Type& member, const std::wstring& text, CxmlTranscoder&)
    {
        member = text;
        return true;
    }
    static bool read(Type& member, const CxmlText16& text, CxmlTranscoder&)
    {
        member = text.toWide();
        return true;
    }
    static void write(CxmlFormatter& formatter, const std::wstring& name, const Type& value)
    {
        formatter.writeAttribute(name, value);
    }
};

// An enumerated attribute: stored as its number, read and written as the
// value texts of Values; other text reads as OtherValue.
template<const std::vector<std::wstring>* Values, int OtherValue>
struct Enumeration {
    using Type = int;
    using Get = int;
    using Param = int;
    static int parse(const std::wstring& text) { return PelxVocabulary::parseEnumeration(*Values, text, OtherValue); }
    static const std::wstring& format(int number) { return PelxVocabulary::formatEnumeration(*Values, number); }
    static bool read(Type& member, const std::wstring& text, CxmlTranscoder&)
    {
        member = parse(text);
        return true;
    }
    static bool read(Type& member, const CxmlText16& text, CxmlTranscoder&)
    {
        member = parse(text.toWide());
        return true;
    }
    static void write(CxmlFormatter& formatter, const std::wstring& name, Type value)
    {
        formatter.writeAttribute(name, format(value));
    }
};

// Write policies.
struct Always {
    template<class T>
    static bool shouldWrite(const T&, const T&)
    {
        return true;
    }
    template<class List>
    static bool shouldWriteList(const List&)
    {
        return true;
    }
};

struct UnlessDefault {
    template<class T>
    static bool shouldWrite(const T& value, const T& defaultValue)
    {
        return !(value == defaultValue);
    }
    template<class List>
    static bool shouldWriteList(const List& values)
    {
        return !values.empty();
    }
};

// The parser's attribute step for an element built from read: each
// attribute the class knows goes to its member, every other one is kept as
// a generic record in document order.
template<class Element>
void readAttributes(Element& element, const CxmlElement& read, CxmlTranscoder& transcoder)
{
    for (int index = 0; index < read.getAttributeCount(); ++index) {
        const CxmlAttribute* attribute = read.getAttribute(index);
        if (!element.readAttribute(attribute->getName(), attribute->getValue(), transcoder)) {
            element.addAttribute(*attribute);
        }
    }
}

// The same over a start tag as the reader gives it: only the attributes the
// class does not know become records.
template<class Element>
void readAttributes(Element& element, const CxmlStartTag& read, CxmlTranscoder& transcoder)
{
    for (std::size_t index = 0; index < read.getAttributeCount(); ++index) {
        const CxmlStartTag::Attribute& attribute = read.getAttribute(index);
        if (!element.readAttribute(attribute.name, attribute.value, transcoder)) {
            element.addAttribute(attribute.name.toWide(), attribute.value.toWide());
        }
    }
}

template<class Element, class = void>
struct HasAttributeTable : std::false_type {};
template<class Element>
struct HasAttributeTable<
    Element, std::void_t<decltype(std::declval<Element&>().copyAttributesFrom(std::declval<const Element&>()))>>
    : std::true_type {};

template<class Element, class = void>
struct HasChildrenTable : std::false_type {};
template<class Element>
struct HasChildrenTable<
    Element, std::void_t<decltype(std::declval<Element&>().copyChildrenFrom(std::declval<const Element&>()))>>
    : std::true_type {};

// copyFrom of KVL_PELX_DEFINE_COPY: the attributes, then the children.
template<class Element>
void copyTables(Element& element, const Element& other)
{
    if constexpr (HasAttributeTable<Element>::value) {
        element.copyAttributesFrom(other);
    }
    if constexpr (HasChildrenTable<Element>::value) {
        element.copyChildrenFrom(other);
    }
}

// writeAttributes of KVL_PELX_DEFINE_WRITE_ATTRIBUTES.
template<class Element>
void writeAttributeTable(const Element& element, CxmlFormatter& formatter)
{
    if constexpr (HasAttributeTable<Element>::value) {
        element.writeTableAttributes(formatter);
    } else {
        static_cast<void>(element);
        static_cast<void>(formatter);
    }
}

// Resizes a typed child list to count: surplus entries are deleted through
// remove, missing ones created through add.
template<class Element, class Child>
void resizeChildList(Element& element, const std::vector<Child*>& list, std::size_t count, Child* (Element::*add)(),
                     void (Element::*remove)(unsigned int))
{
    while (list.size() > count) {
        (element.*remove)(static_cast<unsigned int>(list.size() - 1));
    }
    while (list.size() < count) {
        (element.*add)();
    }
}

} // namespace PelxTable

using PelxInt = PelxTable::Int;
using PelxUInt = PelxTable::UInt;
using PelxByte = PelxTable::Byte;
using PelxBool = PelxTable::Bool;
using PelxReal = PelxTable::Real;
using PelxText = PelxTable::Text;
using PelxAlways = PelxTable::Always;
using PelxUnlessDefault = PelxTable::UnlessDefault;

// Declares <Name>Kind and the static parse<Name>Attribute (text to 1..N,
// other text to OTHER) and format<Name>Attribute (1..N to the text, else
// the empty text).
#define KVL_PELX_ENUMERATION(Name, VALUES, OTHER)                                                                      \
    using Name##Kind = PelxTable::Enumeration<&(VALUES), (OTHER)>;                                                     \
    static int parse##Name##Attribute(const std::wstring& text)                                                        \
    {                                                                                                                  \
        return Name##Kind::parse(text);                                                                                \
    }                                                                                                                  \
    static const std::wstring& format##Name##Attribute(int number)                                                     \
    {                                                                                                                  \
        return Name##Kind::format(number);                                                                             \
    }

// ---- attributes ---------------------------------------------------------

#define KVL_PELX_ATTR_MEMBER_(Kind, member, Name, def, Policy) Kind::Type member = static_cast<Kind::Type>(def);
#define KVL_PELX_LIST_MEMBER_(member, Name, collapse, Policy) PelxTable::IntList member;

#define KVL_PELX_ATTR_ACCESSORS_(Kind, member, Name, def, Policy)                                                      \
    Kind::Get get##Name() const                                                                                        \
    {                                                                                                                  \
        return member;                                                                                                 \
    }                                                                                                                  \
    void set##Name(Kind::Param value)                                                                                  \
    {                                                                                                                  \
        member = value;                                                                                                \
    }

#define KVL_PELX_LIST_ACCESSORS_(member, Name, collapse, Policy)                                                       \
    void add##Name(int value)                                                                                          \
    {                                                                                                                  \
        member.push_back(value);                                                                                       \
    }                                                                                                                  \
    unsigned int get##Name##Count() const                                                                              \
    {                                                                                                                  \
        return static_cast<unsigned int>(member.size());                                                               \
    }                                                                                                                  \
    int get##Name(unsigned int index) const                                                                            \
    {                                                                                                                  \
        return index < member.size() ? member[index] : 0;                                                              \
    }                                                                                                                  \
    void set##Name(unsigned int index, int value)                                                                      \
    {                                                                                                                  \
        if (index < member.size())                                                                                     \
            member[index] = value;                                                                                     \
    }                                                                                                                  \
    void clear##Name()                                                                                                 \
    {                                                                                                                  \
        member.clear();                                                                                                \
    }                                                                                                                  \
    std::vector<int> get##Name##List() const                                                                           \
    {                                                                                                                  \
        return member.toVector();                                                                                      \
    }

#define KVL_PELX_ATTR_READ_(Kind, member, Name, def, Policy)                                                           \
    if (PelxTable::sameName(name, KvlPelxNames_::Attr##Name)) {                                                        \
        if (!Kind::read(member, value, transcoder)) {                                                                  \
            transcoder.reportRefusedValue(L"attribute '" + KvlPelxNames_::Attr##Name + L"'",                           \
                                          PelxTable::wideText(value));                                                 \
        }                                                                                                              \
        return true;                                                                                                   \
    }
#define KVL_PELX_LIST_READ_(member, Name, collapse, Policy)                                                            \
    if (PelxTable::sameName(name, KvlPelxNames_::Attr##Name)) {                                                        \
        if (!PelxTable::readIntegerList(member, value, transcoder)) {                                                  \
            transcoder.reportTruncation(L"attribute '" + KvlPelxNames_::Attr##Name + L"'");                            \
        }                                                                                                              \
        return true;                                                                                                   \
    }

#define KVL_PELX_ATTR_WRITE_(Kind, member, Name, def, Policy)                                                          \
    if (Policy::shouldWrite(member, static_cast<Kind::Type>(def))) {                                                   \
        Kind::write(formatter, KvlPelxNames_::Attr##Name, member);                                                     \
    }
#define KVL_PELX_LIST_WRITE_(member, Name, collapse, Policy)                                                           \
    if (Policy::shouldWriteList(member)) {                                                                             \
        formatter.writeAttribute(KvlPelxNames_::Attr##Name, member.data(), member.size(), (collapse));                 \
    }

#define KVL_PELX_ATTR_AT_DEFAULT_(Kind, member, Name, def, Policy)                                                     \
    if (!(member == static_cast<Kind::Type>(def)))                                                                     \
        return false;
#define KVL_PELX_LIST_AT_DEFAULT_(member, Name, collapse, Policy)                                                      \
    if (!member.empty())                                                                                               \
        return false;

#define KVL_PELX_ATTR_COPY_(Kind, member, Name, def, Policy) member = other.member;
#define KVL_PELX_LIST_COPY_(member, Name, collapse, Policy) member = other.member;

// In the class body: members, accessors and the generated operations of the
// attribute table. NAMES is the class's vocabulary namespace.
#define KVL_PELX_ATTRIBUTES(Class, NAMES, TABLE)                                                                       \
public:                                                                                                                \
    TABLE(KVL_PELX_ATTR_ACCESSORS_, KVL_PELX_LIST_ACCESSORS_)                                                          \
    bool readAttribute(const std::wstring& name, const std::wstring& value, CxmlTranscoder& transcoder)                \
    {                                                                                                                  \
        return readTableAttribute(name, value, transcoder);                                                            \
    }                                                                                                                  \
    bool readAttribute(const CxmlText16& name, const CxmlText16& value, CxmlTranscoder& transcoder)                    \
    {                                                                                                                  \
        return readTableAttribute(name, value, transcoder);                                                            \
    }                                                                                                                  \
    template<class KvlPelxText_>                                                                                       \
    bool readTableAttribute(const KvlPelxText_& name, const KvlPelxText_& value, CxmlTranscoder& transcoder)           \
    {                                                                                                                  \
        namespace KvlPelxNames_ = NAMES;                                                                               \
        (void)value;                                                                                                   \
        (void)transcoder;                                                                                              \
        TABLE(KVL_PELX_ATTR_READ_, KVL_PELX_LIST_READ_)                                                                \
        return false;                                                                                                  \
    }                                                                                                                  \
    void writeTableAttributes(CxmlFormatter& formatter) const                                                          \
    {                                                                                                                  \
        namespace KvlPelxNames_ = NAMES;                                                                               \
        (void)formatter;                                                                                               \
        TABLE(KVL_PELX_ATTR_WRITE_, KVL_PELX_LIST_WRITE_)                                                              \
    }                                                                                                                  \
    bool attributesAtDefaults() const                                                                                  \
    {                                                                                                                  \
        TABLE(KVL_PELX_ATTR_AT_DEFAULT_, KVL_PELX_LIST_AT_DEFAULT_)                                                    \
        return true;                                                                                                   \
    }                                                                                                                  \
    void copyAttributesFrom(const Class& other)                                                                        \
    {                                                                                                                  \
        (void)other;                                                                                                   \
        TABLE(KVL_PELX_ATTR_COPY_, KVL_PELX_LIST_COPY_)                                                                \
    }                                                                                                                  \
                                                                                                                       \
protected:                                                                                                             \
    TABLE(KVL_PELX_ATTR_MEMBER_, KVL_PELX_LIST_MEMBER_)                                                                \
                                                                                                                       \
public:

// ---- children -----------------------------------------------------------

#define KVL_PELX_CHILD_LIST_DECLARE_(Child, Member)                                                                    \
    Child* add##Member();                                                                                              \
    void remove##Member(unsigned int index);                                                                           \
    void clear##Member();                                                                                              \
    unsigned int get##Member##Count() const;                                                                           \
    Child* get##Member(unsigned int index);                                                                            \
    const Child* get##Member(unsigned int index) const;
#define KVL_PELX_CHILD_SINGLE_DECLARE_(Child, Member)                                                                  \
    Child* add##Member();                                                                                              \
    void remove##Member();                                                                                             \
    Child* get##Member()                                                                                               \
    {                                                                                                                  \
        return Member;                                                                                                 \
    }                                                                                                                  \
    const Child* get##Member() const                                                                                   \
    {                                                                                                                  \
        return Member;                                                                                                 \
    }

#define KVL_PELX_CHILD_LIST_MEMBER_(Child, Member) std::vector<Child*> Member;
#define KVL_PELX_CHILD_SINGLE_MEMBER_(Child, Member) Child* Member = nullptr;

// In the class body: typed child members, adders and the rest of the child
// families (defined in the source with KVL_PELX_DEFINE_CHILDREN).
#define KVL_PELX_CHILDREN(Class, CHILDREN)                                                                             \
public:                                                                                                                \
    CHILDREN(KVL_PELX_CHILD_LIST_DECLARE_, KVL_PELX_CHILD_SINGLE_DECLARE_)                                             \
    void copyChildrenFrom(const Class& other);                                                                         \
    void shrinkToFit() override;                                                                                       \
                                                                                                                       \
protected:                                                                                                             \
    void detachTypedChild(CxmlElement* child) override;                                                                \
    CHILDREN(KVL_PELX_CHILD_LIST_MEMBER_, KVL_PELX_CHILD_SINGLE_MEMBER_)                                               \
                                                                                                                       \
public:

#define KVL_PELX_CHILD_LIST_DEFINE_(Child, Member)                                                                     \
    Child* KvlPelxClass_::add##Member()                                                                                \
    {                                                                                                                  \
        Child* child = new Child();                                                                                    \
        Member.push_back(child);                                                                                       \
        addChild(child);                                                                                               \
        return child;                                                                                                  \
    }                                                                                                                  \
    void KvlPelxClass_::remove##Member(unsigned int index)                                                             \
    {                                                                                                                  \
        if (index >= Member.size())                                                                                    \
            return;                                                                                                    \
        Child* child = Member[index];                                                                                  \
        Member.erase(Member.begin() + index);                                                                          \
        deleteChild(child);                                                                                            \
    }                                                                                                                  \
    void KvlPelxClass_::clear##Member()                                                                                \
    {                                                                                                                  \
        while (!Member.empty())                                                                                        \
            remove##Member(static_cast<unsigned int>(Member.size() - 1));                                              \
    }                                                                                                                  \
    unsigned int KvlPelxClass_::get##Member##Count() const                                                             \
    {                                                                                                                  \
        return static_cast<unsigned int>(Member.size());                                                               \
    }                                                                                                                  \
    Child* KvlPelxClass_::get##Member(unsigned int index)                                                              \
    {                                                                                                                  \
        return index < Member.size() ? Member[index] : nullptr;                                                        \
    }                                                                                                                  \
    const Child* KvlPelxClass_::get##Member(unsigned int index) const                                                  \
    {                                                                                                                  \
        return index < Member.size() ? Member[index] : nullptr;                                                        \
    }

#define KVL_PELX_CHILD_SINGLE_DEFINE_(Child, Member)                                                                   \
    Child* KvlPelxClass_::add##Member()                                                                                \
    {                                                                                                                  \
        Child* child = new Child();                                                                                    \
        if (Member == nullptr)                                                                                         \
            Member = child;                                                                                            \
        addChild(child);                                                                                               \
        return child;                                                                                                  \
    }                                                                                                                  \
    void KvlPelxClass_::remove##Member()                                                                               \
    {                                                                                                                  \
        if (Member == nullptr)                                                                                         \
            return;                                                                                                    \
        Child* child = Member;                                                                                         \
        Member = nullptr;                                                                                              \
        deleteChild(child);                                                                                            \
    }

#define KVL_PELX_CHILD_LIST_COPY_(Child, Member)                                                                       \
    PelxTable::resizeChildList(*this, Member, other.Member.size(), &KvlPelxClass_::add##Member,                        \
                               &KvlPelxClass_::remove##Member);                                                        \
    for (std::size_t index = 0; index < Member.size(); ++index)                                                        \
        Member[index]->copyFrom(*other.Member[index]);
#define KVL_PELX_CHILD_SINGLE_COPY_(Child, Member)                                                                     \
    if (other.Member != nullptr) {                                                                                     \
        if (Member == nullptr)                                                                                         \
            add##Member();                                                                                             \
        Member->copyFrom(*other.Member);                                                                               \
    }

#define KVL_PELX_CHILD_LIST_DETACH_(Child, Member)                                                                     \
    for (auto entry = Member.begin(); entry != Member.end(); ++entry) {                                                \
        if (*entry == child) {                                                                                         \
            Member.erase(entry);                                                                                       \
            break;                                                                                                     \
        }                                                                                                              \
    }
#define KVL_PELX_CHILD_SINGLE_DETACH_(Child, Member)                                                                   \
    if (Member == child)                                                                                               \
        Member = nullptr;

#define KVL_PELX_CHILD_LIST_SHRINK_(Child, Member) Member.shrink_to_fit();
#define KVL_PELX_CHILD_SINGLE_SHRINK_(Child, Member)

// In the source, after the child classes' headers: the child families and
// copyChildrenFrom of the children table.
// Use it once per source file.
#define KVL_PELX_DEFINE_CHILDREN(Class, CHILDREN)                                                                      \
    namespace {                                                                                                        \
    using KvlPelxClass_ = Class;                                                                                       \
    }                                                                                                                  \
    CHILDREN(KVL_PELX_CHILD_LIST_DEFINE_, KVL_PELX_CHILD_SINGLE_DEFINE_)                                               \
    void Class::copyChildrenFrom(const Class& other)                                                                   \
    {                                                                                                                  \
        CHILDREN(KVL_PELX_CHILD_LIST_COPY_, KVL_PELX_CHILD_SINGLE_COPY_)                                               \
    }                                                                                                                  \
    void Class::detachTypedChild(CxmlElement* child)                                                                   \
    {                                                                                                                  \
        CHILDREN(KVL_PELX_CHILD_LIST_DETACH_, KVL_PELX_CHILD_SINGLE_DETACH_)                                           \
    }                                                                                                                  \
    void Class::shrinkToFit()                                                                                          \
    {                                                                                                                  \
        CHILDREN(KVL_PELX_CHILD_LIST_SHRINK_, KVL_PELX_CHILD_SINGLE_SHRINK_)                                           \
        CxmlElement::shrinkToFit();                                                                                    \
    }

// In the source: copyFrom and writeAttributes of a class without special
// rules (see the header comment).
#define KVL_PELX_DEFINE_COPY(Class)                                                                                    \
    bool Class::copyFrom(const Class& other)                                                                           \
    {                                                                                                                  \
        PelxTable::copyTables(*this, other);                                                                           \
        return true;                                                                                                   \
    }
#define KVL_PELX_DEFINE_WRITE_ATTRIBUTES(Class)                                                                        \
    void Class::writeAttributes(CxmlFormatter& formatter) const                                                        \
    {                                                                                                                  \
        PelxTable::writeAttributeTable(*this, formatter);                                                              \
    }
