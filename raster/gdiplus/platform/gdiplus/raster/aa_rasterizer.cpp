#include "gdiplus/raster/aa_rasterizer.h"

#include <algorithm>

namespace qv::raster {

namespace {

// Kept between shapes; a shape that took more is given back by trim().
constexpr unsigned kKeepCells = 64 * AaRasterizer::kCellsPerBlock;

}  // namespace

AaRasterizer::AaRasterizer(unsigned blockLimit)
    : blockLimit_(std::max(blockLimit, 2u)), cells_(std::make_unique<Cells>(blockLimit_)) {}

void AaRasterizer::reset(const PixelBox& geometry, const PixelBox& wanted) {
  if (rebuild_) {
    cells_ = std::make_unique<Cells>(blockLimit_);
    rebuild_ = false;
  }
  cells_->reset();
  wanted_ = wanted;
  // Pixel (i, j) is the square centred on (i, j): AGG's cell i spans
  // [i, i + 1), so points move by half a pixel on the way in.
  clipper_.clip_box(geometry.x0, geometry.y0, geometry.x1, geometry.y1);
  size_t width = size_t(std::max(wanted.x1 - wanted.x0, 0));
  if (covers_.size() < width) covers_.resize(width);
  spans_.reserve(width + 1);
}

void AaRasterizer::add(const Contours& shape) {
  CellLines lines{cells_.get()};
  for (const Contours::Figure& f : shape.figures) {
    if (f.end - f.begin < 2) continue;
    const PointD& first = shape.points[f.begin];
    clipper_.move_to(first.x + 0.5, first.y + 0.5);
    for (uint32_t i = f.begin + 1; i < f.end; ++i)
      clipper_.line_to(lines, shape.points[i].x + 0.5, shape.points[i].y + 0.5);
    clipper_.line_to(lines, first.x + 0.5, first.y + 0.5);
  }
}

bool AaRasterizer::finish() {
  cells_->sort_cells();
  unsigned n = cells_->total_cells();
  largest_ = std::max(largest_, n);
  // The last block may have been refused part way: only a count below it
  // proves that nothing was dropped.
  if (n > (blockLimit_ - 1) * kCellsPerBlock) {
    rebuild_ = true;
    return false;
  }
  return true;
}

void AaRasterizer::trim() {
  if (largest_ > kKeepCells) rebuild_ = true;
  largest_ = 0;
  if (covers_.capacity() > (size_t(1) << 16)) {
    std::vector<uint8_t>().swap(covers_);
    std::vector<Span>().swap(spans_);
  }
}

void AaRasterizer::addCell(int32_t x, uint32_t alpha) {
  if (!spans_.empty()) {
    Span& last = spans_.back();
    if (last.covers && last.x + last.len == x) {
      covers_[usedCovers_++] = uint8_t(alpha);
      ++last.len;
      return;
    }
  }
  uint8_t* at = covers_.data() + usedCovers_;
  covers_[usedCovers_++] = uint8_t(alpha);
  spans_.push_back({x, 1, at, 0});
}

void AaRasterizer::addRun(int32_t x0, int32_t x1, uint32_t alpha) {
  if (x0 < x1) spans_.push_back({x0, x1 - x0, nullptr, alpha});
}

}  // namespace qv::raster
