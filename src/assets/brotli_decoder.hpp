#pragma once

#include <brotli/decode.h>

#include <memory>

namespace zirfo::assets {

// The owner of one Brotli decoder, made for one decompression.
struct BrotliDecoderDeleter {
  void operator()(BrotliDecoderState* decoder) const { BrotliDecoderDestroyInstance(decoder); }
};
using BrotliDecoderPtr = std::unique_ptr<BrotliDecoderState, BrotliDecoderDeleter>;

// A decoder with the default allocator; empty when it cannot be made.
inline BrotliDecoderPtr new_brotli_decoder() {
  return BrotliDecoderPtr(BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
}

}  // namespace zirfo::assets
