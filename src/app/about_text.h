#pragma once

#include <array>
#include <string_view>

namespace kelvarin {

// The About box's text: its lines, each ended by a carriage return alone.
std::string_view AboutText();

// A compiler's build date, "Mmm dd yyyy" as __DATE__ writes it, as
// "yyyy-mm-dd". A month name it does not know gives month "00".
constexpr std::array<char, 11> IsoDate(std::string_view compilerDate) {
    constexpr std::string_view months = "JanFebMarAprMayJunJulAugSepOctNovDec";
    int month = 0;
    for (int m = 0; m < 12; ++m) {
        if (months.substr(static_cast<std::size_t>(m) * 3, 3) == compilerDate.substr(0, 3)) {
            month = m + 1;
        }
    }
    const char dayTens = compilerDate[4] == ' ' ? '0' : compilerDate[4];
    return {compilerDate[7],
            compilerDate[8],
            compilerDate[9],
            compilerDate[10],
            '-',
            static_cast<char>('0' + month / 10),
            static_cast<char>('0' + month % 10),
            '-',
            dayTens,
            compilerDate[5],
            '\0'};
}

}  // namespace kelvarin
