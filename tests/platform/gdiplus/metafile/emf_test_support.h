// Building small recordings in memory for the metafile writer tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gdiplus/metafile/emf_writer.h"
#include "gdiplus/metafile/emfplus_writer.h"
#include "platform/gdiplus/metafile/emf_test_reader.h"

namespace qvtest {

// "Quarvel", NUL, "EnhMetafile", NUL, NUL: 21 units, 42 bytes.
inline std::u16string recordingDescription() { return std::u16string(u"Quarvel\0EnhMetafile\0\0", 21); }

inline qv::emf::EmfHeaderInfo headerAt96(int32_t widthPx = 480, int32_t heightPx = 240) {
  qv::emf::EmfHeaderInfo h;
  h.description = recordingDescription();
  h.device = qv::emf::ReferenceDevice::atDpi(96, 96, 1440, 960);
  h.frame = qv::emf::frameFromPixels({0, 0, float(widthPx), float(heightPx)}, 96, 96);
  return h;
}

// A writer over a memory sink whose bytes stay readable after finish().
struct MemoryRecording {
  qv::emf::MemorySink* sink = nullptr;
  std::unique_ptr<qv::emf::EmfWriter> emf;

  explicit MemoryRecording(qv::emf::EmfHeaderInfo header = headerAt96()) {
    auto s = std::make_unique<qv::emf::MemorySink>();
    sink = s.get();
    emf = std::make_unique<qv::emf::EmfWriter>(std::move(s), std::move(header));
  }
  const std::vector<uint8_t>& bytes() const { return sink->bytes(); }
};

}  // namespace qvtest
