// The output buffer's storage: the file's bytes in one block that grows in
// place, and the lines that are not ASCII kept aside as text.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "exchange/JwwGaibu.h"

namespace varulo {

namespace {

constexpr char kMark[] = "\xEF\xBB\xBF";
constexpr size_t kFirstBlock = size_t(1) << 16;

// Narrows the line into out; false when it is not ASCII that the host reads
// as one line (a unit above U+007F, a line break or a NUL). One pass without
// branches, which the compiler vectorises.
bool NarrowLine(std::u16string_view line, char* out) {
    unsigned odd = 0;
    for (size_t k = 0; k < line.size(); ++k) {
        const char16_t c = line[k];
        odd |= unsigned(c >= 0x80) | unsigned(c == u'\r') | unsigned(c == u'\n') | unsigned(c == 0);
        out[k] = static_cast<char>(c);
    }
    return odd == 0;
}

}  // namespace

static_assert(sizeof kMark - 1 == TLineBuffer::kMarkRoom);

TLineBuffer::~TLineBuffer() { std::free(bytes_); }

// realloc, not a new block and a copy: a large block grows by remapping its
// pages, so the buffer never stands twice in memory.
void TLineBuffer::Reserve(size_t more) {
    if (capacity_ - size_ >= more && bytes_) return;
    const size_t capacity = std::max({capacity_ * 2, size_ + more + kMarkRoom, kFirstBlock});
    char* grown = static_cast<char*>(std::realloc(bytes_, capacity));
    if (!grown) throw std::bad_alloc();
    if (!bytes_) {
        std::memcpy(grown, kMark, kMarkRoom);
        size_ = kMarkRoom;
    }
    bytes_ = grown;
    capacity_ = capacity;
}

void TLineBuffer::Append(std::u16string_view line) {
    if (NarrowLine(line, Room(line.size()))) return Commit(line.size());
    aside_.push_back(TAside{count_, size_ - kMarkRoom, std::u16string(line)});
    asideUnits_ += line.size();
    CountLine();
}

char* TLineBuffer::Room(size_t size) {
    Reserve(size + 2);
    return bytes_ + size_;
}

void TLineBuffer::Commit(size_t n) {
    bytes_[size_ + n] = '\r';
    bytes_[size_ + n + 1] = '\n';
    size_ += n + 2;
    CountLine();
}

void TLineBuffer::CountLine() {
    ++count_;
    if (count_ % 1000 == 1) length_ = count_ + 999;
}

void TLineBuffer::Clear() {
    std::free(bytes_);
    bytes_ = nullptr;
    size_ = capacity_ = 0;
    std::vector<TAside>().swap(aside_);
    asideUnits_ = 0;
    count_ = length_ = first_ = 0;
    std::u16string().swap(wide_);
    std::vector<size_t>().swap(wideEnds_);
    wideFrom_ = 0;
}

void TLineBuffer::Rewind(const TMark& mark) {
    // Before its first line the buffer had no block at all.
    if (mark.size == 0) return Clear();
    size_ = mark.size;
    count_ = mark.count;
    length_ = mark.length;
    for (size_t k = mark.aside; k < aside_.size(); ++k) asideUnits_ -= aside_[k].text.size();
    aside_.erase(aside_.begin() + static_cast<std::ptrdiff_t>(mark.aside), aside_.end());
    // Lines past the mark that were read go from the widened text too; the
    // next line to widen starts where the mark's bytes end.
    const auto held = static_cast<size_t>(count_ - first_);
    if (wideEnds_.size() > held) {
        wideEnds_.resize(held);
        wide_.resize(wideEnds_.empty() ? 0 : wideEnds_.back());
        wideFrom_ = size_ - kMarkRoom;
    }
}

// The storage stays, and so does the mark's room at its start.
void TLineBuffer::Forget() {
    if (bytes_) size_ = kMarkRoom;
    aside_.clear();
    asideUnits_ = 0;
    first_ = count_;
    wide_.clear();
    wideEnds_.clear();
    wideFrom_ = 0;
}

std::string_view TLineBuffer::Bytes(bool mark) const {
    if (!bytes_) return {};
    const size_t from = mark ? 0 : kMarkRoom;
    return std::string_view(bytes_ + from, size_ - from);
}

void TLineBuffer::Encode(int count, TEncoder encode, std::string& out) const {
    const std::string_view bytes = Bytes(false);
    size_t from = 0;
    int line = first_;
    for (const TAside& a : aside_) {
        if (a.index >= count) break;
        // The ASCII lines line .. a.index - 1, then the line kept aside.
        out.append(bytes.substr(from, a.offset - from));
        from = a.offset;
        encode(a.text, out);
        out.append("\r\n");
        line = a.index + 1;
    }
    size_t end = bytes.size();
    if (count < count_) {
        // No ASCII line holds a line feed of its own.
        end = from;
        for (; line < count; ++line) end = bytes.find('\n', end) + 1;
    }
    out.append(bytes.substr(from, end - from));
}

// Widens every line held not yet widened, once i is among them: a caller
// that reads the lines one after the other widens the buffer once.
void TLineBuffer::WidenUpTo(int i) const {
    if (static_cast<size_t>(i - first_) < wideEnds_.size()) return;
    const std::string_view bytes = Bytes(false);
    const int next = first_ + static_cast<int>(wideEnds_.size());
    auto aside = std::lower_bound(aside_.begin(), aside_.end(), next,
                                  [](const TAside& a, int index) { return a.index < index; });
    for (int line = next; line < count_; ++line) {
        if (aside != aside_.end() && aside->index == line) {
            wide_.append((aside++)->text);
        } else {
            const size_t end = bytes.find('\r', wideFrom_);
            for (size_t k = wideFrom_; k < end; ++k)
                wide_.push_back(static_cast<unsigned char>(bytes[k]));
            wideFrom_ = end + 2;
        }
        wideEnds_.push_back(wide_.size());
    }
}

std::u16string_view TLineBuffer::operator[](int i) const {
    if (i < first_ || i >= count_) return {};
    WidenUpTo(i);
    const auto k = static_cast<size_t>(i - first_);
    const size_t begin = k == 0 ? 0 : wideEnds_[k - 1];
    return std::u16string_view(wide_).substr(begin, wideEnds_[k] - begin);
}

}  // namespace varulo
