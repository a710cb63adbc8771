// The record rules of the reader, shared by the dispatch (reader.cpp) and the
// entity rules (entities.cpp). Every rule takes the split line and works on
// the object; the dispatch has already checked the keyword and the count.
#pragma once

#include <string_view>

#include "exchange/JwwGaibu.h"
#include "exchange/tokenizer.h"

namespace varulo::rules {

using TRuleFn = void (*)(TJGdata& d, const TTokenizer& f);

// The text record keywords; a text's code `no` is the index here.
inline constexpr std::u16string_view kTextCodes[] = {u"ch", u"cv", u"cs", u"cr", u"co",
                                                     u"cp", u"ct", u"ck", u"cz", u"c2"};

void Circle(TJGdata& d, const TTokenizer& f);
void ArcOrEllipse(TJGdata& d, const TTokenizer& f);
void TextOrDim(TJGdata& d, const TTokenizer& f);
void Point(TJGdata& d, const TTokenizer& f);
void Mark(TJGdata& d, const TTokenizer& f);
void Block(TJGdata& d, const TTokenizer& f);
void Solid(TJGdata& d, const TTokenizer& f);
void RoundSolid(TJGdata& d, const TTokenizer& f);
void LineOrDimLine(TJGdata& d, const TTokenizer& f);

}  // namespace varulo::rules
