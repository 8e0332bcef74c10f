/*
 * Walks a buffer record by record from offset 0, and inside each EMF+ comment walks the EMF+
 * records too. The first inconsistency ends the walk with `error` set, keeping what was gathered
 * so far. An empty buffer gives no records and no error.
 */
#include "platform/gdiplus/metafile/emf_test_reader.h"

namespace qvtest {

ParsedEmf parseEmf(const std::vector<uint8_t>& b) {
  ParsedEmf out;
  size_t at = 0;
  while (at < b.size()) {
    if (b.size() - at < 8) {
      out.error = "truncated record at " + std::to_string(at);
      return out;
    }
    EmfRecord r{u32at(b, at), u32at(b, at + 4), at};
    if (r.size < 8 || r.size % 4 != 0 || r.size > b.size() - at) {
      out.error = "bad size " + std::to_string(r.size) + " at " + std::to_string(at);
      return out;
    }
    if (r.type == 70 && r.size >= 16 && u32at(b, at + 12) == 0x2B464D45) {
      uint32_t dataSize = u32at(b, at + 8);
      // The record must be the data rounded up to 4 bytes: 50 bytes of data need a record of 64.
      if (dataSize + 12 > r.size || (dataSize + 12 + 3) / 4 * 4 != r.size) {
        out.error = "comment data size " + std::to_string(dataSize) + " in record of " + std::to_string(r.size);
        return out;
      }
      size_t p = at + 16, endAt = at + 12 + dataSize;
      while (p < endAt) {
        if (endAt - p < 12) {
          out.error = "truncated EMF+ record";
          return out;
        }
        // The comment is added to `records` only after this loop, so the current size is its
        // future index.
        PlusRecord pr{u16at(b, p), u16at(b, p + 2), u32at(b, p + 4), u32at(b, p + 8), p, out.records.size()};
        if (pr.size < 12 || pr.size % 4 != 0 || pr.dataSize % 4 != 0 || pr.size != pr.dataSize + 12 ||
            pr.size > endAt - p) {
          out.error = "bad EMF+ record at " + std::to_string(p);
          return out;
        }
        out.plus.push_back(pr);
        p += pr.size;
      }
    }
    out.records.push_back(r);
    at += r.size;
  }
  return out;
}

}  // namespace qvtest
