#pragma once

#include "platform/richedit/RtfKeyword.h"

#include <QString>

#include <memory>
#include <string_view>

struct RtfState;

// Where the text of a group goes: the document body, the font table, a picture ...
// A destination opened by a group stays in force for the groups inside it.
class RtfDestination
{
public:
    virtual ~RtfDestination() = default;

    // Destinations that decode their own bytes (tables, pictures) see the bytes as
    // written, \'hh escapes included; the others get text in Unicode.
    virtual bool wantsBytes() const { return false; }
    virtual void bytes(std::string_view) { }
    virtual void characters(const QString &, const RtfState &) { }
    virtual void binary(std::string_view) { }

    // A control word the destination handles itself; false leaves it to the reader.
    virtual bool controlWord(const RtfKeyword &, bool /*hasParameter*/, int /*parameter*/)
    {
        return false;
    }

    // A destination of its own for a group inside it (the font table's alternative
    // names); nullptr lets the reader decide.
    virtual std::shared_ptr<RtfDestination> child(const RtfKeyword &) { return nullptr; }

    // Its group has closed; `outer` is the state of the enclosing group.
    virtual void finish(RtfState & /*outer*/) { }

    // True: once a group inside it has closed, the rest of its own group is stepped over.
    virtual bool skipsTheRest() const { return false; }
};
