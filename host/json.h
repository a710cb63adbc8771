// A small JSON writer for the host's reports: values are appended to `out` in
// the order written, and the writer places the commas. Members of the
// outermost object each start on a line of their own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TJsonWriter {
public:
    std::string out;

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    // The name of the next member of the open object.
    void Key(std::string_view name);

    void Bool(bool v);
    void Int(int64_t v);
    // The shortest form that reads back to the same double; null when the
    // value is not finite.
    void Number(double v);
    // UTF-8; a lone surrogate and the control characters as escapes.
    void String(std::u16string_view s);
    void Null();

private:
    void BeforeValue();
    void Open(char c);
    void Close(char c);

    std::vector<bool> empty_;  // per open container: nothing in it yet
    bool afterKey_ = false;
};
