/*
 * Turns scale readings and operator input into what the weighing screen shows and whether it may
 * confirm, plus the limits, messages and defaults around a weighing. LeituraGenerica takes an
 * already parsed reading. LeituraFixa parses a fixed-format packet and keeps its stable-repeat
 * count in the caller's ComparacaoFixa between calls. Both start from the input's novaPesagem and
 * return it updated. The other functions are stateless checks and conversions.
 */
#include "RegrasPesagem.h"

#include "app/NumberFormat.h"

#include <QtGlobal>

#include <cmath>

namespace weighing {

QString FormataPeso(double kg) { return korva::app::FormatFloat(QStringLiteral("###0.000"), kg); }

QString FormataTara(double kg) { return QStringLiteral("-") + korva::app::FormatFloat(QStringLiteral("0.000"), kg); }

double NumeroDoTexto(const QString& texto)
{
    bool ok = false;
    const double v = texto.trimmed().toDouble(&ok);
    return ok ? v : 0;
}

bool TestaReal(const QString& texto)
{
    bool ok = false;
    texto.trimmed().toDouble(&ok);
    return ok;
}

namespace {

// valor rounded to casas decimals with halves to even. Weights are decimal figures (a scale's
// text, an edit) that doubles hold only nearly (8.495 is 8.49499999...): the binary noise below
// 10^-(casas + 4) is dropped first, so that a decimal half is a half.
double arredondaPar(double valor, int casas)
{
    // Example at casas 2: 2.345 gives fino 2345000, inteiro 234 and a remainder of 5000; 234 is
    // even, so the result stays 2.34, while 2.355 goes to 2.36. Division truncates toward zero, so
    // negative halves step away from zero.
    const double escala = std::pow(10.0, casas + 4);
    const qint64 fino = std::llround(valor * escala);
    qint64 inteiro = fino / 10000;
    const qint64 resto = fino % 10000;
    const qint64 meio = resto < 0 ? -resto : resto;
    if (meio > 5000 || (meio == 5000 && inteiro % 2 != 0))
        inteiro += fino < 0 ? -1 : 1;
    return double(inteiro) / std::pow(10.0, casas);
}

double potencia10(int decimais) { return std::pow(10.0, decimais); }

} // namespace

double ArredondaCentesimos(double kg) { return arredondaPar(kg, 2); }


ResultadoLeitura LeituraGenerica(const EntradaLeituraGenerica& e)
{
    ResultadoLeitura r;
    r.novaPesagem = e.novaPesagem;
    r.validarNovaPesagem = e.validarNovaPesagem;
    const double g = e.bruto;

    r.estavel = e.estavel;
    // Outside a weighing the reading is only shown and never made ready. Once the gross minus the
    // tares other than the container falls to the scale minimum or below, the next piece counts as
    // new.
    if (!e.pesando) {
        r.mostra = true;
        r.bruto = g;
        r.liquido = g - e.taras.total();
        r.cor = CorPeso::Neutra;
        const double w3 = g - e.taras.semRecipiente();
        if (!r.novaPesagem && w3 <= e.pesoMinimoBalanca)
            r.novaPesagem = true;
        return r;
    }

    if (e.estavel) {
        // A stable reading subtracts the magnitude of the tare on display rather than the tare
        // set, and shows red for a negative net.
        const double w = g - std::abs(e.taraMostrada);
        r.mostra = true;
        r.bruto = g;
        r.liquido = w;
        r.cor = w < 0 ? CorPeso::Vermelho : CorPeso::Verde;
        if (g <= 0)
            return r;
        r.pesoGravar = w;
        if (r.validarNovaPesagem) {
            // The comparison is in hundredths: against a last 12.34, a net of 12.344 is not new
            // while 12.346 (12.35) is. The flag is then cleared, so only one reading makes this
            // comparison.
            r.novaPesagem = ArredondaCentesimos(w) != ArredondaCentesimos(e.ultimoPesoRegistrado);
            r.validarNovaPesagem = false;
        }
        r.prontidao = r.novaPesagem && w > 0 ? Prontidao::Pronto : Prontidao::NaoPronto;
        return r;
    }

    const double w = g - e.taras.total();
    r.mostra = true;
    r.bruto = g;
    r.liquido = w;
    // While the reading is unstable the screen is never ready. A net of 1 kg or less, or one at or
    // below the scale minimum, marks the next stable weight as a new piece.
    r.cor = g >= e.pesoMinimoBalanca ? CorPeso::Amarelo : CorPeso::Vermelho;
    if (!r.novaPesagem && (w <= 1 || w <= e.pesoMinimoBalanca))
        r.novaPesagem = true;
    r.prontidao = Prontidao::NaoPronto;
    return r;
}

ResultadoLeitura LeituraFixa(const EntradaLeituraFixa& e, ComparacaoFixa& comparacao)
{
    ResultadoLeitura r;
    r.novaPesagem = e.novaPesagem;
    const QString& m = e.leitura.marca;
    const QString x = e.leitura.peso.trimmed();
    const bool converte = TestaReal(x);
    // The packet's figure is scaled down by 10^decimais: with decimais 2, "001234" reads as 12.34.
    // Unparsable text leaves valor at 0 and nothing shown.
    const double valor = converte ? x.toDouble() / potencia10(e.decimais) : 0;
    // a packet without a frame, or a model that yields no mark, is unstable whatever the station's
    // stable mark is (also when it is empty)
    const bool estavel = e.leitura.quadro && !m.isEmpty() && m == e.caracterEstab;
    r.estavel = estavel;
    if (!e.pesando) {
        if (converte) {
            r.mostra = true;
            r.bruto = valor;
            r.liquido = valor - e.taraTotal;
            r.cor = CorPeso::Neutra;
        }
        return r;
    }

    if (converte) {
        r.mostra = true;
        r.bruto = valor;
        r.liquido = valor - e.taraTotal;
        if (valor >= e.pesoMinimoBalanca)
            r.cor = estavel ? CorPeso::Verde : CorPeso::Amarelo;
        else
            r.cor = CorPeso::Vermelho;
    }

    // Any unstable packet restarts the comparison and marks the next stable weight as new, even
    // when its figure did not parse.
    if (!estavel) {
        comparacao.reinicia();
        r.novaPesagem = true;
        r.prontidao = Prontidao::NaoPronto;
        return r;
    }
    if (!converte)
        return r;

    const double q = valor;
    if (q < 1) {
        // a light stable weight: the piece was taken off; it still enters the comparison below,
        // from the restart, so it can never make the screen ready
        comparacao.reinicia();
        r.novaPesagem = true;
        r.prontidao = Prontidao::NaoPronto;
        if (q <= 0)
            return r;
    }
    const double w = q - std::abs(e.taraMostrada);
    r.pesoGravar = w;
    ++comparacao.contador;
    ++comparacao.leituras;
    // Each stable figure overwrites nPeso1 and nPeso2 in turn, so the pair compared is always the
    // last two figures counted. Readiness needs them equal and positive, for example 12.34 twice
    // in a row.
    if (comparacao.contador == 1) {
        comparacao.nPeso1 = q;
    } else if (comparacao.contador == 2) {
        comparacao.nPeso2 = q;
        comparacao.contador = 0;
    }
    const bool pronto = r.novaPesagem && w > 0 && comparacao.leituras >= 2 && comparacao.nPeso1 > 0
                        && comparacao.nPeso1 == comparacao.nPeso2;
    r.prontidao = pronto ? Prontidao::Pronto : Prontidao::NaoPronto;
    return r;
}

bool BalancaSemSinal(int modo, bool pesagemManual, bool prix, devices::EstadoDispositivo sinal)
{
    using devices::EstadoDispositivo;
    // Only the scale modes, outside manual weighing and with the device not closed, can report a
    // lost signal. With prix set only Perdido counts; otherwise any state other than ComSinal
    // does.
    if ((modo != feBalanca && modo != feLeitorBalanca) || pesagemManual || sinal == EstadoDispositivo::Fechado)
        return false;
    if (prix)
        return sinal == EstadoDispositivo::Perdido;
    return sinal != EstadoDispositivo::ComSinal;
}

QString MensagemBalancaSemSinal()
{
    return QStringLiteral("Balança sem sinal! Não há peso da balança para confirmar. Verifique a balança e o cabo "
                          "(ou a rede); a leitura volta sozinha quando a balança responder.");
}

JanelaPeso JanelaDoProduto(double pesoMedio, double limiteMinimoPct, double limiteMaximoPct)
{
    JanelaPeso j;
    if (pesoMedio <= 0)
        return j;
    j.existe = true;
    // minimo is limiteMinimoPct percent of the average itself, and maximo is the average plus
    // limiteMaximoPct percent: an average of 10 with 80 and 20 gives 8 to 12 kg.
    j.minimo = limiteMinimoPct * pesoMedio / 100;
    j.maximo = pesoMedio + limiteMaximoPct * pesoMedio / 100;
    return j;
}

QString FormataJanela(const JanelaPeso& j)
{
    if (!j.existe)
        return {};
    const QString mascara = QStringLiteral("##,##0.00");
    return korva::app::FormatFloat(mascara, j.minimo) + QStringLiteral(" - ") + korva::app::FormatFloat(mascara, j.maximo)
           + QStringLiteral(" kg");
}

namespace {
QString kg(double v) { return korva::app::FormatFloat(QStringLiteral("#,##0.000"), v) + QStringLiteral(" kg"); }
} // namespace

QString RecusaTaraMaxima(const QString& nomeTara, double tara, double maximo)
{
    // The tare must be strictly below the maximum, so a tare equal to it is refused.
    if (tara < maximo)
        return {};
    return QStringLiteral("Valor da ") + nomeTara + QStringLiteral(" (") + kg(tara)
           + QStringLiteral(") deve ser menor que o peso máximo da estação (") + kg(maximo) + QStringLiteral(")!");
}

QString RecusaLimitesManuais(bool pesoDigitado, double peso, const Taras& taras, double maximo)
{
    if (pesoDigitado) {
        if (!(peso > 0))
            return QStringLiteral("Peso inválido! Informe um peso maior que zero.");
        if (peso > maximo)
            return QStringLiteral("Peso inválido! O peso informado (") + kg(peso)
                   + QStringLiteral(") é maior que o peso máximo da estação (") + kg(maximo) + QStringLiteral(").");
    }
    // Each tare is checked in this order and then the total, and only the first refusal is
    // returned.
    const std::pair<const char*, double> partes[] = {{"tara carretilha", taras.carretilha},
                                                     {"tara gancheira", taras.gancheira},
                                                     {"tara do recipiente", taras.recipiente},
                                                     {"tara balancim", taras.balancim},
                                                     {"tara total", taras.total()}};
    for (const auto& [nome, valor] : partes) {
        const QString m = RecusaTaraMaxima(QString::fromUtf8(nome), valor, maximo);
        if (!m.isEmpty())
            return m;
    }
    return {};
}

int FormaEntradaInicial(const QVariant& formaEntradaPadrao, bool temDataAbate, int itemAtual)
{
    const QString forma = formaEntradaPadrao.isNull() ? QString() : formaEntradaPadrao.toString().trimmed();
    int item = itemAtual;
    // An empty value or 'B' means scale, 'M' manual, 'L' reader and 'A' reader with scale; an
    // unknown letter keeps itemAtual. With a slaughter date, scale or manual always ends as
    // feLeitor.
    if (forma.isEmpty() || forma == u"B")
        item = temDataAbate ? feLeitor : feBalanca;
    else if (forma == u"M")
        item = temDataAbate ? feLeitor : feManual;
    else if (forma == u"L")
        item = feLeitor;
    else if (forma == u"A")
        item = feLeitorBalanca;
    if (temDataAbate && (item == feBalanca || item == feManual))
        item = feLeitor;
    return item;
}

namespace {
bool umValor(const QVariant& v)
{
    bool ok = false;
    return !v.isNull() && v.toString().trimmed().toDouble(&ok) == 1 && ok;
}
} // namespace

ModoComPermissao AplicaPermissaoManual(int item, const QVariant& permiteManual, const QVariant& pesagemManual)
{
    ModoComPermissao r;
    r.manualHabilitado = umValor(permiteManual) && umValor(pesagemManual);
    r.item = (!r.manualHabilitado && item == feManual) ? feBalanca : item;
    return r;
}

PaineisTotais RegraPaineisTotais(const QString& origem, const QString& unidadeRegistradaProduto)
{
    PaineisTotais p;
    p.unidadePesoProduto = QStringLiteral("KG");
    // Origin 'I' hides the order, day and product-quantity totals and shows the product's
    // registered unit instead of KG. Any other origin except 'P' hides only the day total.
    if (origem == u"I") {
        p.op = false;
        p.dia = false;
        p.quantidadeProduto = false;
        p.unidadePesoProduto = unidadeRegistradaProduto;
    } else if (origem != u"P") {
        p.dia = false;
    }
    return p;
}

bool ContagemGancheiraAceita(int novaQuantidade, int etiquetasLidas) { return novaQuantidade >= etiquetasLidas; }

int QuantidadePecas(bool gancheira, int pecasGancheira, int modo, bool quantidadeManualVisivel,
                    double quantidadeManual)
{
    if (gancheira)
        return pecasGancheira;
    if (modo == feManual && quantidadeManualVisivel) {
        // The typed quantity is truncated, not rounded: 2.9 gives 2, and 0.5 or any negative gives
        // 1.
        const int n = int(std::trunc(quantidadeManual));
        return n <= 0 ? 1 : n;
    }
    return 1;
}

} // namespace weighing
