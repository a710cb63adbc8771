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
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct TJwwEntAttr {
    int32_t IPNo = 0;
    int32_t LGrp = 0;
    int32_t Lay = 0;
    int32_t Col = 0;
    int32_t Ltp = 0;
    int32_t Wid = 0;
    int32_t Attr = 0;
};

struct TJwwEntNo {
    int32_t yn = 0;  // entity kind code 1..15
    int32_t no = 0;  // index in the list of that kind
};

struct TJwwEntLine {
    TJwwEntAttr att;
    int32_t CrvNo = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct TJwwEntCircle {
    TJwwEntAttr att;
    double cx = 0, cy = 0, cr = 0;
};

struct TJwwEntArc {
    TJwwEntAttr att;
    double cx = 0, cy = 0, cr = 0, sa = 0, ea = 0, he = 0, ka = 0;
};

struct TJwwEntText {
    TJwwEntAttr att;
    int32_t no = 0;
    int32_t cc = 0;
    int32_t cn = 0;
    double mw = 0, mh = 0, md = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::u16string fo;
    std::u16string st;
};

struct TJwwEntPnt {
    TJwwEntAttr att;
    double px = 0, py = 0;
};

struct TJwwEntMark {
    TJwwEntAttr att;
    double px = 0, py = 0, bai = 0, ang = 0;
    int32_t cod = 0;
};

struct TJwwEntDim {
    TJwwEntAttr att;
    TJwwEntLine lin;
    TJwwEntText txt;
};

struct TJwwEntBlk {
    TJwwEntAttr att;
    double px = 0, py = 0;
    std::u16string nam;
};

struct TJwwEntSld2 {
    TJwwEntAttr att;
    int32_t Color = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct TJwwEntSld3 {
    TJwwEntAttr att;
    int32_t Color = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
};

struct TJwwEntSld4 {
    TJwwEntAttr att;
    int32_t Color = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0, x4 = 0, y4 = 0;
};

struct TJwwEntSldC {
    TJwwEntAttr att;
    int32_t Color = 0;
    double cx = 0, cy = 0, cr = 0, he = 0, ka = 0, sa = 0, da = 0;
    int32_t fl = 0;
};

struct TJwwEntSldD {
    TJwwEntAttr att;
    int32_t Color = 0;
    double cx = 0, cy = 0, cr = 0, he = 0, ka = 0, sa = 0, da = 0;
    double ri = 0;
};

struct TJwwPLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct TJwwIndPoint {
    bool flg = false;
    double x = 0, y = 0;
    int32_t sta = 0;
};

struct TJwwMojisyu {
    double mw = 0, mh = 0, md = 0;
    int32_t mc = 0;
};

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

class TTokenizer;
namespace platform {
class NewFile;
}

class TJGdata {
public:
    TJGdata();
    virtual ~TJGdata();
    TJGdata(const TJGdata&) = delete;
    TJGdata& operator=(const TJGdata&) = delete;

    // ---- creation and storage (data.cpp) ----
    void DataInit();
    void DataFree();

    // ---- reading (reader.cpp) ----
    // Reads the exchange file; true when it was read. A file that cannot be
    // read (missing, no regular file, a read that fails) leaves the lists
    // empty; the second form says why, in the system's words.
    bool OpenTempFile(const std::u16string& fn);
    bool OpenTempFile(const std::u16string& fn, std::u16string& failure);

    // ---- buffer, file and commands (writer.cpp, attributes.cpp) ----
    void S_Init();
    void SendMem(std::u16string_view s);
    void StopJwwGaibu();
    // Writes the buffer into fn, replacing it whole (through a symbolic link,
    // its target); where the system refuses the replacement but lets the
    // file be written, in place. True when written. On failure the old file
    // is removed, or else emptied, so that the host never reads its own
    // selection back as commands; the second form says why and what became
    // of the old file.
    bool SaveTempFile(const std::u16string& fn);
    bool SaveTempFile(const std::u16string& fn, std::u16string& failure);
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
    void CopyEntAttr(TJwwEntAttr& a1, const TJwwEntAttr& a2);
    void S_Comment(std::u16string_view s);
    void S_Area();

    void S_LGrp(int32_t lgrp);
    void S_Lay(int32_t lay);
    void S_Col(int32_t col, int32_t mode);
    void S_Ltp(int32_t ltp, int32_t mode);
    void S_Wid(int32_t wid);
    void S_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode);
    void S_Mbs(int32_t mbs);
    void S_Font(std::u16string_view fnt);
    void S_PCol(int32_t col, int32_t mode);
    void S_SCol(int32_t col);
    void S_SColRGB(int32_t r, int32_t g, int32_t b);
    void S_Attr(int32_t att);
    void S_Attr(bool at1, bool at2, bool at3, bool at4, bool at5);
    void S_Attr(int32_t at1, int32_t at2, int32_t at3, int32_t at4, int32_t at5);

    void S_Line(double x1, double y1, double x2, double y2);
    void S_Ten(double x, double y);
    void S_Mark(double x, double y, double bai, double ang, int32_t cod);
    void S_Circle(double x, double y, double r);
    void S_Arc(double x, double y, double r, double sa, double ea, double h, double ka);
    void S_Text(int32_t no, double x1, double y1, double x2, double y2, std::u16string_view m);
    void S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
               double tx2, double ty2, std::u16string_view m);
    void S_Solid2(double x1, double y1, double x2, double y2);
    void S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3);
    void S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                  double y4);
    void S_SolidC(double x, double y, double r, double h, double ka, double sa, double da,
                  int32_t cod);
    void S_SolidD(double x, double y, double r, double h, double ka, double sa, double da,
                  int32_t cod);
    void S_SolidO(double x, double y, double r, double h, double ka, double sa, double da,
                  double ri);
    void S_SolidG(double x, double y, double r, double h, double ka, double sa, double da,
                  double ri);

    void S_PLineStart();
    void S_PLineEnd();
    void S_PLineSet(double px1, double py1, double px2, double py2);
    void S_PLine();
    void S_PLineReset();

    // ---- list builders (builders.cpp) ----
    void A_LGrp(int32_t lgrp);
    void A_Lay(int32_t lay);
    void A_Col(int32_t col, int32_t mode);
    void A_Ltp(int32_t ltp, int32_t mode);
    void A_Wid(int32_t wid);
    void A_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode);
    void A_Mbs(int32_t mbs);
    void A_Font(std::u16string_view fnt);
    void A_PCol(int32_t col, int32_t mode);
    void A_SCol(int32_t col);
    void A_SColRGB(int32_t r, int32_t g, int32_t b);
    void A_Attr(int32_t att);

    void A_Line(double ax1, double ay1, double ax2, double ay2);
    void A_Line(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2);
    void A_Circle(double ax, double ay, double ar);
    void A_Circle(const TJwwEntAttr& at, double ax, double ay, double ar);
    void A_Arc(double ax, double ay, double ar, double asa, double aea, double ah, double aka);
    void A_Arc(const TJwwEntAttr& at, double ax, double ay, double ar, double asa, double aea,
               double ah, double aka);
    void A_Text(int32_t ano, double ax1, double ay1, double ax2, double ay2,
                std::u16string_view am);
    void A_Text(const TJwwEntAttr& at, int32_t ano, double ax1, double ay1, double ax2,
                double ay2, std::u16string_view am);
    void A_Ten(double ax, double ay);
    void A_Ten(const TJwwEntAttr& at, double ax, double ay);
    void A_Mark(double ax, double ay, double abai, double aang, int32_t acod);
    void A_Mark(const TJwwEntAttr& at, double ax, double ay, double abai, double aang,
                int32_t acod);
    void A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
               double tx2, double ty2, std::u16string_view m);
    void A_Dim(const TJwwEntAttr& at, double lx1, double ly1, double lx2, double ly2,
               double tx1, double ty1, double tx2, double ty2, std::u16string_view m);
    void A_Solid2(double ax1, double ay1, double ax2, double ay2);
    void A_Solid2(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2);
    void A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3);
    void A_Solid3(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2,
                  double ax3, double ay3);
    void A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3,
                  double ax4, double ay4);
    void A_Solid4(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2,
                  double ax3, double ay3, double ax4, double ay4);
    void A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa,
                  double ada, int32_t acod);
    void A_SolidC(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                  double aka, double asa, double ada, int32_t acod);
    void A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa,
                  double ada, int32_t acod);
    void A_SolidD(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                  double aka, double asa, double ada, int32_t acod);
    void A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa,
                  double ada, double ari);
    void A_SolidO(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                  double aka, double asa, double ada, double ari);
    void A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa,
                  double ada, double ari);
    void A_SolidG(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                  double aka, double asa, double ada, double ari);

    // ---- replay (replay.cpp) ----
    void S_EntAll(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                  int32_t a7, int32_t a8);
    void S_EntAllp(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                   int32_t a7, int32_t a8);

    // The initial values of the fields below stand in one place each:
    // S_Init (writer.cpp) for the writer's attribute memory, DataInit
    // (data.cpp), which the constructor runs, for everything else. RGB and
    // w_ReadShare alone keep the values given here: DataInit leaves them.

    // ---- the working attributes (private in spirit; tests read them) ----
    bool w_FlgLGrp, w_FlgLay, w_FlgCol, w_FlgLtp, w_FlgWid, w_FlgMjs, w_FlgMbs, w_FlgFont,
        w_FlgPCol, w_FlgSCol;
    int32_t w_IPNo;
    int32_t w_LGrp, w_Lay;
    int32_t w_Col, w_Ltp, w_Wid;
    int32_t w_Mjs;
    double w_MjsW, w_MjsH, w_MjsD;
    int32_t w_MjsC;
    int32_t w_Mbs;
    std::u16string w_Font;
    int32_t w_Attr;
    int32_t w_CrvNo;
    bool w_CrvFl;
    bool w_DimFl;
    int32_t w_PtCol;
    int32_t w_SlCol;
    // While the reader runs, the share of the file's bytes read so far; 0
    // otherwise.
    double w_ReadShare = 0.0;

    // ---- the drawing's data ----
    bool MojiCode;
    double Jikukaku;
    std::u16string ZumenFile;
    double LGrpScale[16];
    double ZumenXsize, ZumenYsize;
    TJwwMojisyu Mojisyu[11];  // kinds 1..10; entry 0 unused
    int32_t RGB[356] = {};
    bool Zusun;
    double AreaX1, AreaY1, AreaX2, AreaY2;
    int32_t CurLGrp, CurLay;
    int32_t CurCol, CurLtp, CurWid;
    int32_t CurMjs;
    double CurMjsW, CurMjsH, CurMjsD;
    int32_t CurMjsC;
    std::u16string CurFont;
    std::vector<TJwwIndPoint> IPoints;
    int32_t IPointN;
    bool WidF;
    std::vector<int32_t> LGrpStat;
    std::vector<std::u16string> LGrpName;
    std::vector<int32_t> LayStat;
    std::vector<std::u16string> LayName;

    int32_t EntN;
    std::vector<TJwwEntNo> EntNo;
    int32_t EntLineN;
    std::vector<TJwwEntLine> EntLine;
    TJwwEntLine EntSunLine;
    int32_t EntCircN;
    std::vector<TJwwEntCircle> EntCirc;
    int32_t EntArcN;
    std::vector<TJwwEntArc> EntArc;
    int32_t EntTextN;
    std::vector<TJwwEntText> EntText;
    int32_t EntPntN;
    std::vector<TJwwEntPnt> EntPnt;
    int32_t EntMarkN;
    std::vector<TJwwEntMark> EntMark;
    int32_t EntDimN;
    std::vector<TJwwEntDim> EntDim;
    int32_t EntBlkN;
    std::vector<TJwwEntBlk> EntBlk;
    int32_t EntSld2N;
    std::vector<TJwwEntSld2> EntSld2;
    int32_t EntSld3N;
    std::vector<TJwwEntSld3> EntSld3;
    int32_t EntSld4N;
    std::vector<TJwwEntSld4> EntSld4;
    int32_t EntSldCN;
    std::vector<TJwwEntSldC> EntSldC;
    int32_t EntSldEN;
    std::vector<TJwwEntSldC> EntSldE;
    int32_t EntSldON;
    std::vector<TJwwEntSldD> EntSldO;
    int32_t EntSldGN;
    std::vector<TJwwEntSldD> EntSldG;

    int32_t t_MemN;
    TLineBuffer t_Mem;
    int32_t t_PLineN;
    std::vector<TJwwPLine> t_PLine;

    int32_t aCol;
    int32_t aSCol;

    // ---- shared by the reader, the writer and the builders ----
    // Registers (kind, index) in the order list.
    void AddEntNo(int32_t kind, int32_t index);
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

    int32_t MapCol(int32_t col) const;
    int32_t MapLtp(int32_t ltp) const;
    int32_t ColToRGB(int32_t col) const;

private:
    TRealTexts w_RealTexts;
    // Large pages for a list that takes the room of a whole file (reader.cpp).
    static void PreferLargePages(void* p, size_t bytes);
    // reader
    void ReadTempLine(std::u16string_view line);
    // The same with the tokenizer that serves the whole file.
    void ReadTempLine(std::u16string_view line, TTokenizer& fields);
    // writer: the old exchange file after a failed save
    static std::u16string WithoutOldFile(const std::u16string& fn);
    // writer: the file written as the output grows (StreamTempFile)
    struct TNewFileEnd {
        void operator()(platform::NewFile* file) const;
    };
    std::u16string w_StreamName;  // empty while the run does not stream
    size_t w_FlowAt = SIZE_MAX;   // the buffer's Size() at which it is written out
    std::unique_ptr<platform::NewFile, TNewFileEnd> w_NewFile;
    void FlowOut();
    bool FinishStream(const std::u16string& fn, std::u16string& failure);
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
