#pragma once

#include <kvl_app_service_export.h>

#include <cstddef>
#include <memory>
#include <string>

class CxmlAttribute;
class CxmlFormatter;
class CxmlElementPrivate;

// Generic XML element: a tag, attribute records, an owning child list and
// text. Every element class of the scene-description format derives from it;
// an element whose tag nothing recognises stays a plain CxmlElement, so
// unknown content survives a read/write round trip.
//
// Ownership: the element owns its attribute records and its children; typed
// child members of derived classes only point into the child list. Index
// access out of range gives null (never an exception).
//
// A scene holds millions of elements, so the base is kept small: the tag is
// referred to when it is a vocabulary constant, and the lists and the text
// live in a separately allocated part created only when first needed.
class KVL_APP_SERVICE_EXPORT CxmlElement {
public:
    explicit CxmlElement(const std::wstring& tag);
    virtual ~CxmlElement();
    CxmlElement(const CxmlElement&) = delete;
    CxmlElement& operator=(const CxmlElement&) = delete;

    const std::wstring& getTag() const;
    void setTag(const std::wstring& tag);

    int getAttributeCount() const;
    // Null when the index is negative or at/after the count.
    CxmlAttribute* getAttribute(int index) const;
    CxmlAttribute* addAttribute(const std::wstring& name, const std::wstring& value);
    CxmlAttribute* addAttribute(const CxmlAttribute& attribute);

    int getChildCount() const;
    // Null when the index is negative or at/after the count.
    CxmlElement* getChild(int index) const;
    // Appends a new plain element and returns it.
    CxmlElement* addChild(const std::wstring& tag);
    // Takes ownership and returns child; null (nothing taken) for null or for
    // the element itself.
    CxmlElement* addChild(CxmlElement* child);
    // Takes the first occurrence out of the child list without deleting it;
    // the caller owns it afterwards. False (nothing changes) for null or an
    // element that is not a child.
    bool removeChild(CxmlElement* child);

    // Gives up the spare capacity of the attribute and child lists; the
    // parser calls it when an element is closed, as nothing is added later.
    virtual void shrinkToFit();

    const std::wstring& getText() const;
    void setText(const std::wstring& text);
    void appendRawText(const std::wstring& characters);

    // True leaves the element and its whole subtree out of the written file.
    // An element class says so only while it holds nothing but defaults and
    // nothing unknown (see holdsNothingUnknown), so a write loses nothing.
    virtual bool isDefault() const;
    // Whether the writer leaves child out: by default when the child is
    // default. A class where a missing child means something else than a
    // default one keeps such children.
    virtual bool leavesOutChild(const CxmlElement& child) const;
    // Writes the class's own attributes; the plain element has none.
    virtual void writeAttributes(CxmlFormatter& formatter) const;
    virtual bool hasText() const;
    // Writes the text escaped as element content (& < > and characters XML
    // cannot carry), so that it reads back unchanged.
    virtual void writeText(CxmlFormatter& formatter) const;
    // Normalising append used by the parser for each chunk of character data:
    // leading blanks of the chunk are dropped, each run of blanks (space, tab,
    // line feed) becomes one separator, which is a line feed once 80 or more
    // columns were appended in this chunk and a space otherwise. The parser
    // hands a chunk of blanks alone over as one space, since any run of
    // blanks reads alike.
    virtual void appendText(const std::wstring& characters);
    // Bytes the content made from character data holds (the text, decoded
    // data, values); the reader charges its growth to the document's budget.
    virtual std::size_t getContentSize() const;
    // Content was dropped because a limit of the class was reached.
    virtual bool isContentTruncated() const;

protected:
    // For element classes: sharedTag must outlive the element (a vocabulary
    // constant with static storage); it is referred to, not copied.
    explicit CxmlElement(const std::wstring* sharedTag);

    // For element classes removing a typed child: takes the first occurrence
    // out of the child list and deletes it. False when it is not a child.
    bool deleteChild(CxmlElement* child);
    // No attribute records, no text and every child left out: what an
    // element holds beyond its typed members is nothing a reader would miss.
    bool holdsNothingUnknown() const;

    // Called whenever a child leaves the child list (removeChild,
    // deleteChild), so that typed child members can forget it.
    virtual void detachTypedChild(CxmlElement* child);

private:
    CxmlElementPrivate& state();
    CxmlElementPrivate* d_func() { return d_ptr.get(); }
    const CxmlElementPrivate* d_func() const { return d_ptr.get(); }

    const std::wstring* tag;                   // the shared constant or the private part's own copy
    std::unique_ptr<CxmlElementPrivate> d_ptr; // null until something needs it
};
