// libFuzzer target: the packet cutter and the generic parser on arbitrary input.
//
// The first bytes choose the settings (start and stop strings, delimiters kept or not, buffer
// bound, the parser's positions and decimals); the rest is the stream, cut into reads at every
// byte 0xFF. Every packet goes through the parser. Checks: no crash, no hang, the buffer within
// its bound, a finite weight, the previous reading kept when a text is not processed.
//
// Built only with -DKORVA_FUZZ=ON and clang:
//   cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DKORVA_FUZZ=ON
//   cmake --build build-fuzz --target fuzz_pacotes_balanca
//   build-fuzz/tests/devices/fuzz_pacotes_balanca -max_total_time=60
#include "devices/CortadorPacotes.h"
#include "devices/RotinaBalanca.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 8)
        return 0;
    const uint8_t li = data[0] % 4;
    const uint8_t lf = data[1] % 4;
    if (size < size_t(8 + li + lf))
        return 0;
    const char* p = reinterpret_cast<const char*>(data);
    CortadorPacotes c;
    c.setInicio(QByteArray(p + 8, li));
    c.setFim(QByteArray(p + 8 + li, lf));
    c.setIncluiDelimitadores(data[2] & 1);
    c.setTamanhoMaximo(16 + (data[2] >> 1) * 8);

    devices::TBalanca b;
    b.PosicaoInicioPeso = int(data[3] % 24) - 2;
    b.TamanhoPeso = int(data[4] % 24) - 2;
    b.CasasDecimaisPeso = int(data[5] % 16) - 3;
    b.PosicaoCaracterEstabilizacao = int(data[6] % 24) - 2;
    b.UtilizaEstabilizacaoBalanca = int(data[7] % 3);
    b.QuantidadeVerificacoesPeso = int(data[7] / 3 % 4);
    b.CaracterPesoEstavel = QStringLiteral("S");

    auto parse = [&b](const QByteArray& pacote) {
        const double anterior = b.Peso();
        const bool estavel = b.PesoEstavel();
        b.processarString(QString::fromLatin1(pacote));
        if (!std::isfinite(b.Peso()))
            std::abort();
        if (!b.StringProcessada() && (b.Peso() != anterior || b.PesoEstavel() != estavel))
            std::abort();
    };

    size_t i = 8 + li + lf;
    while (i < size) {
        size_t j = i;
        while (j < size && data[j] != 0xFF)
            ++j;
        c.alimenta(QByteArrayView(p + i, qsizetype(j - i)), parse);
        if (c.pendente() > c.tamanhoMaximo())
            std::abort();
        i = j + 1;
    }
    c.descarrega(parse);
    return 0;
}
