// varulo-host dump FILE: reads FILE as the command reads its exchange file
// and prints the whole TJGdata as one JSON object, fields in declared order.
#include <algorithm>
#include <cstdio>
#include <iterator>

#include "exchange/JwwGaibu.h"
#include "exchange/kinds.h"
#include "host/commands.h"
#include "host/failure.h"
#include "host/json.h"
#include "platform/system.h"

namespace {

// Turns a TJGdata into JSON through overloads: Member writes a key and calls the Put that fits the
// value's type, and a record's Put calls Member again for its own fields, so nested records become
// nested objects. PutList does the same for arrays. RunDump reads the file first, then builds the
// whole text in the writer's buffer and prints it in one go, so no JSON is written when the read
// fails. The order of the calls is the order of the fields in the output.
void Put(TJsonWriter& j, bool v) { j.Bool(v); }
void Put(TJsonWriter& j, int32_t v) { j.Int(v); }
void Put(TJsonWriter& j, double v) { j.Number(v); }
// A char16_t literal or pointer would not arrive here, since its built-in conversion to bool is
// preferred; the value has to be a u16string already.
void Put(TJsonWriter& j, const std::u16string& s) { j.String(s); }
// The record types given to Member are declared ahead of it: ordinary lookup inside the template
// sees only earlier declarations, and lookup by argument searches the records' namespace, not this
// unnamed one. Another record nested through Member needs its declaration here too.
void Put(TJsonWriter& j, const TJwwEntAttr& a);
void Put(TJsonWriter& j, const TJwwEntLine& e);
void Put(TJsonWriter& j, const TJwwEntText& e);

template <class T>
void Member(TJsonWriter& j, const char* key, const T& value) {
    j.Key(key);
    Put(j, value);
}

void Put(TJsonWriter& j, const TJwwEntAttr& a) {
    j.BeginObject();
    Member(j, "IPNo", a.IPNo);
    Member(j, "LGrp", a.LGrp);
    Member(j, "Lay", a.Lay);
    Member(j, "Col", a.Col);
    Member(j, "Ltp", a.Ltp);
    Member(j, "Wid", a.Wid);
    Member(j, "Attr", a.Attr);
    j.EndObject();
}

void Put(TJsonWriter& j, const TJwwEntLine& e) {
    j.BeginObject();
    Member(j, "att", e.att);
    Member(j, "CrvNo", e.CrvNo);
    Member(j, "x1", e.x1);
    Member(j, "y1", e.y1);
    Member(j, "x2", e.x2);
    Member(j, "y2", e.y2);
    j.EndObject();
}

void Put(TJsonWriter& j, const TJwwEntCircle& e) {
    j.BeginObject();
    Member(j, "att", e.att);
    Member(j, "cx", e.cx);
    Member(j, "cy", e.cy);
    Member(j, "cr", e.cr);
    j.EndObject();
}

void Put(TJsonWriter& j, const TJwwEntArc& e) {
    j.BeginObject();
    Member(j, "att", e.att);
    Member(j, "cx", e.cx);
    Member(j, "cy", e.cy);
    Member(j, "cr", e.cr);
    Member(j, "sa", e.sa);
    Member(j, "ea", e.ea);
    Member(j, "he", e.he);
    Member(j, "ka", e.ka);
    j.EndObject();
}

void Put(TJsonWriter& j, const TJwwEntText& e) {
    j.BeginObject();
    Member(j, "att", e.att);
    Member(j, "no", e.no);
    Member(j, "cc", e.cc);
    Member(j, "cn", e.cn);
    Member(j, "mw", e.mw);
    Member(j, "mh", e.mh);
    Member(j, "md", e.md);
    Member(j, "x1", e.x1);
    Member(j, "y1", e.y1);
    Member(j, "x2", e.x2);
    Member(j, "y2", e.y2);
    Member(j, "fo", e.fo);
    Member(j, "st", e.st);
    j.EndObject();
}

void Put(TJsonWriter& j, const TJwwEntPnt& e) {
    j.BeginObject();
    Member(j, "att", e.att);
    Member(j, "px", e.px);
    Member(j, "py", e.py);
    j.EndObject();
}

void Put(TJsonWriter& j, const TJwwEntMark& e) {
    j.BeginObject();
    Member(j, "att", e.att);
    Member(j, "px", e.px);
    Member(j, "py", e.py);
    Member(j, "bai", e.bai);
    Member(j, "ang", e.ang);
    Member(j, "cod", e.cod);
    j.EndObject();
}

// lin and txt are whole records, so each becomes an object with an att of its own besides the
// dimension's.
void Put(TJsonWriter& j, const TJwwEntDim& e) {
    j.BeginObject();
    Member(j, "att", e.att);
    Member(j, "lin", e.lin);
    Member(j, "txt", e.txt);
    j.EndObject();
}

void Put(TJsonWriter& j, const TJwwEntBlk& e) {
    j.BeginObject();
    Member(j, "att", e.att);
    Member(j, "px", e.px);
    Member(j, "py", e.py);
    Member(j, "nam", e.nam);
    j.EndObject();
}

// The solids share their leading fields; the corners follow.
template <class T>
void PutSolidHead(TJsonWriter& j, const T& e) {
    // No object is begun here: the caller has it open and ends it after its own fields.
    Member(j, "att", e.att);
    Member(j, "Color", e.Color);
}

void PutCorner(TJsonWriter& j, const char* kx, double x, const char* ky, double y) {
    Member(j, kx, x);
    Member(j, ky, y);
}

void Put(TJsonWriter& j, const TJwwEntSld2& e) {
    j.BeginObject();
    PutSolidHead(j, e);
    PutCorner(j, "x1", e.x1, "y1", e.y1);
    PutCorner(j, "x2", e.x2, "y2", e.y2);
    j.EndObject();
}

void Put(TJsonWriter& j, const TJwwEntSld3& e) {
    j.BeginObject();
    PutSolidHead(j, e);
    PutCorner(j, "x1", e.x1, "y1", e.y1);
    PutCorner(j, "x2", e.x2, "y2", e.y2);
    PutCorner(j, "x3", e.x3, "y3", e.y3);
    j.EndObject();
}

void Put(TJsonWriter& j, const TJwwEntSld4& e) {
    j.BeginObject();
    PutSolidHead(j, e);
    PutCorner(j, "x1", e.x1, "y1", e.y1);
    PutCorner(j, "x2", e.x2, "y2", e.y2);
    PutCorner(j, "x3", e.x3, "y3", e.y3);
    PutCorner(j, "x4", e.x4, "y4", e.y4);
    j.EndObject();
}

// Like PutSolidHead, this writes into the caller's open object; the two round solids differ only
// in the one field that follows, fl or ri.
template <class T>
void PutRoundSolidHead(TJsonWriter& j, const T& e) {
    PutSolidHead(j, e);
    Member(j, "cx", e.cx);
    Member(j, "cy", e.cy);
    Member(j, "cr", e.cr);
    Member(j, "he", e.he);
    Member(j, "ka", e.ka);
    Member(j, "sa", e.sa);
    Member(j, "da", e.da);
}

void Put(TJsonWriter& j, const TJwwEntSldC& e) {
    j.BeginObject();
    PutRoundSolidHead(j, e);
    Member(j, "fl", e.fl);
    j.EndObject();
}

void Put(TJsonWriter& j, const TJwwEntSldD& e) {
    j.BeginObject();
    PutRoundSolidHead(j, e);
    Member(j, "ri", e.ri);
    j.EndObject();
}

void Put(TJsonWriter& j, const TJwwMojisyu& m) {
    j.BeginObject();
    Member(j, "mw", m.mw);
    Member(j, "mh", m.mh);
    Member(j, "md", m.md);
    Member(j, "mc", m.mc);
    j.EndObject();
}

void Put(TJsonWriter& j, const TJwwIndPoint& p) {
    j.BeginObject();
    Member(j, "flg", p.flg);
    Member(j, "x", p.x);
    Member(j, "y", p.y);
    Member(j, "sta", p.sta);
    j.EndObject();
}

// The pair has no keys, so a reader tells the two by place: yn 3 and no 7 give an array of 3, then
// 7.
void Put(TJsonWriter& j, const TJwwEntNo& e) {
    j.BeginArray();
    j.Int(e.yn);
    j.Int(e.no);
    j.EndArray();
}

// The first `count` elements of a list: the ones in use, not the spares.
template <class T>
void PutList(TJsonWriter& j, std::string_view key, const T* items, size_t count) {
    j.Key(key);
    j.BeginArray();
    // This template has to stay below the Put overloads of the records, or the call would not find
    // them.
    for (size_t k = 0; k < count; ++k) Put(j, items[k]);
    j.EndArray();
}

// The count is capped at the list's size, so that no element past its end is read: of 100
// elements, a count of 3 writes 3 and a count of 120 writes 100.
template <class T>
void PutList(TJsonWriter& j, std::string_view key, const std::vector<T>& list, int32_t count) {
    PutList(j, key, list.data(), std::min(list.size(), static_cast<size_t>(count)));
}

template <class T>
void PutList(TJsonWriter& j, std::string_view key, const std::vector<T>& list) {
    PutList(j, key, list.data(), list.size());
}

// This and the next three functions add to the one object that RunDump has open, so their keys
// share a level and must all differ.
void PutSettings(TJsonWriter& j, const TJGdata& d) {
    Member(j, "MojiCode", d.MojiCode);
    Member(j, "Zusun", d.Zusun);
    Member(j, "WidF", d.WidF);
    Member(j, "Jikukaku", d.Jikukaku);
    Member(j, "ZumenFile", d.ZumenFile);
    // A plain array goes to the pointer overload, which cannot know its length; std::size supplies
    // it.
    PutList(j, "LGrpScale", d.LGrpScale, std::size(d.LGrpScale));
    Member(j, "ZumenXsize", d.ZumenXsize);
    Member(j, "ZumenYsize", d.ZumenYsize);
    // Element 0 is skipped: the first one written is Mojisyu[1] and the last Mojisyu[10], so index
    // k in the output is k + 1 in the array.
    PutList(j, "Mojisyu", d.Mojisyu + 1, 10);
    PutList(j, "RGB", d.RGB, std::size(d.RGB));
    Member(j, "AreaX1", d.AreaX1);
    Member(j, "AreaY1", d.AreaY1);
    Member(j, "AreaX2", d.AreaX2);
    Member(j, "AreaY2", d.AreaY2);
}

void PutCurrent(TJsonWriter& j, const TJGdata& d) {
    Member(j, "CurLGrp", d.CurLGrp);
    Member(j, "CurLay", d.CurLay);
    Member(j, "CurCol", d.CurCol);
    Member(j, "CurLtp", d.CurLtp);
    Member(j, "CurWid", d.CurWid);
    Member(j, "CurMjs", d.CurMjs);
    Member(j, "CurMjsW", d.CurMjsW);
    Member(j, "CurMjsH", d.CurMjsH);
    Member(j, "CurMjsD", d.CurMjsD);
    Member(j, "CurMjsC", d.CurMjsC);
    Member(j, "CurFont", d.CurFont);
}

void PutTables(TJsonWriter& j, const TJGdata& d) {
    // The whole list is written, with IPointN beside it as a value and not as a limit.
    PutList(j, "IPoints", d.IPoints);
    Member(j, "IPointN", d.IPointN);
    PutList(j, "LGrpStat", d.LGrpStat);
    PutList(j, "LGrpName", d.LGrpName);
    PutList(j, "LayStat", d.LayStat);
    PutList(j, "LayName", d.LayName);
}

void PutEntities(TJsonWriter& j, const TJGdata& d) {
    PutList(j, "EntNo", d.EntNo, d.EntN);
    Member(j, "EntSunLine", d.EntSunLine);
    // Each kind brings its name and pointers to the list and count members of TJGdata. The lambda
    // is instantiated for each record type, so the Put is chosen at compile time, and a kind
    // without one does not compile.
    varulo::ForEachKind([&](const auto& kind) {
        PutList(j, kind.name, d.*kind.list, d.*kind.count);
    });
}

constexpr std::string_view kName = "dump";

}  // namespace

int RunDump(const HostArgs& args) {
    // The single argument is the file name as it stands, even when it begins with dashes, since no
    // options are read here.
    if (args.size() != 1) return WrongCommandLine(kName, "");
    TJGdata d;
    std::u16string failure;
    if (!d.OpenTempFile(varulo::platform::Utf8ToUtf16(args[0]), failure))
        return Fail(kName, "cannot read " + args[0] + ": " + varulo::platform::Utf16ToUtf8(failure));
    TJsonWriter j;
    j.BeginObject();
    PutSettings(j, d);
    PutCurrent(j, d);
    PutTables(j, d);
    PutEntities(j, d);
    j.EndObject();
    j.out.push_back('\n');
    std::fwrite(j.out.data(), 1, j.out.size(), stdout);
    return 0;
}
