// The bounded reader: the header, record iteration, EMF+ records inside
// comments and objects split over continued records, against well-formed
// and hostile bytes (truncated, lying sizes, records past the end).
#include <gtest/gtest.h>

#include <functional>

#include "gdiplus/metafile/byte_writer.h"
#include "gdiplus/metafile/emf_reader.h"

using qv::emf::ByteWriter;
using qv::emf::EmfReader;
using qv::emf::EmfRecord;
using qv::emf::PlusObjectAssembler;
using qv::emf::PlusRecord;
using qv::emf::PlusRecordIterator;

namespace {

// An 88-byte header with the given declared size and record count.
void header(ByteWriter& w, uint32_t nBytes, uint32_t nRecords) {
  w.u32(1);
  w.u32(88);
  // Both rectangles are inclusive, so a right edge of 99 means 100 pixels.
  for (int32_t v : {0, 0, 99, 99, 0, 0, 2645, 2645}) w.i32(v);  // bounds, frame
  w.u32(0x464D4520);
  w.u32(0x10000);
  // These two fields sit at offsets 48 and 52, where dualFile() patches them once the size is
  // known.
  w.u32(nBytes);
  w.u32(nRecords);
  w.u16(1);
  w.u16(0);
  // Description length, description offset and palette entries, at 60, 64 and 68; zero means none.
  w.u32(0);
  w.u32(0);
  w.u32(0);
  // Device size in pixels, then in millimetres: 1440 x 25.4 / 381 gives 96 dpi.
  for (int32_t v : {1440, 960, 381, 254}) w.i32(v);
}

// Appends one EMF+ record: a 12-byte header, then the data. No padding is added, so `data` must be
// a multiple of 4 bytes long to keep the file aligned.
void plusRecord(ByteWriter& w, uint16_t type, uint16_t flags, const std::vector<uint8_t>& data) {
  w.u16(type);
  w.u16(flags);
  w.u32(uint32_t(12 + data.size()));
  w.u32(uint32_t(data.size()));
  w.raw(data.data(), data.size());
}

// An EMR_COMMENT holding the given EMF+ record bytes.
void comment(ByteWriter& w, const ByteWriter& plus) {
  w.u32(70);
  w.u32(uint32_t(16 + plus.size()));
  // The data size counts the 4-byte signature but not the 12 bytes before it; the record size
  // counts both.
  w.u32(uint32_t(4 + plus.size()));
  w.u32(0x2B464D45);
  w.raw(plus.data(), plus.size());
}

void eof(ByteWriter& w) {
  // The last word repeats the record's own size of 20.
  for (uint32_t v : {14u, 20u, 0u, 16u, 20u}) w.u32(v);
}

std::vector<uint8_t> le32(std::initializer_list<uint32_t> vs) {
  ByteWriter w;
  for (uint32_t v : vs) w.u32(v);
  return w.bytes();
}

// A dual file: header, EMF+ header (96 dpi), one EMF+ fill, a GDI record, EOF.
std::vector<uint8_t> dualFile() {
  ByteWriter plus;
  // Flag 1 marks the file as dual. The data ends with 120 and 144 dpi, which differ from the 96
  // dpi of the EMF header, so a reader that mixes up the two sources is caught.
  plusRecord(plus, 0x4001, 1, le32({0xDBC01002, 1, 120, 144}));
  plusRecord(plus, 0x400A, 0x8000, le32({0xFF00FF00, 0}));
  ByteWriter w;
  header(w, 0, 0);
  comment(w, plus);
  for (uint32_t v : {18u, 12u, 1u}) w.u32(v);  // EMR_SETBKMODE
  eof(w);
  // The sizes are known only now: 88 + 64 + 12 + 20 = 184 bytes in four records, the header
  // included.
  w.patchU32(48, uint32_t(w.size()));
  w.patchU32(52, 4);
  return w.bytes();
}

// Opens a well-formed file and walks it on both levels. The EMF+ fields of the header are checked
// before the first next(), so open() alone must have found the EMF+ header inside the comment.
TEST(EmfReader, ReadsTheHeaderTheRecordsAndTheEmfPlusRecordsInComments) {
  std::vector<uint8_t> f = dualFile();
  EmfReader r;
  ASSERT_EQ(r.open(f.data(), f.size()), Gdiplus::Ok);
  const qv::emf::EmfFileHeader& h = r.header();
  EXPECT_TRUE(h.plus);
  EXPECT_TRUE(h.dual);
  EXPECT_TRUE(h.videoDisplay);
  EXPECT_EQ(h.plusDpiX, 120);
  EXPECT_EQ(h.plusDpiY, 144);
  EXPECT_NEAR(h.dpiX(), 96.0, 1e-9);
  EXPECT_EQ(h.frame.right, 2645);
  std::vector<uint32_t> types;
  std::vector<uint16_t> plusTypes;
  EmfRecord rec;
  while (r.next(&rec)) {
    types.push_back(rec.type);
    PlusRecordIterator it;
    PlusRecord p;
    if (qv::emf::plusRecords(rec, &it))
      while (it.next(&p)) plusTypes.push_back(p.type);
  }
  EXPECT_EQ(r.status(), Gdiplus::Ok);
  EXPECT_TRUE(r.sawEof());
  // next() does not return the header record but does return EOF.
  EXPECT_EQ(types, (std::vector<uint32_t>{70, 18, 14}));
  EXPECT_EQ(plusTypes, (std::vector<uint16_t>{0x4001, 0x400A}));
}

// One way of damaging dualFile() and how far the reader should get. If open() already refuses the
// file, the last two fields are not looked at.
struct Hostile {
  const char* name;
  std::function<void(std::vector<uint8_t>&)> damage;
  Gdiplus::Status open;      // what open() answers
  size_t recordsBeforeStop;  // records read before iteration stops
  bool broken;               // iteration ends with a status
};

// Offsets in dualFile(): header 0..87, the comment at 88 (64 bytes),
// SETBKMODE at 152 (its size at 156), EOF at 164; 184 bytes in all.
const Hostile kHostile[] = {
    {"TruncatedHeader", [](std::vector<uint8_t>& f) { f.resize(60); }, Gdiplus::InvalidParameter, 0, false},
    {"WrongSignature", [](std::vector<uint8_t>& f) { f[40] = 'X'; }, Gdiplus::InvalidParameter, 0, false},
    {"HeaderLongerThanFile", [](std::vector<uint8_t>& f) { f[4] = 0xF0, f[5] = 0xFF; }, Gdiplus::InvalidParameter, 0,
     false},
    {"RecordPastTheEnd", [](std::vector<uint8_t>& f) { f[156] = 0x40; }, Gdiplus::Ok, 1, true},
    {"RecordSizeNotAligned", [](std::vector<uint8_t>& f) { f[156] = 13; }, Gdiplus::Ok, 1, true},
    {"RecordSizeBelowItsHeader", [](std::vector<uint8_t>& f) { f[156] = 4; }, Gdiplus::Ok, 1, true},
    {"TruncatedInsideARecord", [](std::vector<uint8_t>& f) { f.resize(180); }, Gdiplus::Ok, 2, true},
    {"DeclaredSizeLargerThanFile", [](std::vector<uint8_t>& f) { f[49] = 0x7F; }, Gdiplus::Ok, 3, false},
    // A declared size shorter than the bytes ends the records there.
    {"DeclaredSizeShorter", [](std::vector<uint8_t>& f) { f[48] = 164, f[49] = 0; }, Gdiplus::Ok, 2, false},
    {"HugeRecordSize", [](std::vector<uint8_t>& f) { f[156] = 0xFC, f[157] = f[158] = f[159] = 0xFF; }, Gdiplus::Ok, 1,
     true},
};

// Runs once per kHostile entry, each on a fresh copy of the file.
class EmfReaderHostile : public ::testing::TestWithParam<Hostile> {};

// Separates two kinds of stop. A record that does not fit leaves an error status: size 0x40 at 152
// would end at 216 of 184 bytes. A wrong declared file size does not: one too large is limited to
// the real bytes and all 3 records are read, and 164 ends the walk just before EOF.
TEST_P(EmfReaderHostile, StopsAtTheFirstRecordThatDoesNotFit) {
  std::vector<uint8_t> f = dualFile();
  GetParam().damage(f);
  EmfReader r;
  ASSERT_EQ(r.open(f.data(), f.size()), GetParam().open);
  if (GetParam().open != Gdiplus::Ok) return;
  size_t n = 0;
  EmfRecord rec;
  while (r.next(&rec)) {
    ++n;
    // No returned record may reach past the buffer, whatever size it claims.
    EXPECT_LE(rec.offset + rec.size, f.size());
  }
  EXPECT_EQ(n, GetParam().recordsBeforeStop);
  EXPECT_EQ(r.status() != Gdiplus::Ok, GetParam().broken);
}

// The case name becomes part of the test name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Bytes, EmfReaderHostile, ::testing::ValuesIn(kHostile),
                         [](const ::testing::TestParamInfo<Hostile>& i) { return std::string(i.param.name); });

// Puts a false size into the second of two EMF+ records. The first must still be returned, and the
// second must end the iteration with broken() set.
TEST(EmfReader, EmfPlusRecordsThatLieAboutTheirSizeEndTheComment) {
  struct Lie {
    uint32_t size, dataSize;
  };
  // In turn: a record past the end of the comment, data larger than its record, a size below the
  // 12-byte header, and a size so large that adding it to an offset could wrap in 32 bits.
  for (Lie lie : {Lie{400, 8}, Lie{20, 40}, Lie{8, 0}, Lie{0xFFFFFFF0u, 8}}) {
    ByteWriter plus;
    plusRecord(plus, 0x4009, 0, le32({0xFF000000}));
    plusRecord(plus, 0x400A, 0, le32({0, 0}));
    // The first record takes 12 + 4 = 16 bytes, so the second one's size fields are at 20 and 24.
    plus.patchU32(16 + 4, lie.size);  // the second record's sizes
    plus.patchU32(16 + 8, lie.dataSize);
    PlusRecordIterator it(plus.data(), plus.size());
    PlusRecord p;
    ASSERT_TRUE(it.next(&p));
    EXPECT_EQ(p.type, 0x4009);
    EXPECT_FALSE(it.next(&p)) << lie.size << " " << lie.dataSize;
    EXPECT_TRUE(it.broken());
  }
}

// A bad description range costs only the description; the file still opens.
TEST(EmfReader, DescriptionOutsideTheHeaderIsDropped) {
  std::vector<uint8_t> f = dualFile();
  ByteWriter w;
  w.u32(3);
  w.u32(200);  // 3 units at offset 200: past the 88-byte header
  std::copy(w.bytes().begin(), w.bytes().end(), f.begin() + 60);
  EmfReader r;
  ASSERT_EQ(r.open(f.data(), f.size()), Gdiplus::Ok);
  EXPECT_TRUE(r.header().description.empty());
}

// One EmfPlusObject piece of a 10-byte object in slot 3 (a path).
PlusRecord piece(ByteWriter& w, bool continued, bool withTotal, uint32_t total, const std::vector<uint8_t>& body) {
  // The returned record points into `w`, so the next call with the same writer overwrites it. The
  // assembler must therefore have copied a piece by the time feed() returns.
  w.clear();
  if (withTotal) w.u32(total);
  w.raw(body.data(), body.size());
  PlusRecord r;
  r.type = 0x4008;
  // 0x8000 is the continue bit, the 3 in the high byte the object type and the low byte the slot.
  r.flags = uint16_t((continued ? 0x8000 : 0) | 0x0303);
  r.dataSize = uint32_t(w.size());
  r.data = w.data();
  return r;
}

// Feeds 4 + 4 + 2 bytes and expects the joined 10 whichever way the last piece is marked.
// Completion has to follow from the total being reached, since a last piece may still carry the
// continue bit.
TEST(PlusObjectAssembler, JoinsPiecesWhetherTheLastCarriesTheContinueBitOrNot) {
  const std::vector<uint8_t> a = {1, 2, 3, 4}, b = {5, 6, 7, 8}, c = {9, 10};
  struct Form {
    const char* name;
    bool lastContinued, lastWithTotal;
  };
  // The last two forms both lack the continue bit and differ only in length: 6 bytes with the
  // total in front, 2 without.
  for (Form form : {Form{"all continued", true, true}, Form{"last plain with total", false, true},
                    Form{"last plain", false, false}}) {
    PlusObjectAssembler as;
    ByteWriter w;
    const uint8_t* data = nullptr;
    size_t n = 0;
    EXPECT_EQ(as.feed(piece(w, true, true, 10, a), &data, &n), PlusObjectAssembler::Result::Pending) << form.name;
    EXPECT_EQ(as.feed(piece(w, true, true, 10, b), &data, &n), PlusObjectAssembler::Result::Pending) << form.name;
    ASSERT_EQ(as.feed(piece(w, form.lastContinued, form.lastWithTotal, 10, c), &data, &n),
              PlusObjectAssembler::Result::Complete)
        << form.name;
    EXPECT_EQ(std::vector<uint8_t>(data, data + n), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10})) << form.name;
  }
}

// Uses one assembler throughout, so each refusal must also clear its state: the piece after it is
// taken as the start of a new object.
TEST(PlusObjectAssembler, RefusesPiecesThatOverrunOrDeclareTooMuch) {
  ByteWriter w;
  const uint8_t* data = nullptr;
  size_t n = 0;
  PlusObjectAssembler as;
  as.setLimit(1000);
  // The declared total of 5000 is over the limit, so the object is refused although only 4 bytes
  // arrived.
  EXPECT_EQ(as.feed(piece(w, true, true, 5000, {1, 2, 3, 4}), &data, &n), PlusObjectAssembler::Result::Refused);
  EXPECT_EQ(as.feed(piece(w, true, true, 6, {1, 2, 3, 4}), &data, &n), PlusObjectAssembler::Result::Pending);
  // 4 + 4 bytes would exceed the declared 6.
  EXPECT_EQ(as.feed(piece(w, true, true, 6, {5, 6, 7, 8}), &data, &n), PlusObjectAssembler::Result::Refused);
  // A first piece larger than its declared total.
  EXPECT_EQ(as.feed(piece(w, true, true, 2, {1, 2, 3, 4}), &data, &n), PlusObjectAssembler::Result::Refused);
  // A piece whose repeated total changed.
  EXPECT_EQ(as.feed(piece(w, true, true, 8, {1, 2, 3, 4}), &data, &n), PlusObjectAssembler::Result::Pending);
  EXPECT_EQ(as.feed(piece(w, true, true, 9, {5, 6, 7, 8}), &data, &n), PlusObjectAssembler::Result::Refused);
}

// A piece with another type or slot abandons the pending object, without an error and without
// mixing the bytes of the two.
TEST(PlusObjectAssembler, AnotherObjectDropsTheUnfinishedOne) {
  ByteWriter w;
  const uint8_t* data = nullptr;
  size_t n = 0;
  PlusObjectAssembler as;
  EXPECT_EQ(as.feed(piece(w, true, true, 8, {1, 2, 3, 4}), &data, &n), PlusObjectAssembler::Result::Pending);
  PlusRecord other = piece(w, false, false, 0, {7, 7, 7, 7});
  other.flags = 0x0104;  // a brush in slot 4
  ASSERT_EQ(as.feed(other, &data, &n), PlusObjectAssembler::Result::Complete);
  EXPECT_EQ(n, 4u);
  // The rest of the dropped object is now a fresh, complete object.
  ASSERT_EQ(as.feed(piece(w, false, false, 0, {5, 6, 7, 8}), &data, &n), PlusObjectAssembler::Result::Complete);
  // Starts with 5, not 1: nothing of the dropped first piece is left.
  EXPECT_EQ(data[0], 5);
}

}  // namespace
