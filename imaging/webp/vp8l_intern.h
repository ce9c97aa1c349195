#pragma once
// What the container and the alpha chunk need of the lossless decoder beyond the
// public entry: the entropy-coded ARGB image of a stream without its 5-byte header.

#include <cstdint>
#include <vector>

#include "imaging/bild.h"
#include "imaging/jpeg/bildbytes.h"
#include "imaging/jpeg/ohne_nullung.h"

namespace ostrel::imaging::vp8l {

// ARGB words; every decode writes each of them before anything reads it, so they are
// allocated without a zero fill (a failing decode throws the buffer away unread).
using ArgbWoerter = std::vector<std::uint32_t, OhneNullung<std::uint32_t>>;

// Transforms, main image and inverse transforms of `breite` x `hoehe` pixels, read from
// `daten` from its first byte; ARGB words in raster order. The caller has checked the
// pixel count.
ArgbWoerter DekodiereArgb(Bytes daten, std::int32_t breite, std::int32_t hoehe);

// Predictor mode `modus` (0..13) over pixels [von, bis) of a row of width `w`, none in
// row 0 or column 0, in place: the decoder's form, or with `skalar` the plain per-channel
// one that the vector forms are checked against.
void PraediktorLauf(int modus, std::uint32_t* p, std::int64_t von, std::int64_t bis, std::int32_t w, bool skalar);

// The inverse colour transform over `n` words with one block's factors word, in place;
// with `skalar` the plain form.
void FarbquerLauf(std::uint32_t faktoren, std::uint32_t* p, std::int64_t n, bool skalar);

// The whole "VP8L" payload; `tabellen` = false decodes every prefix code bit by bit
// only, the reference against which the table lookup is checked.
RgbaImage DekodiereVp8l(Bytes nutzdaten, bool tabellen);
// The same pixels premultiplied, for the bitmap.
BgraBild DekodiereVp8lBgra(Bytes nutzdaten);

}  // namespace ostrel::imaging::vp8l
