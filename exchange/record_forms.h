// The record forms of the exchange file that the reader knows, by keyword
// and field count: what a tool that checks a file asks of the reader's own
// table.
#pragma once

#include "exchange/tokenizer.h"

namespace varulo {

enum class TRecordForm {
    None,        // skipped by the reader
    Keyword,     // a record that its keyword and field count name
    FourFields,  // four fields that no keyword claims: the ends of a line
};

// The form in which the reader takes the split line.
TRecordForm RecordForm(const TTokenizer& fields);

}  // namespace varulo
