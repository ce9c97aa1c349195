#pragma once
// Which sample loops a decode on this thread runs: the tight ones (the default) or the
// plain ones, kept as written from the decoding process, that the tight ones must equal
// byte for byte. The tests decode every stream both ways in one process.

namespace ostrel::imaging {

enum class Av1Pfad { Schnell, Schlicht };

void SetzeAv1Pfad(Av1Pfad pfad) noexcept;
Av1Pfad Av1PfadJetzt() noexcept;

}  // namespace ostrel::imaging
