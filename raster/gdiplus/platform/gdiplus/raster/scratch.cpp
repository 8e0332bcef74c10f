/*
 * Lends out a thread's reusable contour buffers as a stack, with heap buffers once the slots run
 * out.
 */
#include "gdiplus/raster/scratch.h"
#include "common/thread_scratch.h"

namespace qv::raster {

namespace {

// Contour buffers larger than this are given back after the call.
constexpr size_t kKeepPoints = size_t(1) << 16;

}  // namespace

RasterScratch& scratch() { return threadScratch<RasterScratch, RasterScratch>(); }

ScratchContours::ScratchContours() {
  RasterScratch& s = scratch();
  nested_ = s.contoursLent >= RasterScratch::kContourSlots;
  c_ = nested_ ? new Contours() : &s.contours[s.contoursLent++];
  c_->clear();
}

ScratchContours::~ScratchContours() {
  if (nested_) {
    delete c_;
    return;
  }
  if (c_->points.capacity() > kKeepPoints || c_->figures.capacity() > kKeepPoints) {
    // Swapping with an empty vector releases the capacity, which clear() would keep.
    std::vector<PointD>().swap(c_->points);
    std::vector<Contours::Figure>().swap(c_->figures);
  }
  // Only the count drops, so borrowers must end in reverse order of borrowing.
  --scratch().contoursLent;
}

}  // namespace qv::raster
