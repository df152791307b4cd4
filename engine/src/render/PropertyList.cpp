/*
 * Turns XML property lists into PlistValue trees and answers lookups on them. readFile and load
 * fetch the bytes and pass parse to parseFileBytes; parse runs documentValue, which checks the
 * size, lets pugixml build a tree, refuses entities and then descends through valueOf, dictOf and
 * arrayOf. A problem anywhere in that descent is thrown as a ReadError and caught in parse, so a
 * bad document ends as a log line and an empty optional. The descent shares no state except the
 * depth it passes down.
 */
#include "engine/render/PropertyList.h"

#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <system_error>
#include <unordered_map>

#include "FileBytes.h"

#include "engine/base/Log.h"
#include "engine/platform/Assets.h"
#include "engine/render/Base64.h"

namespace engine {

// ---- PlistValue ----

const PlistValue* PlistValue::find(std::string_view key) const {
    // A value that is not a dict gives null, just like a missing key. The search is linear, and
    // the result points into this dict, so changing or destroying the dict invalidates it.
    const Dict* entries = dict();
    if (!entries) return nullptr;
    for (const PlistEntry& entry : *entries) {
        if (entry.key == key) return &entry.value;
    }
    return nullptr;
}

// Text counts as a number only when from_chars consumes all of it: "12.5" gives 12.5, while
// "12px", " 12" and "" give nothing. Integers beyond 2^53 may lose their low digits in the
// conversion to double.
std::optional<double> PlistValue::number() const {
    if (const double* value = real()) return *value;
    if (const int64_t* value = integer()) return static_cast<double>(*value);
    if (const std::string* text = string()) {
        double value = 0;
        const char* end = text->data() + text->size();
        const auto [stop, error] = std::from_chars(text->data(), end, value);
        if (error == std::errc() && stop == end) return value;
    }
    return std::nullopt;
}

bool PlistValue::operator==(const PlistValue& other) const {
    return value_ == other.value_;
}

// ---- reading ----

namespace {

// The DOCTYPE is kept as a node only so that refuseEntities() can inspect it.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_doctype;

// A reason a document is refused; the reader stops at the first one.
struct ReadError {
    std::string why;
};

// For " 12\n", first is 1 and last is 2, so substr(1, 2) gives "12". Text of nothing but
// whitespace comes back empty.
std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// All character data of an element, so comments or CDATA sections inside a string do not
// cut it short.
std::string textOf(const pugi::xml_node& node) {
    std::string text;
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            text += child.value();
        } else if (child.type() == pugi::node_element) {
            throw ReadError{std::string("unexpected <") + child.name() + "> inside <" +
                            node.name() + ">"};
        }
    }
    return text;
}

// Whitespace around the number is accepted, but other leftovers are not: "12abc" stops before the
// end and is refused. An integer outside the int64_t range is refused too, as from_chars reports
// it instead of wrapping.
template <class Number>
Number numberOf(const pugi::xml_node& node) {
    const std::string text = trimmed(textOf(node));
    // from_chars refuses a leading '+', which plists may carry.
    const std::size_t skip = (!text.empty() && text[0] == '+') ? 1 : 0;
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data() + skip, end, value);
    if (text.size() == skip || error != std::errc() || stop != end) {
        throw ReadError{std::string("bad <") + node.name() + "> \"" + text.substr(0, 32) + "\""};
    }
    return value;
}

// Declared ahead because arrayOf and dictOf call back into it for their children.
PlistValue valueOf(const pugi::xml_node& node, int depth);

PlistValue::Array arrayOf(const pugi::xml_node& node, int depth) {
    PlistValue::Array items;
    for (const pugi::xml_node& child : node.children()) {
        // Text between the items is skipped without complaint.
        if (child.type() != pugi::node_element) continue;
        items.push_back(valueOf(child, depth + 1));
    }
    return items;
}

// key holds a key still waiting for its value. A second <key>, a value without a key and a key
// left over at the end each break the alternation and refuse the document. Entries stay in the
// order in which their keys first appear.
PlistValue::Dict dictOf(const pugi::xml_node& node, int depth) {
    PlistValue::Dict entries;
    // Holds positions instead of pointers, which growth of entries could invalidate.
    std::unordered_map<std::string, std::size_t> index;  // a large dict must not cost n²
    std::optional<std::string> key;
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        if (std::string_view(child.name()) == "key") {
            if (key) throw ReadError{"key \"" + key->substr(0, 32) + "\" has no value"};
            // Keys are not trimmed, so " a" and "a" are different keys.
            key = textOf(child);
            continue;
        }
        if (!key) throw ReadError{std::string("<") + child.name() + "> without a key"};
        PlistValue value = valueOf(child, depth + 1);
        // A repeated key keeps its last value, as the writers of these files expect.
        const auto [at, added] = index.try_emplace(*key, entries.size());
        // For a=1, b=2, a=3 the third pair finds position 0 in the index, and the result is a=3,
        // b=2.
        if (added) {
            entries.push_back({std::move(*key), std::move(value)});
        } else {
            entries[at->second].value = std::move(value);
        }
        // Moving the string out leaves the optional engaged; without this reset the next <key>
        // would be refused as following a key with no value.
        key.reset();
    }
    if (key) throw ReadError{"key \"" + key->substr(0, 32) + "\" has no value"};
    return entries;
}

// Depth is checked before the element is looked at, so scalars count as a level too. The limit
// bounds the recursion, and with it the stack a deeply nested document can use.
PlistValue valueOf(const pugi::xml_node& node, int depth) {
    if (depth > PropertyList::kMaxDepth) {
        throw ReadError{"nested deeper than " + std::to_string(PropertyList::kMaxDepth)};
    }
    const std::string_view name = node.name();
    if (name == "dict") return dictOf(node, depth);
    if (name == "array") return arrayOf(node, depth);
    // Strings keep their surrounding whitespace, unlike numbers and dates.
    if (name == "string") return textOf(node);
    if (name == "real") return numberOf<double>(node);
    if (name == "integer") return numberOf<int64_t>(node);
    if (name == "true") return true;
    if (name == "false") return false;
    // The date stays text; its format is not checked here.
    if (name == "date") return PlistValue::Date{trimmed(textOf(node))};
    if (name == "data") {
        Base64Result decoded = decodeBase64(textOf(node));
        if (!decoded.bytes) throw ReadError{"bad <data>: " + decoded.error};
        // The explicit move is needed: *decoded.bytes is not a plain local variable, so returning
        // it bare would copy the bytes.
        return std::move(*decoded.bytes);
    }
    throw ReadError{"unknown element <" + std::string(name).substr(0, 32) + ">"};
}

// Entity declarations are refused outright: pugixml would leave them unexpanded, so such
// a file never means what its author meant, and expanding them is how entity bombs work.
void refuseEntities(const pugi::xml_document& document) {
    // A DOCTYPE stands beside the root element, so the top-level nodes are enough to look through.
    for (const pugi::xml_node& node : document.children()) {
        if (node.type() == pugi::node_doctype &&
            std::string_view(node.value()).find("<!ENTITY") != std::string_view::npos) {
            throw ReadError{"the document declares entities"};
        }
    }
}

// The returned tree owns its strings, since textOf copies them out of the pugixml document that is
// destroyed on return.
PlistValue documentValue(std::string_view xml) {
    if (xml.size() > PropertyList::kMaxFileBytes) {
        throw ReadError{"larger than " + std::to_string(PropertyList::kMaxFileBytes) + " bytes"};
    }
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer(xml.data(), xml.size(), kParseOptions, pugi::encoding_auto);
    if (!parsed) {
        throw ReadError{std::string("XML error at byte ") + std::to_string(parsed.offset) + ": " +
                        parsed.description()};
    }
    refuseEntities(document);
    pugi::xml_node root = document.document_element();
    if (!root) throw ReadError{"no root element"};
    // <plist> wraps exactly one value; a bare value at the top is taken as it is.
    if (std::string_view(root.name()) == "plist") {
        pugi::xml_node top = root.find_child(
            [](const pugi::xml_node& child) { return child.type() == pugi::node_element; });
        if (!top) throw ReadError{"empty <plist>"};
        if (top.next_sibling() && top.next_sibling().type() == pugi::node_element) {
            throw ReadError{"<plist> holds more than one value"};
        }
        // Starts at depth 1, as for a bare root, so the <plist> wrapper does not use up a level.
        return valueOf(top, 1);
    }
    return valueOf(root, 1);
}

// The views need not end in a zero byte, hence the explicit lengths.
void logRefusal(std::string_view fileName, std::string_view why) {
    log("RENDER: cannot read \"%.*s\": %.*s", static_cast<int>(fileName.size()), fileName.data(),
        static_cast<int>(why.size()), why.data());
}

}  // namespace

// Only ReadError is caught; other exceptions, such as std::bad_alloc, reach the caller.
std::optional<PlistValue> PropertyList::parse(std::string_view xml, std::string_view fileName) {
    try {
        return documentValue(xml);
    } catch (const ReadError& error) {
        logRefusal(fileName, error.why);
    }
    return std::nullopt;
}

std::optional<PlistValue> PropertyList::readFile(const std::filesystem::path& path) {
    // Log lines from here carry the bare file name without its directory.
    return parseFileBytes(readFileBytes(path, kMaxFileBytes), path.filename().string(),
                          &PropertyList::parse, logRefusal);
}

std::optional<PlistValue> PropertyList::load(std::string_view assetName) {
    return parseFileBytes(readAssetBytes(assetName, kMaxFileBytes), assetName, &PropertyList::parse,
                          logRefusal);
}

}  // namespace engine
