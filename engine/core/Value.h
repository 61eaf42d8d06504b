/*
 * Holds one of seven kinds in a variant and reads it through accessors that fall back instead of
 * throwing on a wrong kind. Scalars and text are copied with the Value, but lists, records and
 * objects sit behind shared pointers, so copies of a Value see each other's changes to them. The
 * const readers leave the value alone, while list(), map() and the non-const operator[] may
 * replace what it holds.
 */
#pragma once
// A dynamic value: the free `params` record of events, the user-data record of display nodes and
// the decoded form of server answers. Null, boolean, number, text, list, record, or an opaque
// object held by shared_ptr.
#include <any>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace eng {

class Value;
using ValueList = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

class Value {
public:
    // The order must match the alternatives of _v, because kind() casts the variant's index
    // straight to this enum.
    enum class Kind { Null, Bool, Number, String, List, Map, Object };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : _v(b) {}
    // Integers are stored as doubles, so magnitudes above 2^53 may be rounded.
    Value(int n) : _v(static_cast<double>(n)) {}
    Value(long n) : _v(static_cast<double>(n)) {}
    Value(long long n) : _v(static_cast<double>(n)) {}
    Value(unsigned n) : _v(static_cast<double>(n)) {}
    Value(unsigned long n) : _v(static_cast<double>(n)) {}
    Value(unsigned long long n) : _v(static_cast<double>(n)) {}
    Value(double d) : _v(d) {}
    // Without this overload a string literal would convert to bool, since a pointer-to-bool
    // conversion is preferred to building a std::string.
    Value(const char* s) : _v(std::string(s)) {}
    Value(std::string s) : _v(std::move(s)) {}
    Value(ValueList l) : _v(std::make_shared<ValueList>(std::move(l))) {}
    Value(ValueMap m) : _v(std::make_shared<ValueMap>(std::move(m))) {}
    // Any other object, shared (for example a creature record in an event's params).
    template <class T>
    static Value object(std::shared_ptr<T> p) {
        Value v;
        v._v = std::any(std::move(p));
        return v;
    }

    Kind kind() const { return static_cast<Kind>(_v.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isNumber() const { return kind() == Kind::Number; }
    bool isString() const { return kind() == Kind::String; }
    bool isList() const { return kind() == Kind::List; }
    bool isMap() const { return kind() == Kind::Map; }
    bool isObject() const { return kind() == Kind::Object; }

    bool asBool(bool fallback = false) const {
        if (auto p = std::get_if<bool>(&_v)) return *p;
        // NaN counts as false, like zero. Text is not interpreted: a String holding "true" gives
        // the fallback.
        if (auto d = std::get_if<double>(&_v)) return *d != 0 && !std::isnan(*d);
        return fallback;
    }
    double asNumber(double fallback = 0) const {
        if (auto p = std::get_if<double>(&_v)) return *p;
        if (auto b = std::get_if<bool>(&_v)) return *b ? 1 : 0;
        return fallback;
    }
    const std::string& asString() const {
        // A static gives the returned reference something lasting to point to when the value is
        // not text; asList and asMap do the same.
        static const std::string empty;
        if (auto p = std::get_if<std::string>(&_v)) return *p;
        return empty;
    }
    const ValueList& asList() const {
        static const ValueList empty;
        if (auto p = std::get_if<std::shared_ptr<ValueList>>(&_v)) return **p;
        return empty;
    }
    const ValueMap& asMap() const {
        static const ValueMap empty;
        if (auto p = std::get_if<std::shared_ptr<ValueMap>>(&_v)) return **p;
        return empty;
    }
    ValueList& list() {
        // A value of another kind is discarded and becomes an empty list, so check isList() first
        // if the old content matters.
        if (!isList()) _v = std::make_shared<ValueList>();
        return *std::get<std::shared_ptr<ValueList>>(_v);
    }
    ValueMap& map() {
        if (!isMap()) _v = std::make_shared<ValueMap>();
        return *std::get<std::shared_ptr<ValueMap>>(_v);
    }
    template <class T>
    std::shared_ptr<T> asObject() const {
        if (auto a = std::get_if<std::any>(&_v)) {
            // The match is on the exact type: an object stored as a shared_ptr to a derived class
            // is not found when asked for by its base, and gives null.
            if (auto p = std::any_cast<std::shared_ptr<T>>(a)) return *p;
        }
        return nullptr;
    }

    // Record access: a missing key reads as null.
    const Value& operator[](const std::string& key) const {
        static const Value null;
        const auto& m = asMap();
        auto it = m.find(key);
        return it == m.end() ? null : it->second;
    }
    // Unlike the const form, this inserts a null under a missing key and turns a value that is not
    // a record into one. Use has() or a const reference to look without changing anything.
    Value& operator[](const std::string& key) { return map()[key]; }
    bool has(const std::string& key) const { return asMap().count(key) != 0; }

private:
    std::variant<std::monostate, bool, double, std::string, std::shared_ptr<ValueList>,
                 std::shared_ptr<ValueMap>, std::any>
        _v;
};

}  // namespace eng
