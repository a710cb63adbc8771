// The table of the fifteen record kinds (exchange/kinds.h): one record of
// each kind read from a file lands in the list that the table names for its
// code, and the visitors reach only records that are there.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "exchange/kinds.h"
#include "tests/support/exchange_file.h"

namespace {

using namespace varulo;

// One record of each kind, in the order of the codes; the pairs that share
// a record type differ in a field.
const char* const kRecords[] = {
    "0 0 1 1\n",
    "ci 0 0 1\n",
    "ci 0 0 1 0 90 0.5 0\n",
    "ch 0 0 1 0 \"text\n",
    "pt 1 1\n",
    "pt 1 1 1 0 7\n",
    "msg\n0 0 10 0\ncs 0 0 1 0 \"10\n",
    "BL 0 0 block\n",
    "sl 0 0 1 1\n",
    "sl 0 0 1 0 0 1\n",
    "sl 0 0 1 0 1 1 0 1\n",
    "sc 0 0 1 1 0 0 90 5\n",
    "se 0 0 1 1 0 0 90 100\n",
    "so 0 0 2 1 0 0 90 1\n",
    "sg 0 0 2 1 0 0 90 0.5\n",
};

// Kind k k times, so that each count tells its kind.
std::string KTimesEach() {
    std::string text;
    for (int k = 1; k <= kKindCount; ++k)
        for (int n = 0; n < k; ++n) text += kRecords[k - 1];
    return text;
}

TEST(Kinds, EachCodeNamesTheListAndCountOfItsRecords) {
    static_assert(std::size(kRecords) == kKindCount);
    const auto read = exchange_file::Read(KTimesEach());
    const TJGdata& d = *read;
    ASSERT_EQ(d.EntN, kKindCount * (kKindCount + 1) / 2);
    std::vector<int32_t> codes;
    for (int i = 0; i < d.EntN; ++i) {
        const TJwwEntNo& e = d.EntNo[static_cast<size_t>(i)];
        EXPECT_TRUE(VisitEntity(d, e, [&](const auto& kind, const auto& record) {
            codes.push_back(kind.code);
            EXPECT_EQ(&record, &(d.*kind.list)[static_cast<size_t>(e.no)]);
        }));
    }
    std::vector<int32_t> expected;
    for (int32_t k = 1; k <= kKindCount; ++k) expected.insert(expected.end(), k, k);
    EXPECT_EQ(codes, expected);
    std::vector<std::string> names;
    ForEachKind([&](const auto& kind) {
        EXPECT_EQ(d.*kind.count, kind.code) << kind.name;
        names.emplace_back(kind.name);
    });
    const std::vector<std::string> fields = {
        "EntLine", "EntCirc", "EntArc",  "EntText", "EntPnt",  "EntMark", "EntDim", "EntBlk",
        "EntSld2", "EntSld3", "EntSld4", "EntSldC", "EntSldE", "EntSldO", "EntSldG"};
    EXPECT_EQ(names, fields);
    // The fields named by hand: each count holds its kind's code, each list
    // what its records said.
    const int32_t counts[] = {d.EntLineN, d.EntCircN, d.EntArcN,  d.EntTextN, d.EntPntN,
                              d.EntMarkN, d.EntDimN,  d.EntBlkN,  d.EntSld2N, d.EntSld3N,
                              d.EntSld4N, d.EntSldCN, d.EntSldEN, d.EntSldON, d.EntSldGN};
    for (int32_t k = 1; k <= kKindCount; ++k) EXPECT_EQ(counts[k - 1], k) << fields[k - 1];
    EXPECT_EQ(d.EntCirc[0].cr, 1);
    EXPECT_EQ(d.EntArc[0].he, 0.5);
    EXPECT_EQ(d.EntMark[0].cod, 7);
    EXPECT_EQ(d.EntSldC[0].fl, 5);
    EXPECT_EQ(d.EntSldE[0].fl, 100);
    EXPECT_EQ(d.EntSldO[0].ri, 1);
    EXPECT_EQ(d.EntSldG[0].ri, 0.5);
}

TEST(Kinds, OnlyRecordsThatAreThereAreVisited) {
    auto d = exchange_file::Read("ci 0 0 1\n0 0 1 1\n");
    const struct {
        TJwwEntNo e;
        bool there;
    } cases[] = {
        {{kEntCirc, 0}, true},   {{kEntLine, 0}, true},  {{kEntCirc, 1}, false},
        {{kEntCirc, -1}, false}, {{kEntArc, 0}, false},  {{0, 0}, false},
        {{16, 0}, false},        {{kEntBlk, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.e.yn << " " << c.e.no);
        EXPECT_EQ(NamesRecord(*d, c.e), c.there);
    }
    EXPECT_NE(RecordAt<kEntCirc>(*d, {kEntCirc, 0}), nullptr);
    EXPECT_EQ(RecordAt<kEntLine>(*d, {kEntCirc, 0}), nullptr);
    // A count beyond its list, as a caller may leave the public fields.
    d->EntCircN = 5000;
    EXPECT_FALSE(NamesRecord(*d, {kEntCirc, 4000}));
    EXPECT_TRUE(NamesRecord(*d, {kEntCirc, 999}));  // a spare, zero-filled
}

TEST(Kinds, DataInitEmptiesEveryList) {
    const auto read = exchange_file::Read(KTimesEach());
    TJGdata& d = *read;
    d.DataInit();
    EXPECT_EQ(d.EntN, 0);
    ForEachKind([&](const auto& kind) {
        EXPECT_EQ(d.*kind.count, 0) << kind.name;
        EXPECT_EQ((d.*kind.list).capacity(), 0u) << kind.name;
    });
}

}  // namespace
