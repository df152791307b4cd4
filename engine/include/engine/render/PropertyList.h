#pragma once
// PropertyList reads XML property lists (the format of particle descriptions) into a small
// tree of values: dictionaries, arrays, strings, reals, integers, booleans, data and dates
// (dates stay text). Untrusted files are read defensively: a document that declares
// entities is refused, as is nesting deeper than kMaxDepth or a file above kMaxFileBytes.
// A refused file logs one line naming it and gives no value.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

struct PlistEntry;

// One value of a property list.
class PlistValue {
public:
    using Array = std::vector<PlistValue>;
    using Dict = std::vector<PlistEntry>;  // in file order; keys are unique
    using Data = std::vector<uint8_t>;
    struct Date {
        std::string text;  // as written, e.g. "2024-05-01T10:00:00Z"
        bool operator==(const Date&) const = default;
    };

    // Implicit by design, so trees can be written as literals. Defined below, once
    // PlistEntry is complete.
    PlistValue() = default;        // an empty dictionary
    PlistValue(std::string text);  // NOLINT
    PlistValue(const char* text);  // NOLINT: else a literal would turn into a bool
    PlistValue(double real);       // NOLINT
    PlistValue(int64_t integer);   // NOLINT
    PlistValue(bool flag);         // NOLINT
    PlistValue(Data bytes);        // NOLINT
    PlistValue(Date date);         // NOLINT
    PlistValue(Array items);       // NOLINT
    PlistValue(Dict entries);      // NOLINT

    bool isString() const { return std::holds_alternative<std::string>(value_); }
    bool isReal() const { return std::holds_alternative<double>(value_); }
    bool isInteger() const { return std::holds_alternative<int64_t>(value_); }
    bool isBool() const { return std::holds_alternative<bool>(value_); }
    bool isData() const { return std::holds_alternative<Data>(value_); }
    bool isDate() const { return std::holds_alternative<Date>(value_); }
    bool isArray() const { return std::holds_alternative<Array>(value_); }
    bool isDict() const { return std::holds_alternative<Dict>(value_); }

    const std::string* string() const { return std::get_if<std::string>(&value_); }
    const double* real() const { return std::get_if<double>(&value_); }
    const int64_t* integer() const { return std::get_if<int64_t>(&value_); }
    const bool* boolean() const { return std::get_if<bool>(&value_); }
    const Data* data() const { return std::get_if<Data>(&value_); }
    const Date* date() const { return std::get_if<Date>(&value_); }
    const Array* array() const { return std::get_if<Array>(&value_); }
    const Dict* dict() const { return std::get_if<Dict>(&value_); }
    Dict* dict() { return std::get_if<Dict>(&value_); }

    const PlistValue* find(std::string_view key) const;  // a dictionary's value, or null
    // A real or an integer as a number; a string that holds nothing but a number too,
    // since some editors store numbers as strings. Nothing for any other kind.
    std::optional<double> number() const;

    bool operator==(const PlistValue& other) const;

private:
    std::variant<Dict, Array, std::string, double, int64_t, bool, Data, Date> value_;
};

struct PlistEntry {
    std::string key;
    PlistValue value;
    bool operator==(const PlistEntry&) const = default;
};

inline PlistValue::PlistValue(std::string text) : value_(std::move(text)) {}
inline PlistValue::PlistValue(const char* text) : value_(std::string(text)) {}
inline PlistValue::PlistValue(double real) : value_(real) {}
inline PlistValue::PlistValue(int64_t integer) : value_(integer) {}
inline PlistValue::PlistValue(bool flag) : value_(flag) {}
inline PlistValue::PlistValue(Data bytes) : value_(std::move(bytes)) {}
inline PlistValue::PlistValue(Date date) : value_(std::move(date)) {}
inline PlistValue::PlistValue(Array items) : value_(std::move(items)) {}
inline PlistValue::PlistValue(Dict entries) : value_(std::move(entries)) {}

class PropertyList {
public:
    static constexpr int kMaxDepth = 64;                     // nested arrays and dictionaries
    static constexpr std::size_t kMaxFileBytes = 16u << 20;  // 16 MiB

    // The document's top value; fileName only names the file in the log line.
    [[nodiscard]] static std::optional<PlistValue> parse(std::string_view xml,
                                                         std::string_view fileName);
    // Reads a file from disk; its bare name names it in the log line.
    [[nodiscard]] static std::optional<PlistValue> readFile(const std::filesystem::path& path);
    // Finds an asset by name (engine::Assets) and reads it.
    [[nodiscard]] static std::optional<PlistValue> load(std::string_view assetName);
};

}  // namespace engine
