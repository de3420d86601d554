#pragma once

// What the benchmarks share: elapsed milliseconds, percentiles, one line of figures for a series
// of timed runs with the statements each run sent, and the two ways commits run side by side.
#include <QString>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <vector>

namespace medidas {

using Relogio = std::chrono::steady_clock;

inline double ms(Relogio::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The p-th percentile (0-100) by the nearest rank; 0 for no values.
inline double percentil(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(p / 100.0 * double(v.size() - 1) + 0.5));
    return v[i];
}

// A series: the time of each run, the statements each sent, the runs that failed and the first error.
struct Medida {
    std::vector<double> tempos;
    std::vector<quint64> instrucoes;
    int erros = 0;
    QString primeiroErro;
};

inline void relata(const char* titulo, const Medida& m)
{
    const auto [menor, maior] = std::minmax_element(m.instrucoes.begin(), m.instrucoes.end());
    std::printf("%-44s n=%zu  statements %llu..%llu  p50 %.2f ms  p95 %.2f ms  max %.2f ms  errors %d\n", titulo,
                m.tempos.size(), m.instrucoes.empty() ? 0ULL : (unsigned long long)*menor,
                m.instrucoes.empty() ? 0ULL : (unsigned long long)*maior, percentil(m.tempos, 50),
                percentil(m.tempos, 95), m.tempos.empty() ? 0 : *std::max_element(m.tempos.begin(), m.tempos.end()),
                m.erros);
    if (!m.primeiroErro.isEmpty())
        std::printf("  first error: %s\n", m.primeiroErro.toUtf8().constData());
}

// A login's connection string with durable commits (the cluster's settings: a commit returns once
// its WAL is flushed) and with relaxed ones (synchronous_commit = off in the benchmark's sessions).
struct Commits {
    const char* nome;
    QString conninfo;
};
inline std::array<Commits, 2> DuraveisERelaxados(const QString& conninfo)
{
    return {Commits{"durable", conninfo + QStringLiteral(" options='-c synchronous_commit=on'")},
            Commits{"relaxed", conninfo + QStringLiteral(" options='-c synchronous_commit=off'")}};
}

} // namespace medidas
