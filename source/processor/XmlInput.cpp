/*
 * Reads the one element of a plug-in document from outside bytes, and refuses anything that does
 * not fit. parseStateBlock strips the framework's eight-byte header and parseFile loads the file,
 * each only within the size cap. Both hand the bytes to parseText, which cuts them at the first
 * zero byte, checks them as strict UTF-8, and only then lets ElementReader walk the text once.
 * readNumber and readIndex then read attributes of the returned element, turning over-long digit
 * runs into NaN or the fallback before the framework's converters see them.
 */
#include "XmlInput.h"

#include <cstring>
#include <string>

namespace
{
// Compared with the block's first four bytes, read little-endian.
constexpr juce::uint32 stateMarker = 0x21324356; // the framework's marker for XML state blocks

// Strict UTF-8: every sequence complete, no overlong forms, nothing past U+10FFFF.
bool isValidUtf8 (const juce::uint8* text, size_t size)
{
    // i always stands on a lead byte; each pass consumes one whole sequence or refuses the text.
    for (size_t i = 0; i < size;)
    {
        const auto lead = text[i];
        size_t extra = 0;
        juce::uint32 minimum = 0;

        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        // Leads 0xc0 and 0xc1 could only start an overlong two-byte form, so the two-byte range
        // begins at 0xc2; leads above 0xf4 would pass U+10FFFF.
        if (lead >= 0xc2 && lead <= 0xdf)
        {
            extra = 1;
            minimum = 0x80;
        }
        else if (lead >= 0xe0 && lead <= 0xef)
        {
            extra = 2;
            minimum = 0x800;
        }
        else if (lead >= 0xf0 && lead <= 0xf4)
        {
            extra = 3;
            minimum = 0x10000;
        }
        else
        {
            return false;
        }

        // i + extra is the index of the last continuation byte, so it must fall inside the text; a
        // sequence cut short at the end is refused here instead of being read past.
        if (i + extra >= size)
            return false;

        // The lead keeps 6 - extra payload bits: for C3 A9, 0xc3 & 0x1f = 3, and 3 << 6 | 0x29 =
        // 0xe9, which is at least 0x80, so it passes.
        juce::uint32 code = lead & (0x3fu >> extra);

        for (size_t k = 1; k <= extra; ++k)
        {
            const auto next = text[i + k];

            if ((next & 0xc0) != 0x80)
                return false;

            code = (code << 6) | (next & 0x3fu);
        }

        // Overlong forms fail the minimum: E0 80 80 decodes to 0, below 0x800.
        if (code < minimum || code > 0x10ffff)
            return false;

        i += extra + 1;
    }

    return true;
}

// A strict reader for the one-element documents the plug-in writes: an
// optional declaration and comments, then one element with attributes. Its
// content, if any, is skipped. Anything else is damaged. It never reads past
// the end of the text and always finishes in one pass.
class ElementReader
{
public:
    // Works on a std::string copy, so every position is a byte offset into UTF-8.
    explicit ElementReader (const juce::String& textToRead) : text (textToRead.toStdString()) {}

    std::unique_ptr<juce::XmlElement> read()
    {
        skipByteOrderMark();
        skipMisc();

        // A declaration or comment left open marks the text damaged inside skipMisc; that is
        // caught here and again at the end.
        if (damaged || ! skip ("<"))
            return nullptr;

        const auto tag = readName();

        if (tag.empty())
            return nullptr;

        auto element = std::make_unique<juce::XmlElement> (juce::String::fromUTF8 (tag.c_str()));

        for (;;)
        {
            // An attribute name must follow white space, so hadSpace is taken before the end
            // tokens are tried; <a x="1"y="2"/> is refused at y.
            const auto hadSpace = skipSpace();

            if (skip ("/>"))
                break;

            if (skip (">"))
            {
                // Children and text are not part of these documents; skip to the end tag.
                const auto endTag = "</" + tag;
                // The end tag is found by plain text search from here, so anything in between,
                // nested elements included, is passed over unchecked; after the tag name only
                // space and > may follow.
                const auto end = text.find (endTag, position);

                if (end == std::string::npos)
                    return nullptr;

                position = end + endTag.size();
                skipSpace();

                if (! skip (">"))
                    return nullptr;

                break;
            }

            const auto name = readName();

            if (name.empty() || ! hadSpace)
                return nullptr;

            skipSpace();

            if (! skip ("="))
                return nullptr;

            skipSpace();
            std::string value;

            if (! readQuoted (value))
                return nullptr;

            // Bounded before each look-up: finding a name walks the whole list.
            if (++attributes > XmlInput::maxAttributes)
                return nullptr;

            // With a repeated name the first value stays and later ones are dropped, though they
            // still count toward the limit.
            if (! element->hasAttribute (juce::String::fromUTF8 (name.c_str())))
                element->setAttribute (juce::Identifier (juce::String::fromUTF8 (name.c_str())), juce::String::fromUTF8 (value.c_str()));
        }

        skipMisc();
        // Only white space, declarations and comments may follow the element; any other trailing
        // byte refuses the whole document.
        return position == text.size() && ! damaged ? std::move (element) : nullptr;
    }

private:
    bool startsWith (const char* token) const
    {
        // std::string::compare throws when position is past the end, hence the guard; a token
        // running past the end compares unequal.
        return position <= text.size() && text.compare (position, std::strlen (token), token) == 0;
    }

    bool skip (const char* token)
    {
        const auto length = std::strlen (token);

        if (! startsWith (token))
            return false;

        position += length;
        return true;
    }

    bool skipSpace()
    {
        const auto start = position;

        // strchr also matches the terminating zero of its set, so a zero byte is excluded
        // explicitly.
        while (position < text.size() && std::strchr (" \t\r\n", text[position]) != nullptr && text[position] != 0)
            ++position;

        return position > start;
    }

    void skipByteOrderMark() { skip ("\xef\xbb\xbf"); }

    // White space, the declaration and comments between the parts.
    void skipMisc()
    {
        for (;;)
        {
            skipSpace();

            // Each pass removes one declaration or comment; an unterminated one sets damaged and
            // ends the loop.
            if (! skipUntilAfter ("<?", "?>") && ! skipUntilAfter ("<!--", "-->"))
                return;
        }
    }

    bool skipUntilAfter (const char* opening, const char* closing)
    {
        if (! startsWith (opening))
            return false;

        // The search starts after the opening token, so "<?>" is not closed by its own question
        // mark.
        const auto end = text.find (closing, position + std::strlen (opening));

        if (end == std::string::npos)
        {
            damaged = true;
            return false;
        }

        position = end + std::strlen (closing);
        return true;
    }

    static bool isNameCharacter (char c, bool first)
    {
        // Bytes of 0x80 and above count as name characters, so UTF-8 names pass whole; digits, '-'
        // and '.' are allowed only after the first character.
        return std::isalpha (static_cast<unsigned char> (c)) || c == '_' || c == ':' || (static_cast<unsigned char> (c) >= 0x80)
               || (! first && (std::isdigit (static_cast<unsigned char> (c)) || c == '-' || c == '.'));
    }

    std::string readName()
    {
        const auto start = position;

        while (position < text.size() && isNameCharacter (text[position], position == start))
            ++position;

        // An empty result means no name started here; every caller treats that as damage.
        return text.substr (start, position - start);
    }

    bool readQuoted (std::string& value)
    {
        if (position >= text.size() || (text[position] != '"' && text[position] != '\''))
            return false;

        const auto quote = text[position++];

        // The value ends at the same quote it opened with, so the other kind of quote may appear
        // inside.
        while (position < text.size() && text[position] != quote)
        {
            const auto c = text[position];

            if (c == '<')
                return false;

            if (c != '&')
            {
                value += c;
                ++position;
                continue;
            }

            // The ';' must lie within 12 bytes of the '&', which bounds an entity's length; &#x41;
            // gives entity #x41 and appends A.
            const auto end = text.find (';', position);

            if (end == std::string::npos || end - position > 12)
                return false;

            const auto entity = text.substr (position + 1, end - position - 1);
            position = end + 1;

            if (entity == "lt")
                value += '<';
            else if (entity == "gt")
                value += '>';
            else if (entity == "amp")
                value += '&';
            else if (entity == "quot")
                value += '"';
            else if (entity == "apos")
                value += '\'';
            else if (! appendCharacterReference (entity, value))
                return false;
        }

        // Running out of text before the closing quote refuses the value.
        if (position >= text.size())
            return false;

        ++position;
        return true;
    }

    static bool appendCharacterReference (const std::string& entity, std::string& value)
    {
        if (entity.size() < 2 || entity[0] != '#')
            return false;

        const auto hex = entity[1] == 'x' || entity[1] == 'X';
        const auto digits = entity.substr (hex ? 2 : 1);

        // A hex reference needs x or X right after '#'; &#x; leaves no digits and is refused.
        if (digits.empty() || digits.find_first_not_of (hex ? "0123456789abcdefABCDEF" : "0123456789") != std::string::npos)
            return false;

        // Converted by hand and capped just above the largest code point: the
        // library's conversions throw where long is 32 bits wide.
        juce::uint32 code = 0;

        for (const auto digit : digits)
        {
            // getHexDigitValue also gives 0 to 9 for decimal digits. The cap is checked after each
            // digit, so code never exceeds 0x10ffff * 16 + 15 and cannot wrap.
            code = code * (hex ? 16u : 10u) + static_cast<juce::uint32> (juce::CharacterFunctions::getHexDigitValue (static_cast<juce::juce_wchar> (digit)));

            if (code > 0x10ffff)
                return false;
        }

        // Zero and the UTF-16 surrogate halves are not characters and are refused.
        if (code == 0 || (code >= 0xd800 && code <= 0xdfff))
            return false;

        // The code point is appended as UTF-8, matching the rest of value.
        value += juce::String::charToString (static_cast<juce::juce_wchar> (code)).toStdString();
        return true;
    }

    // text is what is read; position is the offset of the next unread byte and never passes the
    // end; attributes counts those read so far; damaged is set once an unclosed declaration or
    // comment is met.
    std::string text;
    size_t position = 0;
    int attributes = 0;
    bool damaged = false;
};
} // namespace

namespace XmlInput
{
std::unique_ptr<juce::XmlElement> parseText (const char* bytes, size_t size)
{
    if (bytes == nullptr || size > maxDocumentBytes)
        return nullptr;

    const auto* text = reinterpret_cast<const juce::uint8*> (bytes);
    // Bytes after the first zero are ignored, so only the text before it is checked and parsed.
    const auto length = static_cast<size_t> (std::find (text, text + size, 0) - text);

    if (! isValidUtf8 (text, length))
        return nullptr;

    // length is at most maxDocumentBytes, so the int cast cannot overflow.
    return ElementReader (juce::String::fromUTF8 (bytes, static_cast<int> (length))).read();
}

std::unique_ptr<juce::XmlElement> parseStateBlock (const void* data, int sizeInBytes)
{
    // The first eight bytes are the marker and the stored text length, so a block of eight bytes
    // or fewer holds no text.
    if (data == nullptr || sizeInBytes <= 8 || static_cast<size_t> (sizeInBytes) - 8 > maxDocumentBytes
        || juce::ByteOrder::littleEndianInt (data) != stateMarker)
        return nullptr;

    // A stored length that reads as zero or negative is refused below.
    const auto storedLength = static_cast<int> (juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4)));

    if (storedLength <= 0)
        return nullptr;

    // A stored length longer than the block is cut to the bytes present: a 108-byte block claiming
    // 500 yields 100 bytes of text; a shorter one leaves the rest unread.
    const auto length = juce::jmin (sizeInBytes - 8, storedLength);
    return parseText (static_cast<const char*> (data) + 8, static_cast<size_t> (length));
}

std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file)
{
    juce::MemoryBlock contents;

    // The size is checked before loading, so an oversized file is never read into memory.
    if (file.getSize() > static_cast<juce::int64> (maxDocumentBytes) || ! file.loadFileAsData (contents))
        return nullptr;

    return parseText (static_cast<const char*> (contents.getData()), contents.getSize());
}

namespace
{
// The longest run of digits after skipping leading zeros, in the whole-number
// part (wholePart) or in the exponent.
int significantDigits (const juce::String& text, bool wholePart)
{
    auto p = text.getCharPointer();

    // Any run of leading white space and signs is passed over.
    while (p.isWhitespace() || *p == '+' || *p == '-')
        ++p;

    if (! wholePart)
    {
        // For the exponent, walk to the first e or E; text with none has no exponent digits.
        while (! p.isEmpty() && *p != 'e' && *p != 'E')
            ++p;

        if (p.isEmpty())
            return 0;

        ++p;

        if (*p == '+' || *p == '-')
            ++p;
    }

    // Leading zeros are skipped, so 1e00005 counts one exponent digit, not five.
    while (*p == '0')
        ++p;

    int digits = 0;

    for (; p.isDigit(); ++p)
        ++digits;

    return digits;
}
} // namespace

double readNumber (const juce::XmlElement& element, const juce::String& attribute, double fallback)
{
    if (! element.hasAttribute (attribute))
        return fallback;

    // Only the exponent is measured: 1e12345 has five digits and reads as NaN, while 1e0038 passes
    // with two.
    if (significantDigits (element.getStringAttribute (attribute), false) > 4)
        return std::numeric_limits<double>::quiet_NaN();

    return element.getDoubleAttribute (attribute, fallback);
}

int readIndex (const juce::XmlElement& element, const juce::String& attribute, int fallback)
{
    // An integer of more than nine significant digits gives the fallback rather than NaN:
    // "-0012345678901" has eleven, while any nine digits fit in int.
    if (element.hasAttribute (attribute) && significantDigits (element.getStringAttribute (attribute), true) > 9)
        return fallback;

    return element.getIntAttribute (attribute, fallback);
}
} // namespace XmlInput
