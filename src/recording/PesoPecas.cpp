#include "PesoPecas.h"

#include "app/NumberFormat.h"

#include <charconv>
#include <string>

namespace recording {

namespace {

using Inteiro = __int128;

// A decimal figure: u / 10^casas.
struct Decimal {
    Inteiro u = 0;
    int casas = 0;
};

constexpr int kMaxCasas = 12;

Inteiro potencia10(int n)
{
    Inteiro p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// q = a / b rounded to the nearest whole number, halves to even (b > 0).
Inteiro divideArredondando(Inteiro a, Inteiro b)
{
    const bool negativo = a < 0;
    if (negativo)
        a = -a;
    Inteiro q = a / b;
    const Inteiro r = a % b;
    if (2 * r > b || (2 * r == b && q % 2 != 0))
        ++q;
    return negativo ? -q : q;
}

// The decimal figure a double stands for: its shortest text in fixed notation. Figures with more
// than kMaxCasas decimals (the noise of arithmetic, never a weight) are rounded to kMaxCasas.
Decimal decimalDe(double v)
{
    char buf[512];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    const std::string texto(buf, r.ptr);
    Decimal d;
    bool negativo = false;
    bool fracao = false;
    int casas = 0;
    for (char c : texto) {
        if (c == '-') {
            negativo = true;
        } else if (c == '.') {
            fracao = true;
        } else if (c >= '0' && c <= '9') {
            d.u = d.u * 10 + (c - '0');
            if (fracao)
                ++casas;
        }
    }
    d.casas = casas;
    if (d.casas > kMaxCasas) {
        d.u = divideArredondando(d.u, potencia10(d.casas - kMaxCasas));
        d.casas = kMaxCasas;
    }
    if (negativo)
        d.u = -d.u;
    return d;
}

// The double nearest to u / 10^casas.
double paraDouble(Inteiro u, int casas)
{
    std::string digitos;
    const bool negativo = u < 0;
    if (negativo)
        u = -u;
    do {
        digitos.insert(digitos.begin(), char('0' + int(u % 10)));
        u /= 10;
    } while (u > 0);
    while (int(digitos.size()) <= casas)
        digitos.insert(digitos.begin(), '0');
    std::string texto = negativo ? "-" : "";
    texto += digitos.substr(0, digitos.size() - casas);
    if (casas > 0)
        texto += "." + digitos.substr(digitos.size() - casas);
    double v = 0;
    std::from_chars(texto.data(), texto.data() + texto.size(), v);
    return v;
}

// Grams of each piece.
Inteiro gramasPorPeca(const Decimal& total, int pecas)
{
    return divideArredondando(total.u * 1000, Inteiro(pecas) * potencia10(total.casas));
}

} // namespace

double PesoPorPeca(double total, int pecas)
{
    if (pecas < 1)
        pecas = 1;
    return paraDouble(gramasPorPeca(decimalDe(total), pecas), 3);
}

std::vector<double> PesosDasPecas(double total, int pecas)
{
    if (pecas < 1)
        pecas = 1;
    const Decimal t = decimalDe(total);
    const Inteiro gramas = gramasPorPeca(t, pecas);
    // everything in units of 10^-c kg, c = the total's decimals but at least grams
    const int c = t.casas > 3 ? t.casas : 3;
    const Inteiro totalC = t.u * potencia10(c - t.casas);
    const Inteiro pecaC = gramas * potencia10(c - 3);
    std::vector<double> pesos;
    pesos.reserve(pecas);
    for (int i = 1; i < pecas; ++i)
        pesos.push_back(paraDouble(gramas, 3));
    pesos.push_back(paraDouble(totalC - pecaC * (pecas - 1), c));
    return pesos;
}

QString NumeroCaixaQuarteio(double sequencia, const QString& formatoNumeroCaixa, int imprimeEmpresa,
                            double idLinhaProducao)
{
    using korva::app::FormatFloat;
    const QString mascara = formatoNumeroCaixa.isEmpty() ? QStringLiteral("00000000") : formatoNumeroCaixa;
    QString numero = FormatFloat(mascara, sequencia);
    if (imprimeEmpresa == 1)
        numero += FormatFloat(QStringLiteral("000"), idLinhaProducao);
    return numero;
}

} // namespace recording
