#pragma once

// Constants of the GNU C library's expf (LGPL-2.1-or-later), shared by the
// vector ports: exp(x) = 2^(k/32) 2^(r/32), k rounded from x 32/ln2, 2^(k/32)
// from a 32-entry table with k/32's whole part added into its exponent, and a
// cubic in r.
#include <cstdint>

namespace VoiceMath::ExpData
{
// Bit patterns of 2^(i/32) with i << 47 taken off, so that adding k << 47
// gives 2^(k/32) for any k.
// clang-format off
alignas (64) constexpr std::uint64_t table[32] = {
    0x3ff0000000000000, 0x3fefd9b0d3158574, 0x3fefb5586cf9890f, 0x3fef9301d0125b51,
    0x3fef72b83c7d517b, 0x3fef54873168b9aa, 0x3fef387a6e756238, 0x3fef1e9df51fdee1,
    0x3fef06fe0a31b715, 0x3feef1a7373aa9cb, 0x3feedea64c123422, 0x3feece086061892d,
    0x3feebfdad5362a27, 0x3feeb42b569d4f82, 0x3feeab07dd485429, 0x3feea47eb03a5585,
    0x3feea09e667f3bcd, 0x3fee9f75e8ec5f74, 0x3feea11473eb0187, 0x3feea589994cce13,
    0x3feeace5422aa0db, 0x3feeb737b0cdc5e5, 0x3feec49182a3f090, 0x3feed503b23e255d,
    0x3feee89f995ad3ad, 0x3feeff76f2fb5e47, 0x3fef199bdd85529c, 0x3fef3720dcef9069,
    0x3fef5818dcfba487, 0x3fef7c97337b9b5f, 0x3fefa4afa2a490da, 0x3fefd0765b6e4540,
};
// clang-format on

constexpr double invLn2Scaled = 0x1.71547652b82fep+0 * 32;
constexpr double shift = 0x1.8p+52;
constexpr double c0 = 0x1.c6af84b912394p-5 / 32 / 32 / 32;
constexpr double c1 = 0x1.ebfce50fac4f3p-3 / 32 / 32;
constexpr double c2 = 0x1.62e42ff0c52d6p-1 / 32;

// Arguments whose top twelve bits reach this (|x| >= 88, infinities, NaNs)
// leave the main path; below this bound the result is +0.
constexpr std::uint32_t largeTop = 0x42b;
constexpr float underflowBound = -0x1.9fe368p6f;
} // namespace VoiceMath::ExpData
