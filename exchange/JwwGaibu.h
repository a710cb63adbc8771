// JwwGaibu: TJGdata, the exchange data between the command and the host.
//
// TJGdata holds what JWC_TEMP.TXT tells about the drawing (settings, layer
// tables, the host's current attributes, indicated points, the selected
// entities), the working attributes that the reader and the writer carry
// from record to record, and the output buffers of the writer. Its
// operations live in one source file per concern:
//   data.cpp      creation, DataInit/DataFree, appending to the lists
//   linebuffer.cpp the output buffer's storage
//   tokenizer.cpp splitting a line into fields
//   reader.cpp    OpenTempFile, the setting/attribute rules, RecordForm
//   entities.cpp  the entity rules of the reader
//   writer.cpp    buffer, file and the formatting of command lines
//   attributes.cpp the attribute commands with their memory
//   entity_commands.cpp the entity and polyline commands
//   mappings.cpp  colour and line-type numbers, colour to RGB
//   builders.cpp  the A_ list builders
//   replay.cpp    S_EntAll, S_EntAllp and the private senders
//   new_document.cpp StartFromHost
//   abort_poll.cpp the replay's abort poll
//
// A command includes it as <varulo/exchange/JwwGaibu.h> (C++17 or later);
// the headers it includes are named relative to it, so that they are ours
// wherever it is installed.
#pragma once

static_assert(__cplusplus >= 201703L, "Varulo's exchange layer needs C++17 or later (-std=c++17)");

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "read_report.h"
#include "views.h"

// ---- the records --------------------------------------------------------------
// Coordinates and lengths are mm (on paper when TJGdata::Zusun is set),
// angles degrees, colours host colour numbers unless the name says RGB.

// The attributes that every entity carries.
struct TJwwEntAttr {
    int32_t IPNo = 0;  // the indicated point the host attached ("hhp"), 0 for none
    int32_t LGrp = 0;  // layer group, 0..15
    int32_t Lay = 0;   // layer within the group, 0..15
    int32_t Col = 0;   // colour (of a text: its kind's; of a point: the point colour; 10: fill)
    int32_t Ltp = 0;   // line type
    int32_t Wid = 0;   // line width
    int32_t Attr = 0;  // attribute bits 1, 2, 4, 8, 16 (the records "z1" ... "z5")
};

// One entry of the order list TJGdata::EntNo.
struct TJwwEntNo {
    int32_t yn = 0;  // entity kind code 1..15 (the kinds table of TJGdata's lists)
    int32_t no = 0;  // index in the list of that kind
};

// Kind 1: a line.
struct TJwwEntLine {
    TJwwEntAttr att;
    int32_t CrvNo = 0;      // its polyline group, numbered from 1 in file order; 0 for none
    double x1 = 0, y1 = 0;  // start point
    double x2 = 0, y2 = 0;  // end point
};

// Kind 2: a circle.
struct TJwwEntCircle {
    TJwwEntAttr att;
    double cx = 0, cy = 0;  // centre
    double cr = 0;          // radius
};

// Kind 3: a circular arc, an ellipse or an elliptic arc (whole when
// ea = sa modulo 360); the point at parameter t is EllipsePtDeg's.
struct TJwwEntArc {
    TJwwEntAttr att;
    double cx = 0, cy = 0;  // centre
    double cr = 0;          // radius along the first axis
    double sa = 0, ea = 0;  // start and end angle, counter-clockwise
    double he = 0;          // flatness: second semi-axis / cr (1 for a circular arc)
    double ka = 0;          // tilt of the first axis
};

// Kind 4: a text.
struct TJwwEntText {
    TJwwEntAttr att;        // att.Col is the text kind's colour
    int32_t no = 0;         // keyword 0 "ch", 1 "cv", 2 "cs", 3 "cr", ... 9 "c2"
    int32_t cc = 0;         // base point, 0..8
    int32_t cn = 0;         // text kind: 1..10 the standard kinds (Mojisyu), 0 the free size
    double mw = 0;          // character width
    double mh = 0;          // character height
    double md = 0;          // character spacing
    double x1 = 0, y1 = 0;  // start point
    double x2 = 0, y2 = 0;  // direction of the text line (a vector)
    std::u16string fo;      // font name
    std::u16string st;      // the text itself, blanks kept
};

// Kind 5: a point.
struct TJwwEntPnt {
    TJwwEntAttr att;        // att.Col is the point colour
    double px = 0, py = 0;  // the point
};

// Kind 6: a point drawn with a mark.
struct TJwwEntMark {
    TJwwEntAttr att;
    double px = 0, py = 0;  // the point
    double bai = 0;         // size factor
    double ang = 0;         // angle
    int32_t cod = 0;        // mark code
};

// Kind 7: a dimension.
struct TJwwEntDim {
    TJwwEntAttr att;  // the dimension's attributes (layer group, layer, bits)
    TJwwEntLine lin;  // its line, with the line's own attributes
    TJwwEntText txt;  // its text (no 2)
};

// Kind 8: a block insertion; read, never sent back.
struct TJwwEntBlk {
    TJwwEntAttr att;
    double px = 0, py = 0;  // insertion point
    std::u16string nam;     // block name
};

// Kinds 9, 10, 11: solids of two, three and four corners.
struct TJwwEntSld2 {
    TJwwEntAttr att;
    int32_t Color = 0;      // fill colour, RGB: red + green*256 + blue*65536
    double x1 = 0, y1 = 0;  // first corner
    double x2 = 0, y2 = 0;  // second corner
};

struct TJwwEntSld3 {
    TJwwEntAttr att;
    int32_t Color = 0;      // fill colour, RGB
    double x1 = 0, y1 = 0;  // first corner
    double x2 = 0, y2 = 0;  // second corner
    double x3 = 0, y3 = 0;  // third corner
};

struct TJwwEntSld4 {
    TJwwEntAttr att;
    int32_t Color = 0;      // fill colour, RGB
    double x1 = 0, y1 = 0;  // first corner
    double x2 = 0, y2 = 0;  // second corner
    double x3 = 0, y3 = 0;  // third corner
    double x4 = 0, y4 = 0;  // fourth corner
};

// Kinds 12 and 13: round solids ("sc", "se").
struct TJwwEntSldC {
    TJwwEntAttr att;
    int32_t Color = 0;      // fill colour, RGB
    double cx = 0, cy = 0;  // centre
    double cr = 0;          // radius along the first axis
    double he = 0;          // flatness, as in TJwwEntArc
    double ka = 0;          // tilt, as in TJwwEntArc
    double sa = 0, da = 0;  // the record's two angles, as the host gives them
    int32_t fl = 0;         // the record's code ("sc": -1, 0, 5, 100; "se": 0, 100)
};

// Kinds 14 and 15: round solids with a hole ("so", "sg").
struct TJwwEntSldD {
    TJwwEntAttr att;
    int32_t Color = 0;      // fill colour, RGB
    double cx = 0, cy = 0;  // centre
    double cr = 0;          // radius along the first axis
    double he = 0;          // flatness
    double ka = 0;          // tilt
    double sa = 0, da = 0;  // the record's two angles
    double ri = 0;          // inner radius, below cr
};

// One segment buffered by TJGdata::S_PLineSet.
struct TJwwPLine {
    double x1 = 0, y1 = 0;  // start point
    double x2 = 0, y2 = 0;  // end point
};

// An indicated point ("hp").
struct TJwwIndPoint {
    bool flg = false;     // the host gave it
    double x = 0, y = 0;  // the point
    int32_t sta = 0;      // indicated on: 0 nothing said, 1 "-", 2 "ln", 3 "ci", 4 "ch"
};

// One of the ten standard text kinds.
struct TJwwMojisyu {
    double mw = 0;   // character width
    double mh = 0;   // character height
    double md = 0;   // character spacing
    int32_t mc = 0;  // colour
};

// What the document is made of besides its records, the project's own
// (namespace varulo): the output buffer, the writer's memory of its reals.
namespace varulo {

// The output buffer: the command lines as the bytes of the file, each
// followed by CR LF, in one block of storage rather than one allocation per
// line. A line of ASCII, which nearly every command is, is the same bytes in
// every encoding of the file, so the block is the file as it stands; a line
// with any other unit is kept aside as text until the file is encoded. Its
// Length() is the count of lines in use rounded up to a multiple of 1000,
// like every list of TJGdata; the lines past the count are empty spares.
//
// A writer that streams (TJGdata::StreamTempFile) writes the lines out as
// the buffer fills and then Forget()s them: the count goes on, the storage
// is used again, and only the lines from First() on are held.
class TLineBuffer {
public:
    // A line kept aside: its index and where its bytes belong in Bytes().
    struct TAside {
        int index;
        size_t offset;
        std::u16string text;
    };
    // Appends a text's bytes in the file's encoding.
    using TEncoder = void (*)(std::u16string_view text, std::string& out);

    TLineBuffer() = default;
    ~TLineBuffer();
    TLineBuffer(const TLineBuffer&) = delete;
    TLineBuffer& operator=(const TLineBuffer&) = delete;

    // A place in the buffer to come back to: Rewind(mark) takes back every
    // line written since Mark(), as if none had been. A mark lasts until
    // the next Clear, and needs a THold from before it was taken until the
    // rewind, so that no line after it is written out meanwhile.
    struct TMark {
        size_t size;
        int count;
        int length;
        size_t aside;
    };
    // While one lasts, the buffer's lines are not written out.
    class THold {
    public:
        explicit THold(TLineBuffer& mem) : mem_(mem) { ++mem_.holds_; }
        ~THold() { --mem_.holds_; }
        THold(const THold&) = delete;
        THold& operator=(const THold&) = delete;

    private:
        TLineBuffer& mem_;
    };

    void Append(std::u16string_view line);
    // Room for a line of up to `size` bytes at the end of the buffer, and
    // the line of the first n of them written there: for lines that are
    // ASCII without line breaks or NUL by construction, written in place.
    char* Room(size_t size);
    void Commit(size_t n);
    void Clear();
    TMark Mark() const { return {size_, count_, length_, aside_.size()}; }
    void Rewind(const TMark& mark);
    // Line i; the view lasts until the next Append or Clear. Empty for a
    // line that was written out.
    std::u16string_view operator[](int i) const;
    int Length() const { return length_; }
    int Count() const { return count_; }

    // The ASCII lines held with their line breaks, after the UTF-8
    // byte-order mark when `mark` is set; the lines of Aside() belong at
    // their offsets.
    std::string_view Bytes(bool mark) const;
    const std::vector<TAside>& Aside() const { return aside_; }
    // Appends the file's bytes of the lines held before line `count`: the
    // ASCII ones as they stand, those kept aside through encode, each
    // followed by CR LF; no byte-order mark.
    void Encode(int count, TEncoder encode, std::string& out) const;

    // ---- streaming ----
    // The index of the first line held: the lines before it were written out.
    int First() const { return first_; }
    // About the memory the lines held take, in bytes.
    size_t Size() const { return size_ - std::min(size_, kMarkRoom) + 2 * asideUnits_; }
    bool Holding() const { return holds_ > 0; }
    // Drops the lines held, which have been written out; the count goes on.
    void Forget();

    static constexpr size_t kMarkRoom = 3;  // the UTF-8 mark before the lines

private:

    void Reserve(size_t more);
    void CountLine();
    void WidenUpTo(int i) const;

    char* bytes_ = nullptr;  // the mark's room, then the lines
    size_t size_ = 0;
    size_t capacity_ = 0;
    std::vector<TAside> aside_;
    size_t asideUnits_ = 0;  // the units of the texts of aside_
    int count_ = 0;
    int length_ = 0;
    int first_ = 0;
    int holds_ = 0;
    // operator[]'s text of the lines held, widened on demand (tests and
    // tools): the ends of lines First() + k.
    mutable std::u16string wide_;
    mutable std::vector<size_t> wideEnds_;
    mutable size_t wideFrom_ = 0;  // the offset in bytes_ of the next line to widen
};

// The writer's memory of the reals it formatted last: a chain of lines
// writes each vertex twice, as the end of one line and the start of the
// next, and the second time takes the text from here.
class TRealTexts {
public:
    // FloatToChars(v, out), out holding at least 32 bytes.
    int Format(double v, char* out);

private:
    struct TEntry {
        uint64_t bits = 0;
        int len = 0;  // 0 while empty
        char text[32] = {};
    };
    TEntry entries_[4];
    int next_ = 0;
};

// What a SaveTempFile that failed did with the file it could not replace:
// the host must find no file, or an empty one, rather than its own input,
// which it would read back as new commands.
enum class TOldFile {
    None,     // there was no file (or no regular file) to replace
    Removed,  // the old file was removed
    Emptied,  // the old file could not be removed and was emptied
    Left,     // neither could be done: the host will find its own input again
};

// Why a SaveTempFile failed: the system's words (or a short sentence of
// ours), and what became of the old file.
struct TSaveFailure {
    std::u16string why;
    TOldFile old = TOldFile::None;
};

class TTokenizer;

namespace platform {
class NewFile;
}

}  // namespace varulo

// The exchange with the host, for one run of a command: read the host's
// file (OpenTempFile), prepare the writer (S_Init), read the lists (Lines(),
// EntCirc, ...), send commands (S_...) or build entities (A_...) and send
// them (S_EntAll), write the file (SaveTempFile). docs/EXCHANGE.md has the
// whole story; each line below says what one operation or field is.
class TJGdata {
public:
    TJGdata();  // every field at its initial value (DataInit), every list empty
    virtual ~TJGdata();
    TJGdata(const TJGdata&) = delete;
    TJGdata& operator=(const TJGdata&) = delete;

    // ---- creation and storage (data.cpp) ----
    // Every field back to its initial value and every list emptied (RGB and
    // the abort poll are kept).
    void DataInit();
    // Releases the lists' storage and keeps the counts: only destruction or
    // DataInit may follow.
    void DataFree();

    // ---- reading (reader.cpp) ----
    // Reads the exchange file; true when it was read. A file that cannot be
    // read (missing, no regular file, a read that fails) leaves the lists
    // empty; the second form says why, in the system's words. A second file
    // read into the same object adds to what the first gave (its entities
    // are appended; the host's current attributes stay the first file's):
    // read each file into a fresh object, or call DataInit first.
    bool OpenTempFile(const std::u16string& fn);
    bool OpenTempFile(const std::u16string& fn, std::u16string& failure);
    // The same, and what a tool that checks files wants to know: which lines
    // no record took (TReadReport).
    bool OpenTempFile(const std::u16string& fn, std::u16string& failure,
                      varulo::TReadReport& report);
    // Reads one line as a line of the exchange file: for a tool that holds
    // commands in memory and takes them back as records.
    void ReadTempLine(std::u16string_view line);

    // ---- a document of new entities (new_document.cpp) ----
    // Makes this object a fresh document of the host's drawing without its
    // entities: DataInit, then every setting, table and current attribute of
    // `host` (the encoding MojiCode, Zusun, WidF, the Cur fields, Mojisyu,
    // the layer tables, ...), then S_Init. Entities built here with A_ and
    // sent with S_EntAll are then the new ones only, written as the host
    // expects. The builders' attributes start at their initial values: give
    // the adders an attribute record, or set them (A_LGrp(CurLGrp), ...).
    // `host` may be this object: its entities are dropped.
    void StartFromHost(const TJGdata& host);

    // ---- buffer, file and commands (writer.cpp, attributes.cpp) ----
    // Resets the writer's memory of the attributes last written; after
    // OpenTempFile, before the first command.
    void S_Init();
    // Appends s as one command line; CR, LF and NUL in it become blanks.
    void SendMem(std::u16string_view s);
    // Empties the output buffer.
    void StopJwwGaibu();
    // Writes the buffer into fn, replacing it whole (through a symbolic link,
    // its target); where the system refuses the replacement but lets the
    // file be written, in place. True when written. On failure the old file
    // is removed, or else emptied, so that the host never reads its own
    // selection back as commands; the second form says why and what became
    // of the old file in one English text, the third as a reason and a value
    // (for a command that says it in its own words).
    bool SaveTempFile(const std::u16string& fn);
    bool SaveTempFile(const std::u16string& fn, std::u16string& failure);
    bool SaveTempFile(const std::u16string& fn, varulo::TSaveFailure& failure);
    // The bytes that SaveTempFile writes: the encoded lines with their breaks.
    std::string TempFileBytes() const;
    // Opts into writing the file as the output grows, for a run whose
    // output need not stand in memory (a long chain of lines): whenever the
    // buffer holds about a megabyte, its lines go into the new file beside
    // fn, in the encoding SaveTempFile writes, and the buffer starts again
    // in the same storage. fn itself stays as it was until SaveTempFile(fn)
    // writes the rest and puts the new file in its place, whole or not at
    // all by the same rules as without streaming; a failure on the way (a
    // full disk) shows there, as its false and reason. Meanwhile t_MemN
    // counts every line sent and t_Mem holds those not yet written out
    // (TempFileBytes gives theirs). SaveTempFile ends the streaming; when
    // lines were written out on the way, it also empties the buffer, as
    // StopJwwGaibu does, and fails for another name than fn, giving
    // kStreamedElsewhere. A short output is written at the end, as without
    // streaming.
    void StreamTempFile(const std::u16string& fn);
    static constexpr char16_t kStreamedElsewhere[] =
        u"the output was being written for another file";
    // Copies the seven fields of a2 into a1.
    void CopyEntAttr(TJwwEntAttr& a1, const TJwwEntAttr& a2);
    // "h#" and s, a comment that the host skips; a text that would read back
    // as a record (four blank-separated fields, "file=" in its first word)
    // goes out as "h# \"" and s, one field whatever it holds.
    void S_Comment(std::u16string_view s);
    // "hn" and the area rectangle AreaX1 ... AreaY2.
    void S_Area();

    // Attribute commands: each writes its line only when the value differs
    // from the one it wrote last, or when S_Init asked for the first line.
    // mode 1 maps a colour through MapCol, a line type through MapLtp.
    void S_LGrp(int32_t lgrp);               // "lg" + layer group in hex; the next S_Lay is written
    void S_Lay(int32_t lay);                 // "ly" + layer in hex
    void S_Col(int32_t col, int32_t mode);   // "lc" + colour
    void S_Ltp(int32_t ltp, int32_t mode);   // "lt" + line type
    // "lw" + width, only when WidF (the host sent one); -1 is CurWid; outside 0..30000: 0
    void S_Wid(int32_t wid);
    // "cn" + text kind 1..10, or "cn0 w h d c" for the free size 0; a kind
    // outside 0..10 is CurMjs (with the current free size when that is 0).
    void S_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode);
    void S_Mbs(int32_t mbs);                 // "cc" + text base point 0..8 (outside: 0)
    void S_Font(std::u16string_view fnt);    // font name ("" and "<>": CurFont)
    void S_PCol(int32_t col, int32_t mode);  // "pn" + point colour
    // "lc10 rgb": the fill colour of solids, RGB (outside 0..0xFFFFFF: 0)
    void S_SCol(int32_t col);
    void S_SColRGB(int32_t r, int32_t g, int32_t b);  // as S_SCol, from components 0..255
    // Attribute bits of the next entity, "z1" ... "z5", written every time:
    // bits 1, 2, 4, 8, 16 (bit 16 takes the place of bit 8)
    void S_Attr(int32_t att);
    void S_Attr(bool at1, bool at2, bool at3, bool at4, bool at5);           // the five bits
    void S_Attr(int32_t at1, int32_t at2, int32_t at3, int32_t at4, int32_t at5);  // non-zero: set

    // Entity commands: one line each (a dimension three), nothing when the
    // entity is degenerate (within 1e-10) or a value is not finite.
    void S_Line(double x1, double y1, double x2, double y2);  // a line: four bare numbers
    void S_Ten(double x, double y);                          // "pt x y", a point
    // "pt x y bai ang cod", a mark: bai 0 is 1, cod outside -7..11 is -3
    void S_Mark(double x, double y, double bai, double ang, int32_t cod);
    void S_Circle(double x, double y, double r);  // "ci x y r", a circle
    // "ci x y r sa ea h ka": an arc, ellipse or elliptic arc (h: flatness, ka: tilt)
    void S_Arc(double x, double y, double r, double sa, double ea, double h, double ka);
    // A text m from (x1, y1) in the direction (x2, y2); no picks the keyword
    // (0 "ch" ... 9 "c2"); nothing when m has no visible character.
    void S_Text(int32_t no, double x1, double y1, double x2, double y2, std::u16string_view m);
    // A dimension: its line, its text at (tx1, ty1) in the direction (tx2,
    // ty2); an m without visible character becomes the line's length.
    void S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
               double tx2, double ty2, std::u16string_view m);
    // Solids, in the fill colour (S_SCol) or a colour (S_Col).
    void S_Solid2(double x1, double y1, double x2, double y2);  // "sl" and two corners
    // "sl" and three corners
    void S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3);
    // "sl" and four corners; with coinciding corners the triangle left of it, or nothing
    void S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                  double y4);
    // Round solids, h the flatness, ka the tilt, sa and da the host's two angles:
    // "sc x y r h ka sa da cod", cod -1, 0, 5 or 100
    void S_SolidC(double x, double y, double r, double h, double ka, double sa, double da,
                  int32_t cod);
    // "se x y r h ka sa da cod", cod 0 or 100
    void S_SolidD(double x, double y, double r, double h, double ka, double sa, double da,
                  int32_t cod);
    // "so x y r h ka sa da ri", with the inner radius ri below r
    void S_SolidO(double x, double y, double r, double h, double ka, double sa, double da,
                  double ri);
    // "sg x y r h ka sa da ri", as S_SolidO
    void S_SolidG(double x, double y, double r, double h, double ka, double sa, double da,
                  double ri);

    // Polylines: the lines between "pl" and "#" are one polyline for the host.
    void S_PLineStart();  // "pl"
    void S_PLineEnd();    // "#"
    void S_PLineSet(double px1, double py1, double px2, double py2);  // buffers one segment
    // Sends the buffered segments (one as a plain line, more between "pl"
    // and "#") and keeps them.
    void S_PLine();
    void S_PLineReset();  // empties the segment buffer

    // ---- list builders (builders.cpp) ----
    // Setters of the attributes that the following adders give their
    // entities (the writer's w_ fields; nothing is written).
    void A_LGrp(int32_t lgrp);              // layer group
    void A_Lay(int32_t lay);                // layer
    void A_Col(int32_t col, int32_t mode);  // colour; its RGB in aCol
    void A_Ltp(int32_t ltp, int32_t mode);  // line type
    void A_Wid(int32_t wid);                // line width (-1: CurWid; outside 0..30000: 0)
    // text kind and free size, as S_Mjs; the colour's RGB in aCol
    void A_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode);
    void A_Mbs(int32_t mbs);                // text base point (outside 0..8: 0)
    void A_Font(std::u16string_view fnt);   // font ("" and "<>": CurFont)
    void A_PCol(int32_t col, int32_t mode); // point colour; its RGB in aCol
    void A_SCol(int32_t col);               // fill colour of solids, RGB; also in aSCol
    void A_SColRGB(int32_t r, int32_t g, int32_t b);  // the same from components
    void A_Attr(int32_t att);               // attribute bits of every following entity

    // Adders: one entity into its list and the order list, with the working
    // attributes or, in the second form, with `at`. Degenerate input (the
    // rules of the matching S_ command) adds nothing: compare the count.
    void A_Line(double ax1, double ay1, double ax2, double ay2);  // a line
    void A_Line(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2);
    void A_Circle(double ax, double ay, double ar);  // a circle
    void A_Circle(const TJwwEntAttr& at, double ax, double ay, double ar);
    // an arc or ellipse; a flatness of 0 is stored as 1
    void A_Arc(double ax, double ay, double ar, double asa, double aea, double ah, double aka);
    void A_Arc(const TJwwEntAttr& at, double ax, double ay, double ar, double asa, double aea,
               double ah, double aka);
    // a text; a standard kind 1..10 takes its size and colour from Mojisyu
    void A_Text(int32_t ano, double ax1, double ay1, double ax2, double ay2,
                std::u16string_view am);
    void A_Text(const TJwwEntAttr& at, int32_t ano, double ax1, double ay1, double ax2,
                double ay2, std::u16string_view am);
    void A_Ten(double ax, double ay);  // a point, in the point colour
    void A_Ten(const TJwwEntAttr& at, double ax, double ay);
    // a mark; a size factor of 0 is stored as 1
    void A_Mark(double ax, double ay, double abai, double aang, int32_t acod);
    void A_Mark(const TJwwEntAttr& at, double ax, double ay, double abai, double aang,
                int32_t acod);
    // a dimension: line, text position and direction, text
    void A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
               double tx2, double ty2, std::u16string_view m);
    void A_Dim(const TJwwEntAttr& at, double lx1, double ly1, double lx2, double ly2,
               double tx1, double ty1, double tx2, double ty2, std::u16string_view m);
    void A_Solid2(double ax1, double ay1, double ax2, double ay2);  // a solid of two corners
    void A_Solid2(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2);
    // a solid of three corners
    void A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3);
    void A_Solid3(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2,
                  double ax3, double ay3);
    // a solid of four corners, or the triangle left of it (into EntSld3)
    void A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3,
                  double ax4, double ay4);
    void A_Solid4(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2,
                  double ax3, double ay3, double ax4, double ay4);
    // a round solid "sc" into EntSldC, as S_SolidC
    void A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa,
                  double ada, int32_t acod);
    void A_SolidC(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                  double aka, double asa, double ada, int32_t acod);
    // a round solid "se" into EntSldE, as S_SolidD
    void A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa,
                  double ada, int32_t acod);
    void A_SolidD(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                  double aka, double asa, double ada, int32_t acod);
    // a round solid with a hole "so" into EntSldO, as S_SolidO
    void A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa,
                  double ada, double ari);
    void A_SolidO(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                  double aka, double asa, double ada, double ari);
    // a round solid with a hole "sg" into EntSldG, as S_SolidG
    void A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa,
                  double ada, double ari);
    void A_SolidG(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                  double aka, double asa, double ada, double ari);

    // ---- replay (replay.cpp) ----
    // Sends every entity of the order list, each with its own attributes;
    // a1 ... a8 override them for all (-1 keeps each entity's own): layer
    // group, layer, colour, line type, width, text colour, base point, fill
    // colour (while a3 is 10). Begins with "bz" when Zusun, ends with the
    // host's layer group and layer. When the abort poll says stop, the whole
    // buffer is emptied (ReplayAborted).
    void S_EntAll(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                  int32_t a7, int32_t a8);
    // The same, with the lines of each polyline group sent last, each group
    // as one polyline.
    void S_EntAllp(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                   int32_t a7, int32_t a8);

    // ---- the abort poll of the replay (abort_poll.cpp) ----
    // The replay asks `poll` whether to stop, before every hundredth entity
    // and before each polyline group. Without one (or after an empty one) it
    // asks EscPressed(), the Escape key: on Windows the system's, pressed in
    // any program. A command that has no window of its own to stop it gives
    // [] { return false; }. DataInit keeps it.
    void SetAbortPoll(std::function<bool()> poll);
    // Whether the last S_EntAll or S_EntAllp stopped at the poll (and so
    // emptied the buffer).
    bool ReplayAborted() const;

    // ---- the elements in use, for a range-for (views.h) ----
    // Each list holds spares up to the next multiple of 1000; these visit its
    // first count elements only: for (const TJwwEntLine& l : jg.Lines()).
    template <class T>
    using TInUse = varulo::TInUse<T>;
    TInUse<TJwwEntNo> Order() { return {EntNo, EntN}; }
    TInUse<const TJwwEntNo> Order() const { return {EntNo, EntN}; }
    TInUse<TJwwEntLine> Lines() { return {EntLine, EntLineN}; }
    TInUse<const TJwwEntLine> Lines() const { return {EntLine, EntLineN}; }
    TInUse<TJwwEntCircle> Circles() { return {EntCirc, EntCircN}; }
    TInUse<const TJwwEntCircle> Circles() const { return {EntCirc, EntCircN}; }
    TInUse<TJwwEntArc> Arcs() { return {EntArc, EntArcN}; }
    TInUse<const TJwwEntArc> Arcs() const { return {EntArc, EntArcN}; }
    TInUse<TJwwEntText> Texts() { return {EntText, EntTextN}; }
    TInUse<const TJwwEntText> Texts() const { return {EntText, EntTextN}; }
    TInUse<TJwwEntPnt> Points() { return {EntPnt, EntPntN}; }
    TInUse<const TJwwEntPnt> Points() const { return {EntPnt, EntPntN}; }
    TInUse<TJwwEntMark> Marks() { return {EntMark, EntMarkN}; }
    TInUse<const TJwwEntMark> Marks() const { return {EntMark, EntMarkN}; }
    TInUse<TJwwEntDim> Dims() { return {EntDim, EntDimN}; }
    TInUse<const TJwwEntDim> Dims() const { return {EntDim, EntDimN}; }
    TInUse<TJwwEntBlk> Blocks() { return {EntBlk, EntBlkN}; }
    TInUse<const TJwwEntBlk> Blocks() const { return {EntBlk, EntBlkN}; }
    TInUse<TJwwEntSld2> Solids2() { return {EntSld2, EntSld2N}; }
    TInUse<const TJwwEntSld2> Solids2() const { return {EntSld2, EntSld2N}; }
    TInUse<TJwwEntSld3> Solids3() { return {EntSld3, EntSld3N}; }
    TInUse<const TJwwEntSld3> Solids3() const { return {EntSld3, EntSld3N}; }
    TInUse<TJwwEntSld4> Solids4() { return {EntSld4, EntSld4N}; }
    TInUse<const TJwwEntSld4> Solids4() const { return {EntSld4, EntSld4N}; }
    TInUse<TJwwEntSldC> SolidsC() { return {EntSldC, EntSldCN}; }
    TInUse<const TJwwEntSldC> SolidsC() const { return {EntSldC, EntSldCN}; }
    TInUse<TJwwEntSldC> SolidsE() { return {EntSldE, EntSldEN}; }
    TInUse<const TJwwEntSldC> SolidsE() const { return {EntSldE, EntSldEN}; }
    TInUse<TJwwEntSldD> SolidsO() { return {EntSldO, EntSldON}; }
    TInUse<const TJwwEntSldD> SolidsO() const { return {EntSldO, EntSldON}; }
    TInUse<TJwwEntSldD> SolidsG() { return {EntSldG, EntSldGN}; }
    TInUse<const TJwwEntSldD> SolidsG() const { return {EntSldG, EntSldGN}; }

    // The initial values of the fields below stand in one place each:
    // S_Init (writer.cpp) for the writer's attribute memory, DataInit
    // (data.cpp), which the constructor runs, for everything else. RGB and
    // w_ReadShare alone keep the values given here: DataInit leaves them.

    // ---- the working attributes (private in spirit; tests read them) ----
    // While the reader runs, the attributes that the next record takes; after
    // S_Init, the writer's memory of what it wrote last; for the builders,
    // the attributes of the next entity added. The first-record flags: while
    // reading, the next record of the kind also sets the Cur field; while
    // writing, the next command of the kind is written even when unchanged.
    bool w_FlgLGrp;  // first-record flag: layer group
    bool w_FlgLay;   // first-record flag: layer
    bool w_FlgCol;   // first-record flag: colour
    bool w_FlgLtp;   // first-record flag: line type
    bool w_FlgWid;   // first-record flag: line width
    bool w_FlgMjs;   // first-record flag: text kind
    bool w_FlgMbs;   // first-record flag: text base point
    bool w_FlgFont;  // first-record flag: font
    bool w_FlgPCol;  // first-record flag: point colour
    bool w_FlgSCol;  // first-record flag: fill colour of solids
    int32_t w_IPNo;   // indicated point of the next entity read
    int32_t w_LGrp;   // layer group
    int32_t w_Lay;    // layer
    int32_t w_Col;    // colour
    int32_t w_Ltp;    // line type
    int32_t w_Wid;    // line width
    int32_t w_Mjs;    // text kind
    double w_MjsW;    // free-size text width
    double w_MjsH;    // free-size text height
    double w_MjsD;    // free-size text spacing
    int32_t w_MjsC;   // free-size text colour
    int32_t w_Mbs;    // text base point
    std::u16string w_Font;  // font
    int32_t w_Attr;   // attribute bits of the next entity
    int32_t w_CrvNo;  // number of the last polyline group opened by the reader
    bool w_CrvFl;     // a polyline group is open: the lines read now belong to it
    bool w_DimFl;     // a dimension is open: the next four-number line is its line
    int32_t w_PtCol;  // point colour
    int32_t w_SlCol;  // fill colour of solids, RGB
    // While the reader runs, the share of the file's bytes read so far; 0
    // otherwise.
    double w_ReadShare = 0.0;

    // ---- the drawing's data, as the host's file gave it ----
    bool MojiCode;             // the file came in UTF-8: it is written back so (else the code page)
    double Jikukaku;           // the drawing's axis angle ("hk")
    std::u16string ZumenFile;  // the drawing's file name ("file=")
    double LGrpScale[16];      // scale of each layer group ("hs"; 1 is full size)
    double ZumenXsize;         // paper width, mm ("hzs")
    double ZumenYsize;         // paper height, mm
    TJwwMojisyu Mojisyu[11];   // the standard text kinds 1..10; entry 0 unused
    int32_t RGB[356] = {};     // the values of the "hrgb" record, in order
    bool Zusun;                // coordinates are mm on paper ("bz"), not real mm
    double AreaX1, AreaY1;     // the area rectangle ("hn"): one corner
    double AreaX2, AreaY2;     // the opposite corner
    // The host's current attributes (the first record of each kind): new
    // entities are drawn in these.
    int32_t CurLGrp;           // layer group
    int32_t CurLay;            // layer
    int32_t CurCol;            // colour
    int32_t CurLtp;            // line type
    int32_t CurWid;            // line width (sent only when WidF)
    int32_t CurMjs;            // text kind
    double CurMjsW;            // free-size text width
    double CurMjsH;            // free-size text height
    double CurMjsD;            // free-size text spacing
    int32_t CurMjsC;           // free-size text colour
    std::u16string CurFont;    // font (the first one not empty)
    std::vector<TJwwIndPoint> IPoints;  // indicated points by number 1..99 (100 entries)
    int32_t IPointN;           // indicated-point records accepted
    bool WidF;                 // the file had a line width: widths are written back
    std::vector<int32_t> LGrpStat;         // state of each layer group (16)
    std::vector<std::u16string> LGrpName;  // name of each layer group (16)
    std::vector<int32_t> LayStat;          // state of each layer, group * 16 + layer (256)
    std::vector<std::u16string> LayName;   // name of each layer, same index (256)

    // The lists: each count says how many leading elements are in use; the
    // list's size() is the count rounded up to 1000, the rest zero-filled
    // spares. Loop to the count, or use the views above (Lines(), ...).
    int32_t EntN;                      // entries of the order list in use
    std::vector<TJwwEntNo> EntNo;      // the order list: every entity, in order added
    int32_t EntLineN;                  // lines in use
    std::vector<TJwwEntLine> EntLine;  // kind 1, lines
    TJwwEntLine EntSunLine;            // the last dimension line read, waiting for its text
    int32_t EntCircN;                      // circles in use
    std::vector<TJwwEntCircle> EntCirc;    // kind 2, circles
    int32_t EntArcN;                       // arcs in use
    std::vector<TJwwEntArc> EntArc;        // kind 3, arcs, ellipses, elliptic arcs
    int32_t EntTextN;                      // texts in use
    std::vector<TJwwEntText> EntText;      // kind 4, texts
    int32_t EntPntN;                       // points in use
    std::vector<TJwwEntPnt> EntPnt;        // kind 5, points
    int32_t EntMarkN;                      // marks in use
    std::vector<TJwwEntMark> EntMark;      // kind 6, marks
    int32_t EntDimN;                       // dimensions in use
    std::vector<TJwwEntDim> EntDim;        // kind 7, dimensions
    int32_t EntBlkN;                       // block insertions in use
    std::vector<TJwwEntBlk> EntBlk;        // kind 8, block insertions (never sent back)
    int32_t EntSld2N;                      // two-corner solids in use
    std::vector<TJwwEntSld2> EntSld2;      // kind 9, solids of two corners
    int32_t EntSld3N;                      // three-corner solids in use
    std::vector<TJwwEntSld3> EntSld3;      // kind 10, solids of three corners
    int32_t EntSld4N;                      // four-corner solids in use
    std::vector<TJwwEntSld4> EntSld4;      // kind 11, solids of four corners
    int32_t EntSldCN;                      // "sc" solids in use
    std::vector<TJwwEntSldC> EntSldC;      // kind 12, round solids "sc"
    int32_t EntSldEN;                      // "se" solids in use
    std::vector<TJwwEntSldC> EntSldE;      // kind 13, round solids "se"
    int32_t EntSldON;                      // "so" solids in use
    std::vector<TJwwEntSldD> EntSldO;      // kind 14, round solids with a hole "so"
    int32_t EntSldGN;                      // "sg" solids in use
    std::vector<TJwwEntSldD> EntSldG;      // kind 15, round solids with a hole "sg"

    // ---- the writer's buffers ----
    int32_t t_MemN;                  // command lines in the output buffer
    varulo::TLineBuffer t_Mem;               // the output buffer; t_Mem[i] is line i
    int32_t t_PLineN;                // segments buffered by S_PLineSet
    std::vector<TJwwPLine> t_PLine;  // the segments

    int32_t aCol;   // RGB of the colour last chosen by A_Col, A_Mjs or A_PCol
    int32_t aSCol;  // the fill colour last chosen by A_SCol or A_SColRGB

    // ---- shared by the reader, the writer and the builders ----
    // Registers (kind, index) in the order list.
    void AddEntNo(int32_t kind, int32_t index);
    // The working attributes (w_IPNo, w_LGrp, ... w_Attr) into attr.
    void GetWorkAttr(TJwwEntAttr& attr) const;
    // Appends one record of kind `kind` to `list` (order list first, then the
    // count, then growth in steps of 1000) and returns it.
    template <class T>
    T& AppendEnt(int32_t kind, std::vector<T>& list, int32_t& count) {
        AddEntNo(kind, count);
        ++count;
        if (count % 1000 == 1) {
            Anticipate(list, count);
            list.resize(static_cast<size_t>(count) + 999);
        }
        return list[static_cast<size_t>(count) - 1];
    }
    // While the reader runs, a list that would outgrow its room for the
    // second time takes room for as many records as the whole file holds at
    // the rate seen so far: a long file grows each list about once, instead
    // of by doublings that each copy it into fresh memory. Room not used is
    // never touched.
    template <class T>
    void Anticipate(std::vector<T>& list, int32_t count) const {
        const auto need = static_cast<size_t>(count) + 999;
        if (list.capacity() >= need || count < 2000 || w_ReadShare <= 0) return;
        const double expected = count / w_ReadShare * 1.02 + 1000;
        if (expected <= static_cast<double>(need)) return;
        list.reserve(static_cast<size_t>(expected));
        PreferLargePages(list.data(), list.capacity() * sizeof(T));
    }

    // Colour and line-type numbers as mode 1 maps them: 0 and below are the
    // current one (CurCol, CurLtp), 1..9 stay; colours from 10 on add 91,
    // line types 10..18 add 1 and from 19 on add 12.
    int32_t MapCol(int32_t col) const;
    int32_t MapLtp(int32_t ltp) const;
    // RGB of colours 1..9 and 101..116; 0 for any other number.
    int32_t ColToRGB(int32_t col) const;

private:
    varulo::TRealTexts w_RealTexts;  // the reals the writer formatted last
    std::function<bool()> w_AbortPoll;  // the replay's abort poll; empty: EscPressed
    bool w_ReplayAborted = false;       // the last replay stopped at the poll
    // Large pages for a list that takes the room of a whole file (reader.cpp).
    static void PreferLargePages(void* p, size_t bytes);
    // reader
    bool ReadTempFile(const std::u16string& fn, std::u16string& failure, varulo::TReadReport* report);
    // the replay: asks the abort poll, and remembers a stop
    bool PollAbort();
    // writer: the old exchange file after a failed save
    static varulo::TOldFile WithoutOldFile(const std::u16string& fn);
    // writer: the file written as the output grows (StreamTempFile)
    struct TNewFileEnd {
        void operator()(varulo::platform::NewFile* file) const;
    };
    std::u16string w_StreamName;  // empty while the run does not stream
    size_t w_FlowAt = SIZE_MAX;   // the buffer's Size() at which it is written out
    std::unique_ptr<varulo::platform::NewFile, TNewFileEnd> w_NewFile;
    void FlowOut();
    bool FinishStream(const std::u16string& fn, varulo::TSaveFailure& failure);
    // the replay's private senders
    void S_EntLine(int32_t n, int32_t lgrp, int32_t lay, int32_t col, int32_t ltp, int32_t wid);
    void S_EntLinep(int32_t n, int32_t p, int32_t& cur, int32_t lgrp, int32_t lay, int32_t col,
                    int32_t ltp, int32_t wid);
    void S_EntCirc(int32_t n, int32_t lgrp, int32_t lay, int32_t col, int32_t ltp, int32_t wid);
    void S_EntArc(int32_t n, int32_t lgrp, int32_t lay, int32_t col, int32_t ltp, int32_t wid);
    void S_EntText(int32_t n, int32_t lgrp, int32_t lay, int32_t tc, int32_t bp);
    void S_EntPnt(int32_t n, int32_t lgrp, int32_t lay, int32_t col, int32_t wid);
    void S_EntMark(int32_t n, int32_t lgrp, int32_t lay, int32_t col, int32_t wid);
    void S_EntDim(int32_t n, int32_t lgrp, int32_t lay, int32_t lc, int32_t ltp, int32_t wid,
                  int32_t tc, int32_t bp);
    void S_EntSld2(int32_t n, int32_t lgrp, int32_t lay, int32_t col, int32_t rgb, int32_t wid);
    void S_EntSld3(int32_t n, int32_t lgrp, int32_t lay, int32_t col, int32_t rgb);
    void S_EntSld4(int32_t n, int32_t lgrp, int32_t lay, int32_t col, int32_t rgb);
    void S_EntSldC(int32_t n, int32_t lgrp, int32_t lay, int32_t col, int32_t rgb);
    void S_EntSldE(int32_t n, int32_t lgrp, int32_t lay, int32_t col, int32_t rgb, int32_t wid);
    void S_EntSldO(int32_t n, int32_t lgrp, int32_t lay, int32_t col, int32_t rgb);
    void S_EntSldG(int32_t n, int32_t lgrp, int32_t lay, int32_t col, int32_t rgb);
    // helpers shared by the senders
    void SendLayer(const TJwwEntAttr& att, int32_t lgrp, int32_t lay);
    void SendFillColour(const TJwwEntAttr& att, int32_t color, int32_t col, int32_t rgb);
    void SendTextKind(const TJwwEntText& t, int32_t tc, int32_t bp);
    void SendEntity(const TJwwEntNo& e, const int32_t a[8]);
    // The attribute bits, then the entity that send() writes; both taken
    // back when the entity wrote nothing.
    template <class Send>
    void SendBitsAnd(int32_t attr, Send send);
    // the formatting of command lines (writer.cpp): a keyword, then the
    // values each after one blank. A line with a real that is not finite is
    // not sent at all; the result tells whether it was sent.
    // The formatted line of `length` bytes written in the buffer's room: a
    // keyword of the writer's own and numbers, ASCII of one line.
    void SendCommand(size_t length);
    bool SendReals(std::string_view key, std::initializer_list<double> reals);
    bool SendReals(std::string_view key, std::initializer_list<double> reals, int32_t last);
    // ... then a blank, a double quote and the text to the end of the line.
    bool SendQuoted(std::string_view key, std::initializer_list<double> reals,
                    std::u16string_view text);
    // The keyword with the value glued to it.
    void SendGlued(std::string_view key, int32_t v);
    void SendGluedHex(std::string_view key, int32_t v);
    void SendGluedText(std::string_view key, std::u16string_view text);
    // The text of a dimension: m, or the length of its line when m has no
    // visible character; false when that length is not a finite number.
    static bool DimText(double lx1, double ly1, double lx2, double ly2, std::u16string_view m,
                        std::u16string& text);
};
