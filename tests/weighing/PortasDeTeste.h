#pragma once

// The demo station's serial ports for the weighing screen's tests: COM1 (the scale) and COM2 (the
// reader) are socat pairs of the test's folder, named by a port map; nothing else exists.
#include "support/LinhasDeTeste.h"

struct PortasDeTeste {
    explicit PortasDeTeste(const QString& pasta)
        : balanca(pasta, QStringLiteral("com1")),
          leitor(pasta, QStringLiteral("com2")),
          mapa(pasta, {{QStringLiteral("COM1"), balanca.a()}, {QStringLiteral("COM2"), leitor.a()}})
    {
    }
    bool prontas() const { return balanca.pronto() && leitor.pronto(); }
    linhas::ParSocat balanca;
    linhas::ParSocat leitor;
    linhas::MapaDeTeste mapa;
};
